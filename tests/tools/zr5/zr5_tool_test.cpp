// The zr5 command-line tool as a user runs it: the built executable, on files made here byte by
// byte, with its exit code, standard output and standard error.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <string>

#include "tool_run.h"
#include "zr5_fixture.h"

namespace zr5::test {
namespace {}  // namespace
}  // namespace zr5::test

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zr5::test {
namespace {

// The expectation on opening is non-fatal because a function with a return value cannot hold an
// ASSERT. When the file is missing, the failure is recorded, readAll() yields nothing and the
// caller goes on with an empty vector. Each char converts to an unsigned byte modulo 256, so a
// char of -1 becomes 0xFF.
std::vector<std::uint8_t> ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// Creates the file or cuts an existing one to nothing before writing, so a name may be used again
// within a test. The file closes when this returns, which puts all bytes on disk before the tool
// starts. A failing ASSERT leaves this function but not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Takes a private copy as QByteArray and hands it to the overload above. An empty vector works
// too: it leaves a file of 0 bytes, which the round-trip test needs for its shortest input.
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size())));
}

// GoogleTest builds a new object of this class for each test, so each test gets its own empty
// folder and cannot see another's files. Within one test the folder is shared: writing the same
// name twice replaces the first file.
class ToolTest : public ::testing::Test {
protected:
    // Builds the name and touches no file, so it also serves for outputs the tool should create
    // and for files that must be missing.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Returns the full path, so the call can stand directly where an argument for the tool is
    // expected.
    QString Write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }

    // Owns the folder on disk and deletes it with its contents when the test object is destroyed.
    QTemporaryDir dir;
};

// The closing part of the general help, compared with endsWith() in
// HelpVersionAndCommandLineMistakes. Blanks, line breaks and the final newline all count, so a
// change of wording in the tool needs the same change here.
const QString kExitCodes = QStringLiteral(
    "Exit codes:\n"
    "  0  done; diff: the files are equal; check: no errors\n"
    "  1  diff: the files differ; check: at least one error\n"
    "  2  a wrong command line, a file or standard output that cannot be read or written, or\n"
    "     JSON refused\n"
    "  3  download, send, monitor: the port cannot be opened, is busy or went away\n"
    "  4  download, send: the panel or the equipment answered nothing\n"
    "  5  download: another product answered\n"
    "  6  download: a block was rejected twice\n"
    "  7  download: stopped by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n"
    "'zr5 COMMAND --help' tells each command's own.\n");

// A shell line run with the tool as $0 and `arguments` as $1 and on, for redirections and
// pipes; standard output as bytes.
struct ShellRun {
    // The exit code of the shell, which for a pipeline is that of its last command, or -1 when the
    // shell was ended by a signal.
    int exitCode;
    // Kept undecoded because `import -o -` sends a binary configuration here. Decoding it as UTF-8
    // would replace bytes that form no valid character.
    QByteArray out;
    QString err;
};

// `sh -c LINE NAME ARGS...` assigns the word after the line to $0 and the following words to $1,
// $2 and on. Paths therefore reach the shell as parameters and are never pasted into the line, so
// a line that quotes "$1" needs no escaping for blanks or other special characters.
ShellRun RunShell(const QString& line, const QStringList& arguments = {},
                  const QString& input = {}) {
    QProcess process;
    // The redirection has to be set before start(), since the child takes its input when it is
    // created.
    if (!input.isEmpty()) {
        process.setStandardInputFile(input);
    }
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), line, QStringLiteral(ZR5_TOOL)} + arguments);
    // -1 waits without a limit. The reads below need the process finished, because they return
    // just what has arrived so far.
    process.waitForFinished(-1);
    // exitCode() has a meaning after a normal exit alone. The value -1 for a crash equals none of
    // the codes the tests expect, so a crash cannot pass as success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// Compares the complete text, so an extra line, a changed column or a third key would fail. The
// command also has to stay silent on standard error for a full-length file with the right tag.
TEST_F(ToolTest, ShowListsTheFileAndEveryKeyInUse) {
    const QString path = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const ToolRun run = RunTool({QStringLiteral("show"), path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QString());
    // The upper half of the line settings byte is the baud index: 70 gives 7, 19200 baud, and 8F
    // gives 8, 38400 baud. The schedule is eight time/key pairs from data byte 84 on, with FF
    // shown as "-". Bytes 84 = 10 and 85 = 1 give "10/1". The delayed execution shares this area:
    // its key, byte 87, also shows as the key of pair 2 ("-/1"), and its time, byte 94, as the
    // time of pair 6 ("30/-").
    EXPECT_EQ(run.out,
              QStringLiteral("File           ") + path +
                  QStringLiteral(
                      "\n"
                      "Model          5170\n"
                      "Tag            \"5170\"\n"
                      "Advanced       no (flag 0)\n"
                      "Settings       baud 19200 (index 7), parity None (index 0), data 8 bits "
                      "(index 0), stop 1 bit (index 1); relay values 0, 0, 0\n"
                      "Relay values   1 ON 0, OFF 0, 2 ON 0\n"
                      "Keys in use    2\n"
                      "\n"
                      "Key 1  \"OK\"\n"
                      "  Line settings  70  19200 baud, None, 8 data bits, 2 stop bits\n"
                      "  Relay action   0  無\n"
                      "  Send mode      1  一次碼\n"
                      "  Option         0  none, read value 255\n"
                      "  TX             count 2: 30 31\n"
                      "  RX 1           count -, link -\n"
                      "  RX 2           count -, link -\n"
                      "  Schedule       -/-  -/-  -/-  -/-  -/-  -/-  -/-  -/-  (time/key)\n"
                      "  Delayed        time -, key -\n"
                      "\n"
                      "Key 3  \"開門\"\n"
                      "  Line settings  8F  38400 baud, Even, 7 data bits, 1 stop bit\n"
                      "  Relay action   5  一 ON 二 OFF\n"
                      "  Send mode      26  125ms連續碼\n"
                      "  Option         4  加, read value 37\n"
                      "  TX             count 3: 41 42 43\n"
                      "  RX 1           count 2: 4F 4B, link 1\n"
                      "  RX 2           count -, link -\n"
                      "  Schedule       10/1  -/1  -/-  -/-  -/-  30/-  -/-  -/-  (time/key)\n"
                      "  Delayed        time 30, key 1\n"));
}

// Covers the longer listing for a single key: the fields missing from the general listing and the
// grid of data bytes, ten to a row. It then asks for a key that is not in use and for one that
// does not exist.
TEST_F(ToolTest, ShowOneKeyWithEveryDataByte) {
    const QString path = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const ToolRun run =
        RunTool({QStringLiteral("show"), QStringLiteral("--key"), QStringLiteral("3"), path});
    EXPECT_EQ(run.exitCode, 0);
    // Row label plus column gives the data byte. In row 40 the columns 8 and 9 are bytes 48 and
    // 49, the RX 1 count 02 and its first byte 4F; in row 60 column 5 is the link. Row 80 holds 0A
    // and 01 at 84 and 85 and the delayed key at 87, and row 90 holds 1E, which is 30, at 94. The
    // key index 2 is key 3 counted from 0.
    for (const char* line : {
             "Key 3  \"開門\"\n",
             "  In use         yes (mark 1)\n",
             "  Key index      2\n",
             "  End mark       255\n",
             "       0  1  2  3  4  5  6  7  8  9\n",
             "   0  03 41 42 43 FF FF FF FF FF FF\n",
             "  40  FF FF FF FF FF FF FF FF 02 4F\n",
             "  60  FF FF FF FF FF 01 FF FF FF FF\n",
             "  80  FF FF FF FF 0A 01 FF 01 FF FF\n",
             "  90  FF FF FF FF 1E FF FF FF FF FF\n",
         }) {
        // The line breaks are part of the searched texts, so nothing may follow the last value in
        // a line. The lines in between are not checked.
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << run.out.toStdString();
    }
    // The general listing leaves out keys not in use, but a key asked for by number is shown all
    // the same, with its mark of 0.
    const ToolRun unused =
        RunTool({QStringLiteral("show"), QStringLiteral("--key"), QStringLiteral("2"), path});
    EXPECT_TRUE(unused.out.contains(QStringLiteral("  In use         no (mark 0)\n")));
    // 65 is the first number past the 64 records, so the upper limit itself is tested. The mistake
    // belongs to the command line and gives exit code 2.
    const ToolRun outside =
        RunTool({QStringLiteral("show"), QStringLiteral("--key"), QStringLiteral("65"), path});
    EXPECT_EQ(outside.exitCode, 2);
    EXPECT_EQ(outside.err,
              QStringLiteral("zr5: show: --key: \"65\" is not a whole number from 1 to 64; see "
                             "'zr5 show --help'\n"));
}

// Reads the output with Qt's JSON parser and checks the decoded meaning of the fields beside the
// raw numbers. A field that is missing reads as 0, false or an empty text, which none of the
// expected values here equals.
TEST_F(ToolTest, ShowJsonDecodesTheKeys) {
    const QString path = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const ToolRun run = RunTool({QStringLiteral("show"), QStringLiteral("--json"), path});
    ASSERT_EQ(run.exitCode, 0);
    // Output that is no valid JSON becomes an empty object, so the checks below fail without a
    // crash.
    const QJsonObject shown = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(shown[QStringLiteral("model")].toInt(), 5170);
    EXPECT_EQ(shown[QStringLiteral("tag")].toString(), QStringLiteral("5170"));
    EXPECT_TRUE(shown[QStringLiteral("tagMatches")].toBool());
    EXPECT_EQ(shown[QStringLiteral("settings")].toObject()[QStringLiteral("baud")].toString(),
              QStringLiteral("19200"));
    // This array holds the keys in use and no others, so key 3 sits at index 1. In the form
    // written by `export`, which has all 64 records, the same key is at index 2.
    const QJsonArray keys = shown[QStringLiteral("keys")].toArray();
    ASSERT_EQ(keys.size(), 2);
    const QJsonObject key = keys[1].toObject();
    EXPECT_EQ(key[QStringLiteral("key")].toInt(), 3);
    EXPECT_EQ(key[QStringLiteral("name")].toString(), QStringLiteral("開門"));
    const QJsonObject line = key[QStringLiteral("lineSettings")].toObject();
    // JSON has no hexadecimal numbers, so the byte arrives as decimal 143. The four fields after
    // it are that same byte taken apart.
    EXPECT_EQ(line[QStringLiteral("byte")].toInt(), 0x8F);
    EXPECT_EQ(line[QStringLiteral("baud")].toInt(), 38400);
    EXPECT_EQ(line[QStringLiteral("parity")].toString(), QStringLiteral("Even"));
    EXPECT_EQ(line[QStringLiteral("dataBits")].toInt(), 7);
    EXPECT_EQ(line[QStringLiteral("stopBits")].toInt(), 1);
    EXPECT_EQ(key[QStringLiteral("relayAction")].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("一 ON 二 OFF"));
    EXPECT_EQ(key[QStringLiteral("sendMode")].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("125ms連續碼"));
    EXPECT_EQ(key[QStringLiteral("option")].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("加"));
    EXPECT_EQ(key[QStringLiteral("readValue")].toInt(), 37);
    EXPECT_EQ(key[QStringLiteral("tx")].toObject()[QStringLiteral("bytes")].toString(),
              QStringLiteral("41 42 43"));
    const QJsonObject rx1 = key[QStringLiteral("rx1")].toObject();
    EXPECT_EQ(rx1[QStringLiteral("count")].toInt(), 2);
    EXPECT_EQ(rx1[QStringLiteral("bytes")].toString(), QStringLiteral("4F 4B"));
    EXPECT_EQ(rx1[QStringLiteral("link")].toInt(), 1);
    const QJsonObject delayed = key[QStringLiteral("delayedExecution")].toObject();
    EXPECT_EQ(delayed[QStringLiteral("time")].toInt(), 30);
    EXPECT_EQ(delayed[QStringLiteral("key")].toInt(), 1);
    // Entry 0 is the pair of data bytes 84 and 85, and its time is the 10 that KnownFile stored at
    // 84.
    EXPECT_EQ(
        key[QStringLiteral("schedule")].toArray()[0].toObject()[QStringLiteral("time")].toInt(),
        10);
}

// What a newly started editor holds where a short file ends: every record with bytes 2 to 108
// empty (0xFF) and the rest zero, the window's start-up lists (9600 baud, 8 data bits, no
// parity, "1 bit"), empty relay boxes (255), no advanced flag, tag or model.
std::vector<std::uint8_t> NewlyStartedEditorBytes() {
    // The constructor writes the tag, model 0 and the 19200 baud settings. The fill below clears
    // them, and the fixture then serves for its At() and Put32() addressing.
    FixtureFile file(0);
    std::fill(file.bytes.begin(), file.bytes.end(), 0);
    // The marks at offset 0 stay zero, so no key is in use. The range passes the 100 data bytes,
    // which end at offset 107, by one: offset 108 is the first of the record's three relay values
    // and becomes 255, while the other two at 109 and 110 stay 0.
    for (int key = 1; key <= 64; ++key) {
        for (std::size_t offset = 2; offset <= 108; ++offset) {
            file.At(key, offset) = 0xFF;
        }
    }
    // The first number is an index into the baud list, not a rate: 5 stands for 9600, as 7 stands
    // for 19200 in the fixture's constructor.
    const std::int32_t settings[] = {5, 0, 0, 1, 255, 255, 255};
    for (std::size_t i = 0; i < 7; ++i) {
        file.Put32(kSettingsAt + 4 * i, settings[i]);
    }
    return file.bytes;
}

// The fixed seed gives the same bytes on each run with one standard library, so a failure can be
// repeated. The distribution's algorithm is left to the library, so another one may give other
// bytes; the tests therefore compare with the generated data and never with constants.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    // The standard does not allow character-sized types for this distribution, hence int and the
    // cast below.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(byte(generator));
    }
    return bytes;
}

// One input for the round trip. The two byte lists differ when the input is not exactly 13,736
// bytes long, because the tool reads a short file as filled up and a long one as cut off.
struct FileKind {
    std::string name;
    std::vector<std::uint8_t> file;      // what lies on disk
    std::vector<std::uint8_t> expected;  // the 13,736 bytes that export and import give back
};

// Builds the inputs whose export and import must lose nothing: regular, short, long, with a
// foreign tag, with odd flags and names, and random. A new kind needs an entry here and no change
// in the test.
std::vector<FileKind> FileKinds() {
    std::vector<FileKind> kinds;
    // For inputs of full length, where the bytes have to come back just as they were.
    const auto same = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        kinds.push_back({name, bytes, bytes});
    };
    same("known", KnownFile().bytes);
    const auto startUp = NewlyStartedEditorBytes();
    // Three places to be cut off: before everything, inside a record and inside the last field.
    // 5000 bytes end at offset 78 of key 24, as 23 * 214 is 4922. 13733 bytes keep one byte of the
    // model: 5170 is 0x1432, so 0x32 remains, and with the three start-up zeros the model reads as
    // 50.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5000}, std::size_t{13733}}) {
        const auto known = KnownFile().bytes;
        std::vector<std::uint8_t> shortFile(known.begin(),
                                            known.begin() + static_cast<std::ptrdiff_t>(size));
        // The expected file starts as the start-up state, and the bytes that exist on disk are
        // laid over its beginning. Everything past the cut keeps its start-up value, even in the
        // middle of a record.
        std::vector<std::uint8_t> expected = startUp;
        std::copy(shortFile.begin(), shortFile.end(), expected.begin());
        kinds.push_back({"short, " + std::to_string(size) + " bytes", shortFile, expected});
    }
    // The 700 bytes after the regular end must vanish, so the expected result is the plain known
    // file.
    std::vector<std::uint8_t> longFile = KnownFile().bytes;
    const auto tail = RandomBytes(700, 9);
    longFile.insert(longFile.end(), tail.begin(), tail.end());
    kinds.push_back({"long", longFile, KnownFile().bytes});
    // Another tag is not corrected or refused on this path: it must come back as it was.
    FixtureFile foreign = KnownFile();
    foreign.SetTag("ABCD");
    same("foreign tag", foreign.bytes);
    FixtureFile unprintable = KnownFile();
    // The length 4 has to be given because the tag starts with a NUL. Without it the view would
    // end before its first character, and SetTag() reads four.
    unprintable.SetTag(std::string_view("\x00\x35\xFF\x7F", 4));
    same("unprintable tag", unprintable.bytes);
    // The flag is a whole 32-bit integer. 7 and -1, which is stored as FF FF FF FF, would come
    // back as 1 if the form kept just yes or no.
    for (const std::int32_t flag : {1, 7, -1}) {
        FixtureFile advanced = KnownFile();
        advanced.Put32(kAdvancedAt, flag);
        same("advanced flag " + std::to_string(flag), advanced.bytes);
    }
    // Names the window cannot type: a lone lead byte, a pair with no Big5 character, control
    // characters and bytes after the NUL; and a name that fills its field with no NUL.
    FixtureFile names = KnownFile();
    // UseKey() comes first because it writes the name "OK" and would overwrite a name set earlier.
    names.UseKey(2);
    // The seven bytes are A, a control character, a quote and a backslash, which both need
    // escaping in JSON, the pair 81 30 that is no Big5 character, and A4, which begins a pair that
    // never ends. SetName() puts the NUL at index 7.
    names.SetName(2, std::string_view("A\x01\"\\\x81\x30\xA4", 7));
    // Index 9 lies two places behind the NUL at 7, so the form has to keep the zero at 8 as well
    // as this byte, and also the lone 07 at index 50 after a long run of zeros.
    names.At(2, kNameAt + 9) = 0x41;
    names.At(2, kNameAt + 50) = 0x07;
    names.UseKey(4);
    // Fills the whole field, offsets 114 to 213, so no NUL is left. SetName() cannot do this:
    // after 100 characters it would write its NUL to offset 214, the first byte of key 5.
    for (std::size_t i = 0; i < 100; ++i) {
        names.At(4, kNameAt + i) = 'B';
    }
    // Key 5 keeps its mark of 0. Relay action 200 and send mode 23 check that the form also
    // carries the values of keys that are not in use.
    names.At(5, 4) = 200;
    names.At(5, 5) = 23;
    same("odd names and list values", names.bytes);
    // Here the marks, counts, names, settings, tag and model are all arbitrary, which reaches
    // combinations the cases above do not list.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        same("random bytes, seed " + std::to_string(seed), RandomBytes(kFileSize, seed));
    }
    return kinds;
}

// Runs each input through export and import and then makes three comparisons: the new file with
// the expected bytes, its own export with the first form, and the two files through `diff`. The
// file names are reused in each round, so the steps have to stay in this order.
TEST_F(ToolTest, ExportThenImportGivesBackTheSameBytes) {
    for (const FileKind& kind : FileKinds()) {
        SCOPED_TRACE(kind.name);
        const QString input = Write(QStringLiteral("in.zr5"), kind.file);
        const QString json = Path(QStringLiteral("form.json"));
        const QString output = Path(QStringLiteral("out.zr5"));
        const ToolRun exported =
            RunTool({QStringLiteral("export"), input, QStringLiteral("-o"), json});
        // A fatal check, since after a failed export the form on disk could be that of the round
        // before and the import would test the wrong input.
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const ToolRun imported =
            RunTool({QStringLiteral("import"), json, QStringLiteral("-o"), output});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_EQ(imported.err, QString());
        EXPECT_TRUE(ReadBytes(output) == kind.expected);
        // Without -o the form goes to standard output. It must equal the file written with -o,
        // even where the input was short or long, so the form depends on the bytes as read and not
        // on the length of the source.
        const ToolRun again = RunTool({QStringLiteral("export"), output});
        const auto form = ReadBytes(json);
        EXPECT_EQ(again.out.toUtf8(), QByteArray(reinterpret_cast<const char*>(form.data()),
                                                 static_cast<qsizetype>(form.size())));
        // The input may be shorter or longer than the output here. `diff` must still call them
        // equal, because it compares what the files read as and not their length on disk.
        const ToolRun diff = RunTool({QStringLiteral("diff"), input, output});
        EXPECT_EQ(diff.exitCode, 0) << diff.out.toStdString();
    }
}

// The bytes `zr5 import` writes from the form; none when it refuses it.
std::vector<std::uint8_t> ImportedBytes(const QString& form, const QString& output) {
    // The output name may already exist from an earlier import, so the exit code decides below
    // whether its contents count. A refused form gives an empty list and leaves a stale file
    // unread.
    const ToolRun imported =
        RunTool({QStringLiteral("import"), form, QStringLiteral("-o"), output});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    return imported.exitCode == 0 ? ReadBytes(output) : std::vector<std::uint8_t>{};
}

// The form is plain JSON: another program may read and rewrite it, names with bytes that are no
// Big5 character included, with the fields in another order or the whole numbers as 7.0, and it
// still imports to the same bytes.
TEST_F(ToolTest, ExportPassedThroughOtherJsonProgramsImportsToTheSameBytes) {
    // Sets up both reasons for a name to be stored as bytes: key 2 has bytes that are no
    // character, and key 5 has a valid pair that would turn into a different one if it were
    // written as text. Key 3 keeps an ordinary name for comparison.
    FixtureFile file = KnownFile();
    file.UseKey(2);
    file.SetName(2, std::string_view("A\x81\x30\xA4", 4));  // 81 30 is no Big5 character
    file.UseKey(5);
    file.SetName(5, "\xA2\xCC");  // reads as 十, whose own code is A4 51
    const QString input = Write(QStringLiteral("in.zr5"), file.bytes);
    const QString json = Path(QStringLiteral("form.json"));
    ASSERT_EQ(RunTool({QStringLiteral("export"), input, QStringLiteral("-o"), json}).exitCode, 0);

    // First the form itself is checked: a name that text cannot give back exactly appears as
    // `nameBytes` and has no `name` beside it, while 開門 stays readable. The indices are the key
    // numbers less 1, because the form lists all 64 records.
    QFile form(json);
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const QJsonArray keys =
        QJsonDocument::fromJson(form.readAll()).object()[QStringLiteral("keys")].toArray();
    EXPECT_EQ(keys[1].toObject()[QStringLiteral("nameBytes")].toString(),
              QStringLiteral("41 81 30 A4"));
    EXPECT_FALSE(keys[1].toObject().contains(QStringLiteral("name")));
    EXPECT_EQ(keys[4].toObject()[QStringLiteral("nameBytes")].toString(), QStringLiteral("A2 CC"));
    EXPECT_EQ(keys[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("開門"));

    const struct {
        const char* what;
        QString program;
        QStringList arguments;
    } rewriters[] = {
        {"jq", QStringLiteral("jq"), {QStringLiteral(".")}},
        {"python's json",
         QStringLiteral("python3"),
         {QStringLiteral("-c"),
          QStringLiteral("import json, sys; json.dump(json.load(sys.stdin), sys.stdout)")}},
        {"every object's fields in reverse order",
         QStringLiteral("python3"),
         {QStringLiteral("-c"),
          QStringLiteral("import json, sys\n"
                         "def turn(v):\n"
                         "    if isinstance(v, dict):\n"
                         "        return {k: turn(v[k]) for k in reversed(list(v))}\n"
                         "    return [turn(e) for e in v] if isinstance(v, list) else v\n"
                         "json.dump(turn(json.load(sys.stdin)), sys.stdout)")}},
        {"whole numbers with a fraction",
         QStringLiteral("python3"),
         {QStringLiteral("-c"),
          QStringLiteral("import json, sys\n"
                         "def point(v):\n"
                         "    if isinstance(v, dict):\n"
                         "        return {k: point(e) for k, e in v.items()}\n"
                         "    if isinstance(v, list):\n"
                         "        return [point(e) for e in v]\n"
                         "    return float(v) if type(v) is int else v\n"
                         "json.dump(point(json.load(sys.stdin)), sys.stdout)")}},
    };
    for (const auto& rewriter : rewriters) {
        SCOPED_TRACE(rewriter.what);
        QProcess process;
        // Each rewriter starts from the same exported form and not from the result of the one
        // before, so a failure points to one program.
        process.setStandardInputFile(json);
        process.start(rewriter.program, rewriter.arguments);
        ASSERT_TRUE(process.waitForFinished(-1));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString rewritten = Path(QStringLiteral("rewritten.json"));
        // The bytes are passed on undecoded, exactly as the other program wrote them.
        WriteBytes(rewritten, process.readAllStandardOutput());
        // The whole file is compared, so a number read as 7.0 has to produce the same byte as 7.
        EXPECT_EQ(ImportedBytes(rewritten, Path(QStringLiteral("out.zr5"))), file.bytes);
    }
}

// Files written by the form's first version, with lone surrogate escapes for bytes that are no
// Big5 character, still import to the bytes they were written from.
TEST_F(ToolTest, VersionOneFormsStillImport) {
    FixtureFile file = KnownFile();
    file.UseKey(2);
    // The byte 81 with no partner, a plain 30, the byte FF, which begins no character, and A4 51,
    // which is 十. This gives the old form's name a mix of escapes and text.
    file.SetName(2, std::string_view("A\x81\x30\xFF\xA4\x51", 6));
    const QString input = Write(QStringLiteral("in.zr5"), file.bytes);
    const ToolRun exported = RunTool({QStringLiteral("export"), input});
    ASSERT_EQ(exported.exitCode, 0);
    // The spelling has to match the export to the last blank, because this text is searched and
    // replaced below.
    const QString nameBytes = QStringLiteral("\"nameBytes\": \"41 81 30 FF A4 51\"");
    // replace() does nothing when the text is not found, so without this check a change in the
    // export's layout would lead to a confusing failure further down.
    ASSERT_TRUE(exported.out.contains(nameBytes)) << exported.out.toStdString();
    QString v2 = exported.out;
    const QString v1 =
        v2.replace(QStringLiteral("\"version\": 2"), QStringLiteral("\"version\": 1"))
            .replace(nameBytes, QStringLiteral(R"("name": "A\udc81\u0030\udcff十")"));
    const QString form = Path(QStringLiteral("v1.json"));
    WriteBytes(form, v1.toUtf8());
    const QString output = Path(QStringLiteral("out.zr5"));
    EXPECT_EQ(ImportedBytes(form, output), file.bytes);

    // Version 2 has no such escapes: there they are the syntax error they are to any reader.
    QString notV1 = v1;
    // Just the version number changes; the name with its escapes stays. The refusal therefore
    // shows that the version decides whether the escapes are accepted.
    WriteBytes(
        form,
        notV1.replace(QStringLiteral("\"version\": 1"), QStringLiteral("\"version\": 2")).toUtf8());
    const ToolRun refused = RunTool({QStringLiteral("import"), form, QStringLiteral("-o"), output});
    EXPECT_EQ(refused.exitCode, 2);
    // Searches within the message, because the place of the error in the form comes before this
    // text.
    EXPECT_TRUE(refused.err.contains(QStringLiteral(
        "syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow "
        "U+D800..U+DBFF; nothing written\n")))
        << refused.err.toStdString();
}

// Checks that the form shows the fields in plain terms, with names as text and bytes as
// hexadecimal pairs. Unlike `show --json`, it gives the codes themselves: the send mode is the
// number 26 and not an object with its text.
TEST_F(ToolTest, ExportIsReadable) {
    const QString path = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const ToolRun run = RunTool({QStringLiteral("export"), path});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject form = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(form[QStringLiteral("format")].toString(), QStringLiteral("zr5-configuration"));
    EXPECT_EQ(form[QStringLiteral("tag")].toString(), QStringLiteral("5170"));
    // Index 2 is key 3, since the form has an entry for each record, in use or not.
    const QJsonObject key = form[QStringLiteral("keys")].toArray()[2].toObject();
    EXPECT_EQ(key[QStringLiteral("key")].toInt(), 3);
    EXPECT_EQ(key[QStringLiteral("name")].toString(), QStringLiteral("開門"));
    // Nothing but zeros follows the NUL of this name, so there is no tail to keep.
    EXPECT_EQ(key[QStringLiteral("nameTail")].toString(), QString());
    // The count is a field of its own because a file may hold a count that does not fit the bytes,
    // and such a file has to survive the round trip.
    EXPECT_EQ(key[QStringLiteral("txCount")].toInt(), 3);
    EXPECT_EQ(key[QStringLiteral("tx")].toString(), QStringLiteral("41 42 43"));
    EXPECT_EQ(key[QStringLiteral("rx1")].toString(), QStringLiteral("4F 4B"));
    EXPECT_EQ(key[QStringLiteral("sendMode")].toInt(), 26);
    EXPECT_EQ(key[QStringLiteral("schedule")].toArray()[0].toInt(), 10);
}

// The exit codes follow the usual diff: 0 for equal, 1 for different, 2 for trouble. All three are
// run here, and equal files give no output at all.
TEST_F(ToolTest, DiffNamesEachDifferenceAndExitsLikeDiff) {
    const QString before = Write(QStringLiteral("a.zr5"), KnownFile().bytes);
    FixtureFile changed = KnownFile();
    changed.Put32(kModelAt, 6170);
    // The first of the seven settings is the baud index, so this replaces 7 by 5 and leaves the
    // other six alone.
    changed.Put32(kSettingsAt, 5);
    changed.At(1, 3) = 0x8F;
    // The new name is shorter: its NUL lands on the third byte of 開門 (B6 7D AA F9), and F9 stays
    // behind it. The expected output has one line for the name and none for the byte left over.
    changed.SetName(3, "OK");
    // Data byte 0 is the TX count, so byte 2 is the second byte sent, 42, which becomes 44.
    changed.Data(3, 2) = 0x44;
    const QString after = Write(QStringLiteral("b.zr5"), changed.bytes);

    const ToolRun same = RunTool({QStringLiteral("diff"), before, before});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, QString());

    // The exact text also fixes the order: the model and settings come first, then the keys by
    // number, and within key 3 the name before its data bytes.
    const ToolRun different = RunTool({QStringLiteral("diff"), before, after});
    EXPECT_EQ(different.exitCode, 1);
    EXPECT_EQ(
        different.out,
        QStringLiteral("model: 5170 -> 6170\n"
                       "settings: baud index: 7 -> 5\n"
                       "key 1: line settings: 70 (19200 baud, None, 8 data bits, 2 stop bits) "
                       "-> 8F (38400 baud, Even, 7 data bits, 1 stop bit)\n"
                       "key 3: name: \"開門\" -> \"OK\"\n"
                       "key 3: data byte 2 (TX data): 42 -> 44\n"));

    // Exit code 2 keeps a file that cannot be read apart from files that differ, and the
    // difference output stays empty.
    const QString missing = Path(QStringLiteral("missing.zr5"));
    const ToolRun trouble = RunTool({QStringLiteral("diff"), before, missing});
    EXPECT_EQ(trouble.exitCode, 2);
    EXPECT_EQ(trouble.out, QString());
    EXPECT_EQ(trouble.err,
              QStringLiteral("zr5: ") + missing + QStringLiteral(": No such file or directory\n"));
}

// Key 1 sends 41 42; key 2 sends 30 31 and expects 4F 4B.
FixtureFile CheckBase() {
    // This state has no findings of its own. The cases below rely on that: what `check` reports
    // must come from the one change they make, so an addition here has to keep the file free of
    // errors and warnings.
    FixtureFile file;
    file.UseKey(1);
    file.SetTx(1, {0x41, 0x42});
    file.UseKey(2);
    file.SetTx(2, {0x30, 0x31});
    file.SetRx1(2, {0x4F, 0x4B});
    return file;
}

// One rule of `check`, as a pair of small changes to the same base file: one that breaks the rule
// and one, as close to it as possible, that does not.
struct CheckCase {
    const char* rule;
    std::function<void(FixtureFile&)> triggers;
    const char* finding;  // the line after "<file>: "
    std::function<void(FixtureFile&)> passes;
};

// Compares the complete output, so a rule that reports twice, or sets off a second rule, fails as
// well as one that reports nothing.
TEST_F(ToolTest, CheckFindsEachRuleAndOnlyThere) {
    // The passing half often sits right at the limit. 15 answer bytes fill data bytes 49 to 63 and
    // are accepted, while a count of 16 is an error. Equal commands are reported once, at the
    // lower key. Data byte 87 is also the key of schedule pair 2, yet a bad value there gives a
    // single finding, as the delayed key.
    const std::vector<CheckCase> cases{
        // The count byte goes first, so 02 41 42 is not the beginning of 03 41 42 43.
        {"equal TX commands",
         [](FixtureFile& f) {
             // Key 2 had 30 31 before, so the count stays 2 and the whole command 02 41 42 now
             // equals key 1's.
             f.SetTx(2, {0x41, 0x42});
         },
         "key 1: error: TX command 02 41 42 equals key 2's",
         [](FixtureFile& f) {
             f.SetTx(2, {0x41, 0x42, 0x43});
         }},
        {"a count that leaves out bytes", [](FixtureFile& f) { f.Data(1, 0) = 1; },
         "key 1: error: TX count 1 leaves out bytes that are present: 41 42",
         [](FixtureFile& f) { f.Data(1, 0) = 2; }},
        {"a count above the limit", [](FixtureFile& f) { f.Data(2, 48) = 16; },
         "key 2: error: RX 1 count 16 is more than the 15 bytes the group holds",
         [](FixtureFile& f) {
             f.SetRx1(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
         }},
        {"an answer that is a command",
         [](FixtureFile& f) {
             // An answer group has its own count byte, but the comparison here is about the bytes
             // after it: 41 42 received is what key 1 sends.
             f.SetRx1(2, {0x41, 0x42});
         },
         "key 2: error: RX 1 answer 41 42 is key 1's TX command: an echo loop",
         [](FixtureFile& f) {
             f.SetRx1(2, {0x41, 0x42, 0x43});
         }},
        {"a link to a key not in use", [](FixtureFile& f) { f.Data(1, 65) = 5; },
         "key 1: error: RX 1 link (data byte 65) points at key 5, which is not in use",
         [](FixtureFile& f) { f.Data(1, 65) = 2; }},
        {"a schedule key not in use", [](FixtureFile& f) { f.Data(2, 85) = 9; },
         "key 2: error: schedule key 1 (data byte 85) points at key 9, which is not in use",
         [](FixtureFile& f) { f.Data(2, 85) = 1; }},
        {"a delayed key that is no key", [](FixtureFile& f) { f.Data(1, 87) = 0; },
         "key 1: error: delayed execution key (data byte 87) holds 0, which is no key number",
         [](FixtureFile& f) { f.Data(1, 87) = 2; }},
        {"a relay action on 6170",
         [](FixtureFile& f) {
             // Both changes are needed for the error. The passing half keeps the relay action and
             // leaves the model at 5170, which shows that the action alone is allowed.
             f.Put32(kModelAt, 6170);
             f.At(1, 4) = 1;
         },
         "key 1: error: relay action 一 ON on model 6170, which has no relays",
         [](FixtureFile& f) { f.At(1, 4) = 1; }},
        {"another product's tag", [](FixtureFile& f) { f.SetTag("ABCD"); },
         "file: error: tag \"ABCD\" is not \"5170\": the editor refuses the file",
         [](FixtureFile& f) { f.SetTag("5170"); }},
    };
    const QString clean = QStringLiteral("0 errors, 0 warnings\n");
    for (const CheckCase& check : cases) {
        SCOPED_TRACE(check.rule);
        // A new base for each half, so that no change carries over from one case to the next.
        FixtureFile triggering = CheckBase();
        check.triggers(triggering);
        const QString bad = Write(QStringLiteral("bad.zr5"), triggering.bytes);
        const ToolRun found = RunTool({QStringLiteral("check"), bad});
        EXPECT_EQ(found.exitCode, 1);
        EXPECT_EQ(found.out, bad + QStringLiteral(": ") + QString::fromUtf8(check.finding) +
                                 QStringLiteral("\n1 error, 0 warnings\n"));

        FixtureFile passing = CheckBase();
        check.passes(passing);
        const QString good = Write(QStringLiteral("good.zr5"), passing.bytes);
        const ToolRun none = RunTool({QStringLiteral("check"), good});
        EXPECT_EQ(none.exitCode, 0);
        EXPECT_EQ(none.out, clean);
    }
}

// Two warnings and no error must give exit code 0, so a script that calls `check` does not stop on
// warnings.
TEST_F(ToolTest, CheckWarningsLeaveTheExitCodeAlone) {
    FixtureFile file = CheckBase();
    // The command has two bytes, 41 42, followed by FF. A count of 4 therefore takes in two empty
    // bytes, which gives a warning, whereas a count of 1 in the test above leaves bytes out and is
    // an error.
    file.Data(1, 0) = 4;
    // The advanced flag of the fixture is 0, and in that state key 64 is not downloaded.
    file.UseKey(64);
    const QString path = Write(QStringLiteral("warn.zr5"), file.bytes);
    const ToolRun run = RunTool({QStringLiteral("check"), path});
    EXPECT_EQ(run.exitCode, 0);
    // The finding for key 64 comes before that for key 1, so the order of the findings is not
    // simply that of the key numbers.
    EXPECT_EQ(run.out,
              path +
                  QStringLiteral(": key 64: warning: in use, but only an advanced configuration "
                                 "downloads key 64\n") +
                  path +
                  QStringLiteral(": key 1: warning: TX count 4, but only 2 bytes before the "
                                 "empty ones; FF goes out in their place\n"
                                 "0 errors, 2 warnings\n"));
}

// Like CheckCase but without a passing half: that the base file gives no warning is already shown
// by the test of the errors.
struct WarningCase {
    const char* rule;
    std::function<void(FixtureFile&)> triggers;
    const char* finding;  // the line after "<file>: "
};

// Codes the window never stores, each found where it is and nowhere else.
TEST_F(ToolTest, CheckWarnsOfCodesTheWindowNeverStores) {
    // The key index is the key number less 1, so 5 in key 2's record points at key 6, and 255 lies
    // beyond all 64 keys. In the line settings byte, F0 has baud index 15 in its upper half, and
    // 71 differs from the usual 70 in the parity code. Offset 109 is the middle one of three relay
    // values, hence 0, 5, 0 against key 1's zeros.
    const std::vector<WarningCase> cases{
        {"a key index that is not the record's", [](FixtureFile& f) { f.At(2, 2) = 5; },
         "key 2: warning: key index 5 is not this record's 1: its block lands on key 6"},
        {"a key index beyond the keys", [](FixtureFile& f) { f.At(1, 2) = 0xFF; },
         "key 1: warning: key index 255 is not this record's 0: its block lands on no key"},
        {"a baud index with no rate", [](FixtureFile& f) { f.At(1, 3) = 0xF0; },
         "key 1: warning: line settings F0: baud index 15 names no rate"},
        {"parity code 1", [](FixtureFile& f) { f.At(2, 3) = 0x71; },
         "key 2: warning: line settings 71: parity code 1 has no list item"},
        {"a send mode with no item", [](FixtureFile& f) { f.At(2, 5) = 23; },
         "key 2: warning: send mode 23 has no list item"},
        {"an option that ticks no box", [](FixtureFile& f) { f.At(1, 6) = 6; },
         "key 1: warning: option 6 ticks no box"},
        {"a relay action with no item", [](FixtureFile& f) { f.At(1, 4) = 9; },
         "key 1: warning: relay action 9 has no list item"},
        {"relay values that differ", [](FixtureFile& f) { f.At(2, 109) = 5; },
         "key 2: warning: relay values 0, 5, 0 differ from key 1's (0, 0, 0)"},
    };
    for (const WarningCase& check : cases) {
        SCOPED_TRACE(check.rule);
        FixtureFile file = CheckBase();
        check.triggers(file);
        const QString path = Write(QStringLiteral("odd.zr5"), file.bytes);
        const ToolRun run = RunTool({QStringLiteral("check"), path});
        // Each of these codes is a warning, so the exit code stays 0 although there is output.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, path + QStringLiteral(": ") + QString::fromUtf8(check.finding) +
                               QStringLiteral("\n0 errors, 1 warning\n"));
    }
    // What the window stores for lists left without a selection is no finding.
    FixtureFile unselected = CheckBase();
    // 0xFF in the relay action and the option means that nothing was selected. It has to be told
    // apart from codes such as 9 or 6, which also have no item but do give a warning.
    unselected.At(1, 4) = 0xFF;
    unselected.At(1, 6) = 0xFF;
    const ToolRun clean =
        RunTool({QStringLiteral("check"), Write(QStringLiteral("ff.zr5"), unselected.bytes)});
    EXPECT_EQ(clean.out, QStringLiteral("0 errors, 0 warnings\n"));
}

// Writes the indented layout, with one blank after the colon. Some refusals below replace text in
// these bytes and depend on that spelling.
QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

// One broken form and the reason the tool must give for it.
struct Refusal {
    const char* what;
    // Receives its own copy of a valid form and returns the document as bytes and not as an
    // object. That allows broken JSON, repeated fields and numbers QJsonObject cannot represent.
    std::function<QByteArray(QJsonObject)> breaks;
    const char* reason;  // after "zr5: <file>: "
};

// Returns a copy of the form with one field of one key changed. The index counts from 0, so index
// 2 is key 3, as in the paths of the error messages. A field that does not exist yet is added,
// which is how the unknown fields get in.
QJsonObject WithKeyField(QJsonObject form, int index, const QString& field,
                         const QJsonValue& value) {
    QJsonArray keys = form[QStringLiteral("keys")].toArray();
    QJsonObject key = keys[index].toObject();
    // An undefined value stands for removing the field, so that one helper covers both changed and
    // missing fields.
    if (value.isUndefined()) {
        key.remove(field);
    } else {
        key[field] = value;
    }
    // The array and the key object are copies, so the changed key must be put back into the array
    // and the array into the form. Without these two steps the form would stay as it was.
    keys[index] = key;
    form[QStringLiteral("keys")] = keys;
    return form;
}

// Breaks a valid form in one way at a time and imports it twice, over an existing file and to a
// new name. Each time the message must name the place and the reason, and neither output may be
// touched.
TEST_F(ToolTest, ImportRefusesBadJsonAndWritesNothing) {
    const QString known = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const QJsonObject form =
        QJsonDocument::fromJson(RunTool({QStringLiteral("export"), known}).out.toUtf8()).object();
    // With an empty form the refusals would fail for reasons other than their own, so the test
    // stops here.
    ASSERT_FALSE(form.isEmpty());
    const std::vector<Refusal> refusals{
        {"wrong type",
         [](QJsonObject f) {
             f[QStringLiteral("model")] = QStringLiteral("5170");
             return Json(f);
         },
         "model: expected a whole number, found a text"},
        {"not a whole number",
         [](QJsonObject f) {
             // 1.5 cannot be a flag, whereas 1.0 would be accepted: whole numbers written with a
             // fraction are valid in the form, as the test with the other JSON programs shows.
             f[QStringLiteral("advancedFlag")] = 1.5;
             return Json(f);
         },
         "advancedFlag: expected a whole number, found the number 1.5"},
        {"byte out of range",
         [](QJsonObject f) { return Json(WithKeyField(f, 2, QStringLiteral("option"), 256)); },
         "keys[2].option: 256 is out of range 0 to 255"},
        {"bad hexadecimal byte",
         [](QJsonObject f) {
             // The message counts the bytes from 1, so the second pair is "byte 2".
             return Json(WithKeyField(f, 2, QStringLiteral("tx"), QStringLiteral("41 G2")));
         },
         "keys[2].tx: byte 2, \"G2\", is not two hexadecimal digits"},
        {"too many bytes",
         [](QJsonObject f) {
             return Json(
                 WithKeyField(f, 2, QStringLiteral("rx1"),
                              QStringLiteral("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10")));
         },
         "keys[2].rx1: 16 bytes, the field holds 15"},
        {"name too long",
         [](QJsonObject f) {
             // Each 長 takes two bytes in Big5, so 60 of them need 120. The field has 100 bytes,
             // and one of these is for the NUL, which leaves 99.
             return Json(WithKeyField(f, 0, QStringLiteral("name"), QString(60, QChar(u'長'))));
         },
         "keys[0].name: 120 bytes in Big5, more than the 99 before the NUL"},
        {"name not in Big5",
         [](QJsonObject f) {
             return Json(WithKeyField(f, 0, QStringLiteral("name"), QStringLiteral("\U0001F600")));
         },
         "keys[0].name: a character has no Big5 form"},
        {"missing field",
         [](QJsonObject f) {
             // Passing an undefined value makes WithKeyField() remove the field. Nothing is filled
             // in for it by default.
             return Json(
                 WithKeyField(f, 5, QStringLiteral("sendMode"), QJsonValue(QJsonValue::Undefined)));
         },
         "keys[5].sendMode: missing"},
        {"unknown field",
         [](QJsonObject f) { return Json(WithKeyField(f, 1, QStringLiteral("colour"), 1)); },
         "keys[1].colour: unknown field"},
        {"a key short",
         [](QJsonObject f) {
             // Leaves 63 entries. A short list is refused as a whole and not taken as a form for
             // the first 63 keys.
             QJsonArray keys = f[QStringLiteral("keys")].toArray();
             keys.removeLast();
             f[QStringLiteral("keys")] = keys;
             return Json(f);
         },
         "keys: expected an array of 64 keys"},
        {"key out of place",
         [](QJsonObject f) { return Json(WithKeyField(f, 7, QStringLiteral("key"), 9)); },
         "keys[7].key: 9 is out of range 8 to 8"},
        {"trailing garbage", [](QJsonObject) { return QByteArray("{\"format\": 1}\n x"); },
         "line 2, column 2: syntax error while parsing value - invalid literal; expected end of "
         "input"},
        {"text after a NUL byte",
         [](QJsonObject) { return QByteArray("{\"format\": 1}\n\0 x", 17); },
         "line 2, column 1: text after the end of the document"},
        // Columns count characters: "開門" is two, though six bytes in UTF-8.
        {"column after Chinese text",
         [](QJsonObject) { return QStringLiteral("{\"format\": \"開門\"} x").toUtf8(); },
         "line 1, column 18: syntax error while parsing value - invalid literal; expected end of "
         "input"},
        {"not an object", [](QJsonObject) { return QByteArray("  7"); },
         "line 1, column 3: expected an object or an array"},
        {"name and nameBytes",
         [](QJsonObject f) {
             // Key 3 already has a `name`, so this gives it both spellings, and the import does
             // not choose between them.
             return Json(WithKeyField(f, 2, QStringLiteral("nameBytes"), QStringLiteral("41")));
         },
         "keys[2].name: given with nameBytes; a key has one or the other"},
        {"a NUL in nameBytes",
         [](QJsonObject f) {
             // The name has to go first. With both fields present, the refusal would be the one of
             // the case above and the NUL would go untested.
             f = WithKeyField(f, 1, QStringLiteral("name"), QJsonValue(QJsonValue::Undefined));
             return Json(WithKeyField(f, 1, QStringLiteral("nameBytes"), QStringLiteral("41 00")));
         },
         "keys[1].nameBytes: holds a NUL character"},
        {"nameBytes in version 1",
         [](QJsonObject f) {
             // `nameBytes` belongs to version 2, so under version 1 it counts as an unknown field.
             // The name is removed here too, so that the version is what the refusal rests on.
             f[QStringLiteral("version")] = 1;
             f = WithKeyField(f, 1, QStringLiteral("name"), QJsonValue(QJsonValue::Undefined));
             return Json(WithKeyField(f, 1, QStringLiteral("nameBytes"), QStringLiteral("41")));
         },
         "keys[1].nameBytes: unknown field"},
        {"version 3",
         [](QJsonObject f) {
             f[QStringLiteral("version")] = 3;
             return Json(f);
         },
         "version: 3 is out of range 1 to 2"},
        {"number beyond a double",
         [](QJsonObject f) {
             // A QJsonObject has no way to hold 1e999, since a double ends near 1.8e308. An
             // ordinary number that occurs nowhere else in the form is therefore put in first and
             // replaced in the finished text.
             f[QStringLiteral("model")] = 123456;
             return Json(f).replace("123456", "1e999");
         },
         "model: the number 1e999 is beyond the range a number can hold"},
        {"negative number beyond a double",
         [](QJsonObject f) {
             // The same limit on the negative side, and in a field of a key: -1e309 lies just
             // beyond the range.
             return Json(WithKeyField(f, 2, QStringLiteral("option"), 123456))
                 .replace("123456", "-1e309");
         },
         "keys[2].option: the number -1e309 is beyond the range a number can hold"},
        {"number that reads as 0",
         [](QJsonObject f) {
             // 1e-400 is far below the smallest positive double, about 4.9e-324, so a parser would
             // return 0. Send mode 0 would then be taken for what the form says, which is why the
             // import refuses it.
             return Json(WithKeyField(f, 3, QStringLiteral("sendMode"), 123456))
                 .replace("123456", "1e-400");
         },
         "keys[3].sendMode: the number 1e-400 is too small to be told from 0"},
        {"field given twice",
         [](QJsonObject f) {
             // An object in Qt cannot hold one name twice, so the second field is written into the
             // text. The two values differ, and taking either of them silently would hide the
             // other.
             f[QStringLiteral("model")] = 123456;
             return Json(f).replace("\"model\": 123456", "\"model\": 6170, \"model\": 5170");
         },
         "model: given twice"},
        {"above the size cap", [](QJsonObject) { return QByteArray(16 * 1024 * 1024 + 1, ' '); },
         "16777217 bytes, more than the 16 MiB (16777216 bytes) a JSON form may have"},
    };
    const QString existing = Path(QStringLiteral("existing.zr5"));
    const QString fresh = Path(QStringLiteral("fresh.zr5"));
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Written anew for each case, so that damage done in one round is not carried into the
        // next.
        WriteBytes(existing, QByteArray("old contents"));
        // Clears whatever a wrongly accepted form may have left in the round before. In the usual
        // case the file does not exist and the failed removal does not matter.
        QFile::remove(fresh);
        const QString input = Path(QStringLiteral("bad.json"));
        WriteBytes(input, refusal.breaks(form));
        for (const QString& output : {existing, fresh}) {
            SCOPED_TRACE(output.toStdString());
            const ToolRun run =
                RunTool({QStringLiteral("import"), input, QStringLiteral("-o"), output});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, QStringLiteral("zr5: ") + input + QStringLiteral(": ") +
                                   QString::fromUtf8(refusal.reason) +
                                   QStringLiteral("; nothing written\n"));
        }
        // The old contents must still be complete. A tool that opened the output before it had
        // checked the form would have emptied this file by now.
        EXPECT_TRUE(ReadBytes(existing) ==
                    std::vector<std::uint8_t>(
                        {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
        EXPECT_FALSE(QFile::exists(fresh));
    }
    // Counts the files in the folder after all rounds. A partly written file left beside the
    // output would make it more than 3.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // known, existing, bad.json
}

struct TerminalCase {
    const char* what;
    QStringList arguments;
    int exitCode;
    bool onError;      // the text is expected on standard error, else on standard output
    // Given without its line end, because the output is split into lines before the comparison.
    QString expected;  // a whole line of it
};

// Paths, option values, JSON field names and key names reach the terminal with their control
// characters as \xHH: nothing from outside can start a line or send an escape sequence.
TEST_F(ToolTest, NothingFromOutsideReachesTheTerminalRaw) {
    // The second half of this name imitates the line with which `show` begins. Printed raw, it
    // would look like a line of the tool's own.
    const QString forged = Write(QStringLiteral("a\nFile           forged.zr5"), KnownFile().bytes);
    const QString dirText = dir.path();
    FixtureFile bad = CheckBase();
    bad.SetTx(2, {0x41, 0x42});
    // The escape sequence in the name would clear a terminal's screen. The file has two equal
    // commands, so that `check` has a finding to print behind this name.
    const QString escape = Write(QStringLiteral("e\x1b[2J.zr5"), bad.bytes);
    // This file is never created, which sends its name through the error message. The sequence
    // would set a terminal's window title.
    const QString missing = Path(QStringLiteral("m\x1b]0;PWNED\x07.zr5"));
    const QString known = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    QJsonObject form =
        QJsonDocument::fromJson(RunTool({QStringLiteral("export"), known}).out.toUtf8()).object();
    // An unknown field is refused by name, so the text of the field goes from the JSON to standard
    // error.
    form[QStringLiteral("\x1b]0;PWNED\x07")] = 1;
    const QString json = Path(QStringLiteral("hostile.json"));
    WriteBytes(json, Json(form));

    // The doubled backslashes stand for the visible text \x0A or \x1B in the output. Together the
    // rows cover paths on both streams, a field name and the value of an option.
    const std::vector<TerminalCase> cases{
        {"a file name with a line end",
         {QStringLiteral("show"), forged},
         0,
         false,
         QStringLiteral("File           ") + dirText +
             QStringLiteral("/a\\x0AFile           forged.zr5")},
        {"a file name with an escape sequence in check",
         {QStringLiteral("check"), escape},
         1,
         false,
         dirText + QStringLiteral("/e\\x1B[2J.zr5: key 1: error: TX command 02 41 42 equals "
                                  "key 2's")},
        {"a missing file's name",
         {QStringLiteral("show"), missing},
         2,
         true,
         QStringLiteral("zr5: ") + dirText +
             QStringLiteral("/m\\x1B]0;PWNED\\x07.zr5: No such file or directory")},
        {"an unknown JSON field",
         {QStringLiteral("import"), json, QStringLiteral("-o"), Path(QStringLiteral("out.zr5"))},
         2,
         true,
         QStringLiteral("zr5: ") + json +
             QStringLiteral(": \\x1B]0;PWNED\\x07: unknown field; nothing written")},
        {"an option's value",
         {QStringLiteral("show"), known, QStringLiteral("--key"), QStringLiteral("\x1b[31m")},
         2,
         true,
         QStringLiteral("zr5: show: --key: \"\\x1B[31m\" is not a whole number from 1 to 64; "
                        "see 'zr5 show --help'")},
    };
    for (const TerminalCase& row : cases) {
        SCOPED_TRACE(row.what);
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode);
        const QString& text = row.onError ? run.err : run.out;
        // Looks for the line among the split lines, so it has to match from start to end; a mere
        // part of a longer line does not count.
        EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(row.expected)) << text.toStdString();
        // Both streams are searched for the ESC and BEL characters, including the one on which the
        // row expects nothing.
        for (const QString& stream : {run.out, run.err}) {
            EXPECT_FALSE(stream.contains(QChar(0x1B)) || stream.contains(QChar(0x07)));
            EXPECT_FALSE(stream.contains(QStringLiteral("\nFile           forged")));
        }
    }
}

// Big5 codes that read as a character whose own code is another pair: A2 CC reads as 十, like
// A4 51, so it is shown escaped as a whole pair and kept exactly.
TEST_F(ToolTest, ANameWithADuplicateBig5CodeShowsEscapedAndKeepsItsBytes) {
    FixtureFile file;
    file.UseKey(1);
    // Three pairs: A2 CC, then A4 51, which is the regular code of 十, and F9 FA. The middle one
    // shows as the character and the outer ones as escapes, so the reader can tell the two codes
    // for 十 apart.
    file.SetName(1, "\xA2\xCC\xA4\x51\xF9\xFA");
    const QString path = Write(QStringLiteral("ten.zr5"), file.bytes);

    const ToolRun shown = RunTool({QStringLiteral("show"), path});
    EXPECT_TRUE(shown.out.contains(QStringLiteral("Key 1  \"\\xA2\\xCC十\\xF9\\xFA\"\n")))
        << shown.out.toStdString();

    // Text alone would turn A2 CC into A4 51 on the way back, so equal files show that the form
    // carried the bytes.
    const QString json = Path(QStringLiteral("ten.json"));
    const QString back = Path(QStringLiteral("back.zr5"));
    ASSERT_EQ(RunTool({QStringLiteral("export"), path, QStringLiteral("-o"), json}).exitCode, 0);
    ASSERT_EQ(RunTool({QStringLiteral("import"), json, QStringLiteral("-o"), back}).exitCode, 0);
    EXPECT_EQ(ReadBytes(back), file.bytes);
}

// A read value of 255 shows as the window selects it; a value with no list item says so; counts
// are decimal in both show and diff.
TEST_F(ToolTest, ShowAndDiffWriteValuesAlike) {
    FixtureFile file = KnownFile();
    // Option 6 has no item in the list, and read value 255 is the byte that elsewhere means empty.
    // The read value must still appear as the number 255 and not as "-".
    file.At(3, 6) = 6;
    file.At(3, 7) = 0xFF;
    const QString path = Write(QStringLiteral("odd.zr5"), file.bytes);
    const ToolRun shown = RunTool({QStringLiteral("show"), path});
    EXPECT_TRUE(
        shown.out.contains(QStringLiteral("  Option         6  (no item), read value 255\n")))
        << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("  TX             count 3: 41 42 43\n")));
    // The option is given after the file name here, and before it in ShowJsonDecodesTheKeys; both
    // orders have to work.
    const QJsonObject key =
        QJsonDocument::fromJson(
            RunTool({QStringLiteral("show"), path, QStringLiteral("--json")}).out.toUtf8())
            .object()[QStringLiteral("keys")]
            .toArray()[1]
            .toObject();
    // isNull() is true for a JSON null and false for a missing field, so the text has to be there
    // and be null.
    EXPECT_TRUE(key[QStringLiteral("option")].toObject()[QStringLiteral("text")].isNull());
    EXPECT_EQ(key[QStringLiteral("readValue")].toInt(), 255);

    FixtureFile longer = file;
    // Twelve bytes make the count 12, which would read 0C in hexadecimal. The data bytes beside it
    // are shown in hexadecimal, so the count needs a value above 9 to tell the two notations
    // apart.
    longer.SetTx(3, {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C});
    const ToolRun diff =
        RunTool({QStringLiteral("diff"), path, Write(QStringLiteral("longer.zr5"), longer.bytes)});
    // Just the beginning is compared, because the added bytes 4 to 12 follow with lines of their
    // own.
    EXPECT_TRUE(diff.out.startsWith(QStringLiteral("key 3: data byte 0 (TX count): 3 -> 12\n")))
        << diff.out.toStdString();
}

// A transcript over the configuration or into the port would destroy what it records: refused
// before anything is written or opened.
TEST_F(ToolTest, DownloadRefusesALogOverItsInput) {
    const std::vector<std::uint8_t> bytes = KnownFile().bytes;
    const QString file = Write(QStringLiteral("panel.zr5"), bytes);
    // An ordinary file takes the port's place. No serial port is needed, since the refusal has to
    // come before the port is opened.
    const QString device = Write(QStringLiteral("device"), {'d', 'e', 'v'});
    // The same file under another spelling. Comparing the two path texts would miss it, so the
    // tool has to recognise the file itself.
    const QString sameFile = dir.path() + QStringLiteral("/./panel.zr5");
    const struct {
        QString port;
        QString log;
        QString reason;
    } cases[] = {
        {device, sameFile, QStringLiteral(" is the file being downloaded; nothing done\n")},
        {device, device, QStringLiteral(" is the port's device; nothing done\n")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.log.toStdString());
        const ToolRun run = RunTool({QStringLiteral("download"), file, QStringLiteral("--port"),
                                     row.port, QStringLiteral("--log"), row.log});
        EXPECT_EQ(run.exitCode, 2);
        // The message repeats the path as it was given, including the "/./".
        EXPECT_EQ(run.err, QStringLiteral("zr5: download: --log ") + row.log + row.reason);
        // Opening a transcript for writing would empty the file it names, so unchanged contents
        // show that the refusal came first.
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(ReadBytes(device), (std::vector<std::uint8_t>{'d', 'e', 'v'}));
    }
}

// Folders are not created on the way to an output. The form itself is valid, so the exit code 2
// comes from the output path.
TEST_F(ToolTest, ImportIntoAFolderThatDoesNotExistFails) {
    const QString known = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    const QString json = Path(QStringLiteral("form.json"));
    ASSERT_EQ(RunTool({QStringLiteral("export"), known, QStringLiteral("-o"), json}).exitCode, 0);
    const QString output = Path(QStringLiteral("no/such/folder/out.zr5"));
    const ToolRun run = RunTool({QStringLiteral("import"), json, QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 2);
    // Checks that the message names the output and not the form; the system's reason after it is
    // left open.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("zr5: ") + output + QStringLiteral(": ")))
        << run.err.toStdString();
}

// Goes from paths that cannot be read, which end with exit code 2, to files of the wrong length or
// with a foreign tag. These are still shown with exit code 0 and a remark on standard error, so a
// damaged file can be inspected.
TEST_F(ToolTest, BadFilesAreTreatedAsTheWindowTreatsThem) {
    const QString missing = Path(QStringLiteral("missing.zr5"));
    const ToolRun gone = RunTool({QStringLiteral("show"), missing});
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_EQ(gone.out, QString());
    EXPECT_EQ(gone.err,
              QStringLiteral("zr5: ") + missing + QStringLiteral(": No such file or directory\n"));

    // A folder can be opened like a file on some systems and fail later on reading, so the exact
    // reason is left open.
    const ToolRun folder = RunTool({QStringLiteral("show"), dir.path()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_TRUE(folder.err.startsWith(QStringLiteral("zr5: ") + dir.path() + QStringLiteral(": ")));

    // A FIFO would hold the tool until some writer came along.
    const QString fifo = Path(QStringLiteral("fifo.zr5"));
    // Creates a named pipe that nobody writes to. encodeName() turns the path into the bytes the
    // system call expects, and 0600 gives the user the rights to read it, so the refusal is not
    // about permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ToolRun pipe = RunTool({QStringLiteral("show"), fifo});
    EXPECT_EQ(pipe.exitCode, 2);
    EXPECT_EQ(pipe.err, QStringLiteral("zr5: ") + fifo + QStringLiteral(": Not a regular file\n"));

    std::vector<std::uint8_t> bytes = KnownFile().bytes;
    // Cuts the file within key 24. Keys 1 and 3 lie before the cut and stay intact, while the tag
    // at 13728 is lost.
    bytes.resize(5000);
    const QString shortFile = Write(QStringLiteral("short.zr5"), bytes);
    const ToolRun cut = RunTool({QStringLiteral("show"), shortFile});
    EXPECT_EQ(cut.exitCode, 0);
    // Two remarks in a fixed order: first the length, then the tag. The missing tag reads as the
    // four zeros of the start-up state and, being unprintable, is shown as hexadecimal bytes.
    EXPECT_EQ(cut.err,
              QStringLiteral("zr5: ") + shortFile +
                  QStringLiteral(": 5000 bytes, short of the 13736 of a configuration: the "
                                 "rest reads as a newly started editor holds it, as in the "
                                 "window\nzr5: ") +
                  shortFile +
                  QStringLiteral(": tag \"00 00 00 00\" is not this product's \"5170\": the "
                                 "window refuses the file and shows and downloads none of "
                                 "its keys\n"));
    EXPECT_TRUE(cut.out.contains(QStringLiteral("Key 3  \"開門\"\n")));

    bytes = KnownFile().bytes;
    // Adds 264 bytes of 0x55 behind the regular end. They cause a remark but no tag warning,
    // because the tag and model are read from their fixed places and not from the end of the file.
    bytes.resize(14000, 0x55);
    const QString longFile = Write(QStringLiteral("long.zr5"), bytes);
    const ToolRun extra = RunTool({QStringLiteral("show"), longFile});
    EXPECT_EQ(extra.exitCode, 0);
    EXPECT_EQ(extra.err, QStringLiteral("zr5: ") + longFile +
                             QStringLiteral(": 14000 bytes: the bytes after the first 13736 are "
                                            "ignored, as in the window\n"));

    FixtureFile foreign = KnownFile();
    foreign.SetTag("ABCD");
    const QString foreignFile = Write(QStringLiteral("foreign.zr5"), foreign.bytes);
    const ToolRun other = RunTool({QStringLiteral("show"), foreignFile});
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_TRUE(
        other.out.contains(QStringLiteral("Tag            \"ABCD\" (another product's)\n")));
    // Standard error is searched for a part of the message, since its full wording is already
    // fixed by the short file above.
    EXPECT_TRUE(other.err.contains(QStringLiteral("tag \"ABCD\" is not this product's \"5170\"")));
}

TEST_F(ToolTest, HelpVersionAndCommandLineMistakes) {
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.endsWith(kExitCodes)) << help.out.toStdString();
    // The sentence for exit code 2 that several commands share. Commands that also write files
    // have their own wording in the table.
    const QString kCannotRead = QStringLiteral(
        "  2  a wrong command line, a file that cannot be read, or standard output that cannot "
        "be\n     written\n");
    // Each command's help ends with its own exit codes, and only those.
    const struct {
        const char* command;
        QString exitCodes;
    } commands[] = {
        {"show", QStringLiteral("Exit codes:\n  0  done\n") + kCannotRead},
        {"export",
         QStringLiteral("Exit codes:\n  0  done\n  2  a wrong command line, a file that cannot be "
                        "read or written, or\n     standard output that cannot be written\n")},
        {"import", QStringLiteral("Exit codes:\n  0  done\n  2  a wrong command line, JSON that "
                                  "cannot be read or is refused, or a\n     file or standard "
                                  "output that cannot be written\n")},
        {"diff", QStringLiteral("Exit codes:\n  0  the files are equal\n  1  the files differ\n") +
                     kCannotRead},
        {"check",
         QStringLiteral("Exit codes:\n  0  no errors\n  1  at least one error\n") + kCannotRead},
        {"ports", QStringLiteral("Exit codes:\n  0  listed\n  2  a wrong command line, or "
                                 "standard output that cannot be written\n")},
        {"download",
         QStringLiteral(
             "Exit codes of download:\n"
             "  0  every block acknowledged (\"載入成功\")\n"
             "  2  a wrong command line, a file that cannot be read, a file the editor refuses, "
             "or a\n     transcript or standard output that cannot be written\n"
             "  3  the port cannot be opened, is busy, or went away during the download\n"
             "  4  no answer: to the connect request within 2 seconds, or to a block within 1 "
             "second\n"
             "  5  another product answered (\"版本錯誤!!\")\n"
             "  6  a block was rejected twice (\"載入失敗!!\")\n"
             "  7  stopped by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n")},
        {"send", QStringLiteral("Exit codes of send:\n  0  the equipment answered\n") +
                     kCannotRead +
                     QStringLiteral("  3  a port that cannot be opened or went away\n"
                                    "  4  the equipment answered nothing\n")},
        {"monitor", QStringLiteral("Exit codes of monitor:\n"
                                   "  0  ended by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n") +
                        kCannotRead +
                        QStringLiteral("  3  a port that cannot be opened or went away\n")},
    };
    // Compares the general help, which has to list the command, with the command's own help, which
    // has to begin with its usage and end with its exit codes.
    for (const auto& [command, exitCodes] : commands) {
        SCOPED_TRACE(command);
        // The leading line break and two blanks tie the match to the start of a list line, so a
        // command mentioned in running text is not enough.
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))));
        const ToolRun commandHelp =
            RunTool({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(commandHelp.exitCode, 0);
        EXPECT_TRUE(commandHelp.out.startsWith(
            QStringLiteral("Usage: zr5 %1 ").arg(QLatin1String(command))));
        // The blank line in front marks where the list begins. An additional code above the
        // expected ones would push them away from it and fail.
        EXPECT_TRUE(commandHelp.out.endsWith(QStringLiteral("\n\n") + exitCodes))
            << commandHelp.out.toStdString();
    }
    const ToolRun check = RunTool({QStringLiteral("check"), QStringLiteral("--help")});
    EXPECT_TRUE(check.out.contains(
        QStringLiteral("an RX 1 or RX 2 answer equal to some key's TX command")));

    const ToolRun version = RunTool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("zr5 2.0\n"));

    // Calling the tool without a command counts as a mistake and not as a request for help.
    EXPECT_EQ(RunTool({}).exitCode, 2);
}

// Each mistake is one line on standard error naming the word at fault, exit 2, and nothing is
// read or written: the file named does not exist, so a mistake that slipped through would say
// that instead.
TEST_F(ToolTest, CommandLineMistakesAreSaidInOneLine) {
    const QString none = Path(QStringLiteral("none.zr5"));
    // Values just outside a range are used where there is one: 0 for keys counted from 1, and
    // 3600001 for a limit of 3600000. For `-o` without a value the message names the short form as
    // typed, but for a missing output it names `--output`.
    const struct {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{QStringLiteral("shwo"), none},
         QStringLiteral("zr5: no command \"shwo\" (did you mean \"show\"?); see 'zr5 --help'")},
        {{QStringLiteral("hist")},
         QStringLiteral("zr5: no command \"hist\" (did you mean \"history\"?); see 'zr5 --help'")},
        {{QStringLiteral("frob")}, QStringLiteral("zr5: no command \"frob\"; see 'zr5 --help'")},
        {{QStringLiteral("--frob")},
         QStringLiteral("zr5: unknown option \"--frob\"; see 'zr5 --help'")},
        {{QStringLiteral("show"), none, QStringLiteral("--frob")},
         QStringLiteral("zr5: show: unknown option \"--frob\"; see 'zr5 show --help'")},
        {{QStringLiteral("show"), none, QStringLiteral("--key")},
         QStringLiteral("zr5: show: --key needs a value; see 'zr5 show --help'")},
        {{QStringLiteral("export"), none, QStringLiteral("-o")},
         QStringLiteral("zr5: export: -o needs a value; see 'zr5 export --help'")},
        {{QStringLiteral("show"), none, QStringLiteral("--key"), QStringLiteral("0")},
         QStringLiteral("zr5: show: --key: \"0\" is not a whole number from 1 to 64; see 'zr5 "
                        "show --help'")},
        {{QStringLiteral("show"), none, QStringLiteral("--key"), QStringLiteral("1.5")},
         QStringLiteral("zr5: show: --key: \"1.5\" is not a whole number from 1 to 64; see "
                        "'zr5 show --help'")},
        {{QStringLiteral("send"), none, QStringLiteral("--key"), QStringLiteral("1"),
          QStringLiteral("--port"), QStringLiteral("COM1"), QStringLiteral("--repeat"),
          QStringLiteral("3600001")},
         QStringLiteral("zr5: send: --repeat: \"3600001\" is not a whole number from 1 to "
                        "3600000; see 'zr5 send --help'")},
        {{QStringLiteral("monitor"), none, QStringLiteral("--port"), QStringLiteral("COM1"),
          QStringLiteral("--parity"), QStringLiteral("mark")},
         QStringLiteral("zr5: monitor: --parity: \"mark\" is not one of none, odd, even; see "
                        "'zr5 monitor --help'")},
        {{QStringLiteral("show"), none, QStringLiteral("--key"), QStringLiteral("1"),
          QStringLiteral("--key"), QStringLiteral("2")},
         QStringLiteral("zr5: show: --key may be given only once; see 'zr5 show --help'")},
        {{QStringLiteral("monitor"), none, QStringLiteral("--port"), QStringLiteral("COM1"),
          QStringLiteral("--port"), QStringLiteral("COM2")},
         QStringLiteral("zr5: monitor: --port may be given only once; see 'zr5 monitor --help'")},
        {{QStringLiteral("ports"), QStringLiteral("extra")},
         QStringLiteral("zr5: ports: unexpected argument \"extra\"; see 'zr5 ports --help'")},
        {{QStringLiteral("check"), none, none},
         QStringLiteral("zr5: check: unexpected argument \"%1\"; see 'zr5 check --help'")
             .arg(none)},
        {{QStringLiteral("show")},
         QStringLiteral("zr5: show: FILE is required; see 'zr5 show --help'")},
        {{QStringLiteral("send"), none, QStringLiteral("--key"), QStringLiteral("1")},
         QStringLiteral("zr5: send: --port is required; see 'zr5 send --help'")},
        {{QStringLiteral("import"), none},
         QStringLiteral("zr5: import: --output is required; see 'zr5 import --help'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // The whole stream is compared, so a second message or a usage text after the first line
        // would fail.
        EXPECT_EQ(run.err, c.err + QLatin1Char('\n'));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(ToolTest, StandardOutputThatCannotBeWrittenIsAnError) {
    const QString known = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    // A file with no key in use, so that `diff` has differences to lose.
    const QString other = Write(QStringLiteral("other.zr5"), FixtureFile().bytes);
    // The tool passes on the system's own reasons. /dev/full accepts being opened and refuses each
    // write for lack of space, and `>&-` starts the tool with no standard output at all.
    const QString full = QStringLiteral("No space left on device");
    const QString closed = QStringLiteral("Bad file descriptor");
    const struct {
        const char* what;
        QString line;
        QStringList arguments;
        QString reason;
    } cases[] = {
        {"export to a full disk",
         QStringLiteral("\"$0\" export \"$1\" > /dev/full"),
         {known},
         full},
        {"show to a full disk", QStringLiteral("\"$0\" show \"$1\" > /dev/full"), {known}, full},
        {"help to a full disk", QStringLiteral("\"$0\" --help > /dev/full"), {}, full},
        {"show with its output closed", QStringLiteral("\"$0\" show \"$1\" >&-"), {known}, closed},
        // The differences found are lost, so exit 1 would mislead.
        {"diff to a full disk",
         QStringLiteral("\"$0\" diff \"$1\" \"$2\" > /dev/full"),
         {known, other},
         full},
        {"import to standard output on a full disk",
         QStringLiteral("\"$0\" export \"$1\" | \"$0\" import - -o - > /dev/full"),
         {known},
         full},
    };
    // In the pipeline the exit code is that of the import, the last command. The export before it
    // writes into the pipe and succeeds, so one message is expected there too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShellRun run = RunShell(c.line, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QStringLiteral("zr5: standard output cannot be written: ") + c.reason +
                               QStringLiteral("\n"));
    }
}

// "-" stands for standard input where a file is read and for standard output where one is written.
// The test covers a pipe between two runs, commands reading a redirected file and the one case
// where "-" cannot work twice.
TEST_F(ToolTest, DashReadsStandardInputAndWritesStandardOutput) {
    const QString known = Write(QStringLiteral("known.zr5"), KnownFile().bytes);
    FixtureFile changed = KnownFile();
    changed.Data(3, 1) = 0x44;
    const QString other = Write(QStringLiteral("other.zr5"), changed.bytes);
    // The bytes come from a temporary that ends with this statement. That is fine because this
    // constructor copies them.
    const QByteArray knownBytes = QByteArray(
        reinterpret_cast<const char*>(KnownFile().bytes.data()), static_cast<qsizetype>(kFileSize));

    // The form and the binary configuration both pass through a pipe. A remark or a converted line
    // end on standard output would change the result.
    const ShellRun roundTrip =
        RunShell(QStringLiteral("\"$0\" export \"$1\" -o - | \"$0\" import - -o -"), {known});
    EXPECT_EQ(roundTrip.exitCode, 0) << roundTrip.err.toStdString();
    EXPECT_TRUE(roundTrip.out == knownBytes);

    // Read from standard input, each command says what it says of the named file, "-" for
    // its name.
    const struct {
        QStringList arguments;
        QStringList named;
    } cases[] = {
        {{QStringLiteral("export"), QStringLiteral("-")}, {QStringLiteral("export"), known}},
        {{QStringLiteral("show"), QStringLiteral("-")}, {QStringLiteral("show"), known}},
        {{QStringLiteral("check"), QStringLiteral("-")}, {QStringLiteral("check"), known}},
        {{QStringLiteral("diff"), QStringLiteral("-"), other},
         {QStringLiteral("diff"), known, other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // "$@" passes the arguments on as separate words, just as they came. The known file is the
        // input here, so each command reads it under the name "-".
        const ShellRun piped = RunShell(QStringLiteral("\"$0\" \"$@\""), c.arguments, known);
        const ToolRun named = RunTool(c.named);
        EXPECT_EQ(piped.exitCode, named.exitCode);
        // The two outputs may differ in the name of the file alone. replace() changes the string
        // it is called on, so it works on a copy and leaves the const result as it is.
        EXPECT_EQ(QString::fromUtf8(piped.out),
                  QString(named.out).replace(known, QStringLiteral("-")));
        EXPECT_EQ(piped.err, QString());
    }

    std::vector<std::uint8_t> longer = KnownFile().bytes;
    longer.resize(14000, 0x55);
    const QString longFile = Write(QStringLiteral("long.zr5"), longer);
    // The remark about extra bytes has to work without knowing a file size in advance, since the
    // name "-" has none to look up. It is printed with "-" in place of the path.
    const ShellRun extra = RunShell(QStringLiteral("\"$0\" show -"), {}, longFile);
    EXPECT_EQ(extra.exitCode, 0);
    EXPECT_EQ(extra.err, QStringLiteral("zr5: -: 14000 bytes: the bytes after the first 13736 are "
                                        "ignored, as in the window\n"));

    // Standard input can be read to its end once, so the second "-" would find nothing. The
    // command refuses this instead of comparing the file with an empty one.
    const ShellRun twice = RunShell(QStringLiteral("\"$0\" diff - -"), {}, known);
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_EQ(twice.err,
              QStringLiteral("zr5: diff reads standard input (\"-\") for one file only\n"));
}

}  // namespace
}  // namespace zr5::test

// Has its own main because a Qt application object is created before the tests and lives until the
// last one has finished. Qt keeps a reference to argc, so it has to outlive that object, which a
// parameter of main does.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Returns 0 when all tests passed and 1 otherwise, which is what a test runner looks at.
    return RUN_ALL_TESTS();
}
