// zr5 report: the printable sheet of a file of each model, read as text and then printed by a
// real browser, headless Chromium, to PDF and to a screenshot.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <string>
#include <vector>

#include "tool_run.h"
#include "zr5_fixture.h"

namespace zr5::test {
namespace {

// Each sheet case pairs a function that builds a fixture file with text that must, and must not,
// occur in the page made from it. The test class writes those bytes to a temporary folder, runs
// the report command on them and hands back the path of the page. One test searches that page as
// text, one compares it with what the tool writes to standard output, and one passes it to
// Chromium. A further test gives the command bad arguments and checks its exit code, its message
// and that the input survives.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fatal assertions need a void function and leave only this helper when they fail, so a caller
// runs on with a missing or short file.
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
}

// A 6170 file: key 2 carries a name with every character that means something in HTML and
// sends Enter then A at 9600 baud; key 5 "Exit" answers 06 (RX 2, linked to key 2); key 12,
// in use but on no key of the panel, sends 31.
FixtureFile File6170() {
    // Keys 2, 5 and 12 are in use, which gives the "Keys in use" count of 3. Key 12 must have a
    // row in the table but no label in the picture of the panel.
    FixtureFile file(6170);
    file.UseKey(2);
    file.SetName(2, "<b>&\"'");
    // The sheet shows this byte as "58  9600 baud, None, 8 data bits, 1 stop bit".
    file.At(2, 3) = 0x58;
    // The two bytes are expected in two forms: "count 2: 0D 41" as code, and one box each, reading
    // Enter and A.
    file.SetTx(2, {0x0D, 0x41});
    file.UseKey(5);
    file.SetName(5, "Exit");
    // Only the second receive group is filled, so the row must read "count -, link -" for the
    // first and "count 1: 06, link 2" for the second. Swapped groups would show up here.
    file.SetGroup(5, 66, {0x06});
    file.Data(5, 83) = 2;
    file.UseKey(12);
    file.SetName(12, "Far");
    file.SetTx(12, {0x31});
    return file;
}

// The title is the stem of the input and output names, so it must be unique within the table. The
// fragments are matched as plain substrings, spaces included: "58  9600 baud" needs both of its
// spaces.
struct SheetCase {
    const char* title;
    // A function rather than a ready file: the bytes are built anew each time a sheet is made.
    FixtureFile (*file)();
    std::vector<std::string> expected;  // UTF-8 fragments of the page, in no particular order
    // For example the key name with its HTML characters unescaped, or the label of a key that the
    // model's panel does not have.
    std::vector<std::string> absent;
};

// Built on the first call and kept, so references into the table stay valid for the whole run. Key
// rectangles are expected relative to the picture, not the window: key 3 of the 5170 is at 498 -
// 464 = 34 and 171 - 0 = 171, and key 5 of the 6170 at 551 - 440 = 111 and 76 - 24 = 52.
const std::vector<SheetCase>& SheetCases() {
    static const std::vector<SheetCase> cases{
        {"5170",
         KnownFile,
         {
             "@page { size: A4;",
             "<tr><th>Model</th><td>5170</td></tr>",
             "<tr><th>Tag</th><td>&quot;5170&quot;</td></tr>",
             "<tr><th>Advanced</th><td>no (flag 0)</td></tr>",
             "<tr><th>Settings</th><td>baud 19200 (index 7), parity None (index 0), data 8 bits "
             "(index 0), stop 1 bit (index 1); relay values 0, 0, 0</td></tr>",
             "<tr><th>Relay values</th><td>1 ON 0, OFF 0, 2 ON 0</td></tr>",
             "<tr><th>Keys in use</th><td>2</td></tr>",
             "<tr><td>1</td><td>OK</td><td class=\"code\">count 2: 30 31</td><td><span "
             "class=\"box\">0</span><span class=\"box\">1</span></td><td>70  19200 baud, None, "
             "8 data bits, 2 stop bits</td><td>1  一次碼</td><td>0  無</td><td>0  none, read "
             "value 255</td>",
             "<tr><td>3</td><td>開門</td><td class=\"code\">count 3: 41 42 43</td><td><span "
             "class=\"box\">A</span><span class=\"box\">B</span><span "
             "class=\"box\">C</span></td><td>8F  38400 baud, Even, 7 data bits, 1 stop "
             "bit</td><td>26  125ms連續碼</td><td>5  一 ON 二 OFF</td><td>4  加, read value "
             "37</td><td class=\"code\">count 2: 4F 4B, link 1</td><td class=\"code\">count -, "
             "link -</td><td class=\"code\">10/1  -/1  -/-  -/-  -/-  30/-  -/-  -/-<br>Delayed: "
             "time 30, key 1</td></tr>",
             // The panel picture is 186 by 290; key 3 stands first column, third row, at
             // (498, 171) in the window, the picture at (464, 0); key 9 at (582, 171).
             "viewBox=\"0 0 186 290\"",
             "<rect x=\"34\" y=\"171\" width=\"32\" height=\"32\"",
             "<rect x=\"118\" y=\"171\" width=\"32\" height=\"32\"",
             ">開門</text>",
             ">9</text>",
         },
         {">10</text>"}},
        {"6170",
         File6170,
         {
             "<tr><th>Model</th><td>6170</td></tr>",
             "<tr><th>Keys in use</th><td>3</td></tr>",
             "<tr><td>2</td><td>&lt;b&gt;&amp;&quot;&#39;</td><td class=\"code\">count 2: 0D "
             "41</td><td><span class=\"box\">Enter</span><span class=\"box\">A</span></td><td>58"
             "  9600 baud, None, 8 data bits, 1 stop bit</td>",
             "<tr><td>5</td><td>Exit</td><td class=\"code\">count -</td><td></td>",
             "<td class=\"code\">count -, link -</td><td class=\"code\">count 1: 06, link "
             "2</td>",
             "<tr><td>12</td><td>Far</td><td class=\"code\">count 1: 31</td>",
             // The picture is 225 by 225 at (440, 24); key 5 heads the second column at
             // (551, 76), key 4 ends the first at (492, 166).
             "viewBox=\"0 0 225 225\"",
             "<rect x=\"111\" y=\"52\" width=\"56\" height=\"27\"",
             "<rect x=\"52\" y=\"142\" width=\"56\" height=\"27\"",
             ">&lt;b&gt;&amp;&quot;&#39;</text>",
             ">Exit</text>",
         },
         {"<b>&\"'", ">Far</text>", ">9</text>"}},
    };
    return cases;
}

// Anything that would make the page reach outside itself when it is opened or printed.
const char* const kExternalReferences[] = {"http:", "https:",  "file:",   "src=",  "url(",
                                           "href",  "@import", "<script", "<link", "<iframe"};

// GoogleTest makes a new object for each test, so no test sees files left by another.
class ReportTest : public ::testing::Test {
protected:
    // The page's File row must show this same path. It is compared unescaped, which works while
    // the folder's path has no character that HTML escapes.
    QString Input(const SheetCase& sheetCase) const {
        return dir.filePath(QStringLiteral("%1.zr5").arg(sheetCase.title));
    }

    // The sheet of a case's file, written by the tool.
    QString Sheet(const SheetCase& sheetCase) {
        const QString input = Input(sheetCase);
        WriteBytes(input, sheetCase.file().bytes);
        const QString output = dir.filePath(QStringLiteral("%1.html").arg(sheetCase.title));
        const ToolRun run =
            RunTool({QStringLiteral("report"), input, QStringLiteral("-o"), output});
        // These are non-fatal checks because a fatal one cannot stand in a function that returns a
        // value. After a failure the path is still returned, and the caller's own checks run on
        // whatever is there.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_TRUE(run.out.isEmpty());
        return output;
    }

    // The folder and all in it are removed when the test object is destroyed.
    QTemporaryDir dir;
};

TEST_F(ReportTest, TheSheetOfEachModelHoldsItsFileAndKeysAndNothingOutside) {
    for (const SheetCase& sheetCase : SheetCases()) {
        SCOPED_TRACE(sheetCase.title);
        const QString path = Sheet(sheetCase);
        const std::string page = ReadAll(path).toStdString();
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the page starts with the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0U);
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(
            page.find("<tr><th>File</th><td>" + Input(sheetCase).toStdString() + "</td></tr>"),
            std::string::npos);
        for (const std::string& fragment : sheetCase.expected) {
            EXPECT_NE(page.find(fragment), std::string::npos) << fragment;
        }
        for (const std::string& fragment : sheetCase.absent) {
            EXPECT_EQ(page.find(fragment), std::string::npos) << fragment;
        }
        // A plain search of the whole page, not only of its attributes. It therefore also rules
        // out a namespace address on the svg element, which SVG placed inside HTML does not need.
        for (const char* reference : kExternalReferences) {
            EXPECT_EQ(page.find(reference), std::string::npos) << reference;
        }
    }
}

TEST_F(ReportTest, MistakesAreRefusedWithAReason) {
    WriteBytes(dir.filePath(QStringLiteral("a.zr5")), KnownFile().bytes);
    // A second name for the same file: the tool has to see that both paths lead to one file, which
    // comparing their text would not show.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a.zr5")),
                            dir.filePath(QStringLiteral("link.zr5"))));
    // Only the start of the message is compared. The last case stops after the path and colon,
    // leaving the system's reason for the failed open unchecked.
    const struct {
        QStringList arguments;
        QString errStart;
    } cases[] = {
        {{QStringLiteral("report"), dir.filePath(QStringLiteral("a.zr5"))},
         QStringLiteral("zr5: report: --output is required; see 'zr5 report --help'\n")},
        {{QStringLiteral("report"), dir.filePath(QStringLiteral("none.zr5")), QStringLiteral("-o"),
          dir.filePath(QStringLiteral("none.html"))},
         QStringLiteral("zr5: %1: No such file or directory\n")
             .arg(dir.filePath(QStringLiteral("none.zr5")))},
        {{QStringLiteral("report"), dir.filePath(QStringLiteral("a.zr5")), QStringLiteral("-o"),
          dir.filePath(QStringLiteral("link.zr5"))},
         QStringLiteral("zr5: -o %1 is the file to describe; nothing written\n")
             .arg(dir.filePath(QStringLiteral("link.zr5")))},
        {{QStringLiteral("report"), dir.filePath(QStringLiteral("a.zr5")), QStringLiteral("-o"),
          dir.filePath(QStringLiteral("no/folder.html"))},
         QStringLiteral("zr5: %1: ").arg(dir.filePath(QStringLiteral("no/folder.html")))},
    };
    for (const auto& mistake : cases) {
        SCOPED_TRACE(mistake.arguments.join(u' ').toStdString());
        const ToolRun run = RunTool(mistake.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(mistake.errStart)) << run.err.toStdString();
    }
    // A missing input must not leave an empty page behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.html"))));
    // Writing through the link would have replaced the input with a page, so its size is checked
    // after all the runs.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("a.zr5"))).size(), 13736);
}

TEST_F(ReportTest, DashWritesThePageToStandardOutput) {
    // This call also writes the input file that the next run reads, so it has to come first.
    const QString file = Sheet(SheetCases()[0]);
    const ToolRun toStdout = RunTool({QStringLiteral("report"), Input(SheetCases()[0]),
                                      QStringLiteral("-o"), QStringLiteral("-")});
    EXPECT_EQ(toStdout.exitCode, 0);
    // The two runs must agree byte for byte, so the page cannot contain anything that varies with
    // the output's name.
    EXPECT_EQ(toStdout.out.toUtf8(), ReadAll(file));
}

// Chromium, started headless on the page, waited for as a process. A browser's first start
// can be slow on a loaded machine, so the wait is generous; it ends a hung browser, not a
// slow one.
struct BrowserRun {
    // False means the browser was killed or never started. The exit code then says nothing, so the
    // tests assert this field first.
    bool finished;
    int exitCode;
    QString err;
};

BrowserRun RunChromium(const QString& chromium, const QString& profile,
                       const QStringList& arguments) {
    QProcess process;
    // The separate data folder keeps the run away from the user's own browser profile. Chromium
    // refuses to start as root with its sandbox on, hence the flag that turns it off.
    process.start(
        chromium,
        QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profile} +
            arguments);
    constexpr int kGenerousMilliseconds = 10 * 60 * 1000;
    const bool finished = process.waitForFinished(kGenerousMilliseconds);
    if (!finished) {
        process.kill();
        // Waits without a limit for the killed process to end, so that the object is not destroyed
        // while its process still runs.
        process.waitForFinished(-1);
    }
    return {finished, process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(ReportTest, ChromiumPrintsEachSheetOnA4AndTakesAScreenshot) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // A missing browser fails the test instead of skipping it, so the printing cannot go unchecked
    // unnoticed.
    ASSERT_FALSE(chromium.isEmpty())
        << "chromium is not installed: this test prints the sheet in it; "
           "scripts/install-deps.sh installs it (Debian's package \"chromium\")";
    for (const SheetCase& sheetCase : SheetCases()) {
        SCOPED_TRACE(sheetCase.title);
        const QString page = QUrl::fromLocalFile(Sheet(sheetCase)).toString();
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(sheetCase.title));
        const QString png = dir.filePath(QStringLiteral("%1.png").arg(sheetCase.title));
        // Both runs for a model share one profile. That works because the first has ended before
        // the second starts; two browsers at once would compete for the folder.
        const QString profile = dir.filePath(QStringLiteral("profile-%1").arg(sheetCase.title));

        const BrowserRun printed = RunChromium(chromium, profile,
                                               {QStringLiteral("--no-pdf-header-footer"),
                                                QStringLiteral("--print-to-pdf=") + pdf, page});
        ASSERT_TRUE(printed.finished) << printed.err.toStdString();
        EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        const QByteArray pdfBytes = ReadAll(pdf);
        ASSERT_TRUE(pdfBytes.startsWith("%PDF-")) << pdf.toStdString();
        // An A4 page is 595.28 by 841.89 points.
        const QRegularExpression mediaBox(
            QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the search. The first page box found is the one measured.
        const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdfBytes));
        ASSERT_TRUE(box.hasMatch()) << "no page size in " << pdf.toStdString();
        // No paper size is passed to the browser, so A4 has to come from the page's own @page
        // rule. One point of tolerance allows for rounding, while US Letter, 612 by 792, would
        // miss by about 17 and 50 points.
        EXPECT_NEAR(box.captured(1).toDouble(), 595.28, 1.0);
        EXPECT_NEAR(box.captured(2).toDouble(), 841.89, 1.0);

        const BrowserRun shot = RunChromium(chromium, profile,
                                            {QStringLiteral("--screenshot=") + png,
                                             QStringLiteral("--window-size=1000,1400"), page});
        ASSERT_TRUE(shot.finished) << shot.err.toStdString();
        EXPECT_EQ(shot.exitCode, 0) << shot.err.toStdString();
        // The eight bytes that open every PNG file. None of them is zero, so comparing with a C
        // string covers them all.
        EXPECT_TRUE(ReadAll(png).startsWith("\x89PNG\r\n\x1A\n")) << png.toStdString();
    }
}

}  // namespace
}  // namespace zr5::test

int main(int argc, char** argv) {
    // A main of its own, because the Qt classes used in the tests expect an application object to
    // exist while they run.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
