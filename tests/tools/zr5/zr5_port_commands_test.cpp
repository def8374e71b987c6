// zr5 send and zr5 monitor as a user runs them: the built executable on a pseudo-terminal, with
// the virtual equipment or the virtual panel on the far side.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "pseudo_terminal.h"
#include "virtual_equipment.h"
#include "virtual_panel.h"
#include "zr5_fixture.h"

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zr5::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The same 20 seconds in two forms: a duration for the virtual panel's waits, and below it a plain
// count of milliseconds, which QProcess takes.
constexpr std::chrono::milliseconds kPatience{20000};
constexpr int kPatienceMs = 20000;

// The bytes that DoorFile's key 2 puts on the line. The count stored ahead of the group is sent
// too: 05 for the five bytes 31 to 35. In the same way kOk starts with 02 for 4F 4B.
const Bytes kSixBytes{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
const Bytes kOk{0x02, 0x4F, 0x4B};

Bytes Repeated(const Bytes& bytes, std::size_t times) {
    Bytes all;
    for (std::size_t i = 0; i < times; ++i) {
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

// What one run left behind. An exitCode of -1 means that the process did not end normally, for
// example because a signal killed it.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Collects only output that has not been read yet. A caller that has already taken some through
// WaitForOutput must add this rest to it.
ToolRun Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// For commands that end by themselves. The monitor runs until it is stopped, so its tests start
// their own QProcess and call Finish later.
ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZR5_TOOL), arguments);
    return Finish(process);
}

// Key 2, "開門", sends 05 31 32 33 34 35 and expects 02 4F 4B; its line settings byte is 0x58:
// 9600 baud, no parity, 8 data bits, "1 bit". Key 1 is in use with no TX bytes.
FixtureFile DoorFile() {
    FixtureFile file;
    // UseKey fills the data bytes with FF, so key 1 keeps FF where its TX count would be, and send
    // treats that as no bytes to send. For key 2 the call must come before the lines below,
    // because it would overwrite the name, line settings and byte groups they set.
    file.UseKey(1);
    file.UseKey(2);
    file.SetName(2, "\xB6\x7D\xAA\xF9");
    file.At(2, 3) = 0x58;
    file.SetTx(2, {0x31, 0x32, 0x33, 0x34, 0x35});
    file.SetRx1(2, {0x4F, 0x4B});
    return file;
}

// GoogleTest builds a new fixture object for each test, so each has its own temporary folder,
// which is removed with the object.
class PortCommandTest : public ::testing::Test {
protected:
    // Writes to one fixed name, so a second call in the same test would replace the first file.
    // The QFile is flushed and closed when it goes out of scope, before the caller can start the
    // tool on the path. The open is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString WriteFile(const FixtureFile& file) {
        const QString path = dir.filePath(QStringLiteral("door.zr5"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<qint64>(file.bytes.size()));
        return path;
    }

    QTemporaryDir dir;
};

EquipmentBehaviour AnswersSixBytes() {
    // The answer goes out at once, so that all of the 100 ms the sender waits is room.
    return {{{kSixBytes, kOk}}, 0};
}

TEST_F(PortCommandTest, SendFiresTheStoredCommandAtTheKeysLineSettingsAndPrintsTheAnswer) {
    VirtualEquipment equipment(AnswersSixBytes());
    const QString path = WriteFile(DoorFile());
    const QString port = QString::fromStdString(equipment.DevicePath());
    // Taken before the run, to be compared with the line after it.
    const TerminalLine found = equipment.Line();
    // If the line already stood at 9600 baud, finding that speed later would not show that the
    // tool had set it.
    ASSERT_NE(found.baudRate, 9600u);
    // The answer comes at once; the long wait is room for a busy machine.
    const ToolRun run =
        RunTool({QStringLiteral("send"), path, QStringLiteral("--key"), QStringLiteral("2"),
                 QStringLiteral("--port"), port, QStringLiteral("--answer-wait=5000")});
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("key 2 \"開門\" on ") + port +
                           QStringLiteral(", 9600 baud, no parity, 8 data bits, 1 stop bit\n"
                                          "sent 05 31 32 33 34 35\n"
                                          "answer 02 4F 4B\n"));
    // Asserted, so that LineAt below is asked only about bytes that arrived.
    ASSERT_EQ(equipment.Received(), kSixBytes);
    // Checking the line byte by byte shows that the settings were in place before the first byte
    // and stayed until the last. The false stands for one stop bit.
    for (std::size_t i = 0; i < kSixBytes.size(); ++i) {
        EXPECT_EQ(equipment.LineAt(i), (TerminalLine{9600, false})) << "byte " << i;
    }
    // The tool ends with the line as it found it, the key's settings undone.
    EXPECT_EQ(equipment.Line(), found);
}

// Silence gives exit code 4, but standard output still reports what was sent. Without
// --answer-wait, the run uses the tool's own waiting time.
TEST_F(PortCommandTest, SendToSilentEquipmentSaysNothingCameBack) {
    VirtualEquipment equipment(EquipmentBehaviour{{}, 0});
    const QString path = WriteFile(DoorFile());
    const ToolRun run =
        RunTool({QStringLiteral("send"), path, QStringLiteral("--key"), QStringLiteral("2"),
                 QStringLiteral("--port"), QString::fromStdString(equipment.DevicePath())});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("sent 05 31 32 33 34 35\nanswer none\n")))
        << run.out.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("zr5: send: the equipment answered nothing\n"));
    // With no answer to prove that the bytes were heard, the tool may end before the equipment has
    // taken them in, so the test waits for all six first.
    ASSERT_TRUE(equipment.WaitForBytes(kSixBytes.size(), std::chrono::seconds(20)));
    EXPECT_EQ(equipment.Received(), kSixBytes);
}

// Key 2 with "加" and read value 1: its answer must hold the value to step.
TEST_F(PortCommandTest, SendOfAValueStepSaysWhatCameWhenItHeldNoValue) {
    FixtureFile file = DoorFile();
    // Turns key 2 into a value step by replacing the 0 and FF that UseKey left in these two bytes.
    file.At(2, 6) = 4;
    file.At(2, 7) = 1;
    const QString path = WriteFile(file);
    // The two cases differ in exit code. A three-byte answer is still an answer, so the run ends
    // with 0, though it falls short of the nine bytes needed and nothing is written back. Silence
    // ends with 4.
    const struct {
        const char* name;
        EquipmentBehaviour behaviour;
        int exitCode;
        QString outEnd;
        QString err;
    } cases[] = {
        {"too short",
         {{{kSixBytes, kOk}}, 0},
         0,
         QStringLiteral("answer 02 4F 4B is too short for a value step, which needs 9 bytes\n"),
         QStringLiteral("zr5: send: the answer 02 4F 4B is too short for a value step, which "
                        "needs 9 bytes; nothing written back\n")},
        {"silent",
         {{}, 0},
         4,
         QStringLiteral("sent 05 31 32 33 34 35\nanswer none\n"),
         QStringLiteral("zr5: send: the equipment answered nothing\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New equipment for each case, so that nothing heard or answered in one carries over to
        // the next. The file is only read and can be shared.
        VirtualEquipment equipment(c.behaviour);
        // The answer comes at once; the long wait is room for a busy machine.
        const ToolRun run = RunTool(
            {QStringLiteral("send"), path, QStringLiteral("--key=2"), QStringLiteral("--port"),
             QString::fromStdString(equipment.DevicePath()), QStringLiteral("--answer-wait=5000")});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.endsWith(c.outEnd)) << run.out.toStdString();
        EXPECT_EQ(run.err, c.err);
    }
}

// The options must win over the 9600 baud and "1 bit" stored with the key. The count of 3 makes
// the tool stop by itself after three sends, 150 ms apart.
TEST_F(PortCommandTest, SendRepeatsAtTheLineTheOptionsChoose) {
    VirtualEquipment equipment(AnswersSixBytes());
    const QString path = WriteFile(DoorFile());
    const ToolRun run =
        RunTool({QStringLiteral("send"), path, QStringLiteral("--key=2"), QStringLiteral("--port"),
                 QString::fromStdString(equipment.DevicePath()), QStringLiteral("--baud"),
                 QStringLiteral("4800"), QStringLiteral("--stop-bits"), QStringLiteral("2"),
                 QStringLiteral("--repeat"), QStringLiteral("150"), QStringLiteral("--count"),
                 QStringLiteral("3")});
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("4800 baud, no parity, 8 data bits, 2 stop bits")))
        << run.out.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("sent 05 31 32 33 34 35\n")), 3);
    const Bytes heard = equipment.Received();
    // Three sends of six bytes make 18. Comparing them all also rules out anything sent in
    // between, and keeps the indexing below in range.
    ASSERT_EQ(heard, Repeated(kSixBytes, 3));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(equipment.LineAt(i), (TerminalLine{4800, true})) << "byte " << i;
    }
    EXPECT_EQ(equipment.AnswersGiven(), 3U);
}

// In the first four cases the command itself is at fault and the run ends with 2; in the last the
// port cannot be opened and it ends with 3. The messages are compared whole, so a complaint about
// /dev/null in their place would fail the case. The values 65 and 9601 lie just past an accepted
// one.
TEST_F(PortCommandTest, SendRefusesWhatItCannotDo) {
    const QString path = WriteFile(DoorFile());
    const struct {
        QStringList arguments;
        int exitCode;
        QString err;
    } cases[] = {
        {{QStringLiteral("--key"), QStringLiteral("1"), QStringLiteral("--port"),
          QStringLiteral("/dev/null")},
         2,
         QStringLiteral("zr5: send: key 1 has no TX bytes to send\n")},
        {{QStringLiteral("--key"), QStringLiteral("65"), QStringLiteral("--port"),
          QStringLiteral("/dev/null")},
         2,
         QStringLiteral("zr5: send: --key: \"65\" is not a whole number from 1 to 64; see 'zr5 "
                        "send --help'\n")},
        {{QStringLiteral("--key"), QStringLiteral("2"), QStringLiteral("--port"),
          QStringLiteral("/dev/null"), QStringLiteral("--baud"), QStringLiteral("9601")},
         2,
         QStringLiteral("zr5: send: --baud: \"9601\" is not one of 1200, 1800, 2400, 4800, 7200, "
                        "9600, 14400, 19200, 38400; see 'zr5 send --help'\n")},
        {{QStringLiteral("--key"), QStringLiteral("2"), QStringLiteral("--port"),
          QStringLiteral("/dev/null"), QStringLiteral("--count"), QStringLiteral("2")},
         2,
         QStringLiteral("zr5: send: --count requires --repeat; see 'zr5 send --help'\n")},
        {{QStringLiteral("--key"), QStringLiteral("2"), QStringLiteral("--port"),
          QStringLiteral("/nonexistent/ttyUSB9")},
         3,
         QStringLiteral(
             "zr5: send: cannot open /nonexistent/ttyUSB9: No such file or directory\n")},
    };
    for (const auto& c : cases) {
        // The command and the file are added here, so a case lists only its options.
        const ToolRun run = RunTool(QStringList{QStringLiteral("send"), path} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err) << c.arguments.join(' ').toStdString();
    }
}

// The monitor's output, read as it comes, until a line holding `text` has arrived.
bool WaitForOutput(QProcess& process, QString& out, const QString& text) {
    // Looks before it waits, since an earlier call may already have read the text into out. The
    // same string must be passed each time, because what is read here cannot be read again.
    while (!out.contains(text)) {
        // The limit applies to each wait for more output, not to the whole loop. The wait also
        // fails when the process ends, so a monitor that stops early does not hang the test.
        if (!process.waitForReadyRead(kPatienceMs)) {
            return false;
        }
        out += QString::fromUtf8(process.readAllStandardOutput());
    }
    return true;
}

// The roles are turned round here: the panel sends key 2's TX bytes, and the tool answers as the
// equipment would, with the bytes the key expects.
TEST_F(PortCommandTest, MonitorAnswersAKeyThePanelPressesUntilCtrlC) {
    VirtualPanel panel(PanelBehaviour{});
    const FixtureFile file = DoorFile();
    const QString path = WriteFile(file);
    QProcess monitor;
    monitor.start(QStringLiteral(ZR5_TOOL),
                  {QStringLiteral("monitor"), path, QStringLiteral("--port"),
                   QString::fromStdString(panel.DevicePath()), QStringLiteral("--baud"),
                   QStringLiteral("19200")});
    QString out;
    // The opening line shows that the monitor is running. A key pressed earlier could be sent
    // before anything was listening.
    ASSERT_TRUE(WaitForOutput(monitor, out, QStringLiteral("Ctrl-C ends\n"))) << out.toStdString();

    KeyRecord door{};
    // Records lie one after another from the start of the file, so key 1 takes bytes 0 to 213 and
    // key 2 starts at 214, which is kRecordSize itself.
    std::copy_n(file.bytes.begin() + kRecordSize, kRecordSize, door.begin());
    ASSERT_TRUE(panel.PressKey(door));
    ASSERT_TRUE(panel.WaitForBytes(kOk.size(), kPatience));
    EXPECT_EQ(panel.Received(), kOk);
    // The panel can have the answer before the monitor has printed its line, so the line is
    // awaited before the signal is sent.
    ASSERT_TRUE(WaitForOutput(monitor, out, QStringLiteral("answered 02 4F 4B\n")))
        << out.toStdString();

    // SIGINT is what Ctrl-C sends. QProcess has no call for it: on Unix, terminate sends SIGTERM
    // and kill sends SIGKILL.
    kill(static_cast<pid_t>(monitor.processId()), SIGINT);
    const ToolRun run = Finish(monitor);
    out += run.out;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QString());
    const QStringList lines = out.split('\n');
    // Three lines that each end in a newline split into four pieces, the last one empty. Asserted
    // because the pieces are indexed below.
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("monitoring ") + QString::fromStdString(panel.DevicePath()) +
                            QStringLiteral(", 19200 baud, no parity, 8 data bits, 1 stop bit; "
                                           "Ctrl-C ends"));
    // "hh:mm:ss.mmm", then the key and the bytes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    // The time takes 12 characters and the two spaces after it 2, so the key starts at 14.
    EXPECT_EQ(lines[1].mid(14), QStringLiteral("key 2 \"開門\"  received 05 31 32 33 34 35  "
                                               "answered 02 4F 4B"));
    EXPECT_EQ(lines[2], QStringLiteral("stopped"));
    EXPECT_EQ(lines[3], QString());
}

TEST_F(PortCommandTest, MonitorSaysSoWhenThePortGoesAway) {
    // A bare pseudo-terminal is enough, since nothing has to answer; the test only needs to hang
    // it up.
    PseudoTerminal farSide;
    MakeRaw(farSide.SlaveFd());
    const QString path = WriteFile(DoorFile());
    const QString port = QString::fromStdString(farSide.SlavePath());
    QProcess monitor;
    monitor.start(QStringLiteral(ZR5_TOOL),
                  {QStringLiteral("monitor"), path, QStringLiteral("--port"), port});
    QString out;
    ASSERT_TRUE(WaitForOutput(monitor, out, QStringLiteral("Ctrl-C ends\n"))) << out.toStdString();

    // Must follow the wait above, so that the port disappears under a running monitor. A port
    // already gone at the start would be a failure to open.
    farSide.HangUp();
    const ToolRun run = Finish(monitor);
    // The same code as for a port that cannot be opened.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, QStringLiteral("zr5: ") + port +
                           QStringLiteral(" 連接埠已中斷\nzr5: hung up or removed\n"
                                          "zr5: monitor: ") +
                           port + QStringLiteral(" went away\n"));
}

}  // namespace
}  // namespace zr5::test

int main(int argc, char** argv) {
    // Created before the tests and alive until they have all run, as Qt expects of the application
    // object when classes such as QProcess are used.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
