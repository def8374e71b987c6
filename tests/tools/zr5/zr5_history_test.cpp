// The record of downloads as a user meets it: zr5 download against the virtual panel on a
// pseudo-terminal, then zr5 history and zr5 diff on what it recorded, each run with its own
// data folder.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "download_fixture.h"
#include "roomy_panel.h"
#include "virtual_panel.h"
#include "zr5_fixture.h"

namespace zr5::test {
namespace {

// Handed to the panel's waits for frames and answers. The tests assert the result, so a download
// that stalls shows up as a failed assertion.
constexpr auto kPatience = std::chrono::seconds(60);

// What one finished run left behind. Zr5 fills it by position, so the order of the fields matters:
// exit code, standard output, standard error.
struct Ran {
    int exitCode;
    std::string out;
    std::string err;
};

// Reads in binary mode, so the bytes come back untranslated. A file that cannot be opened gives an
// empty string, which then fails the comparison with the expected bytes.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder that is also the data folder of every zr5 run through it.
class Site {
public:
    // Returns after the tool has ended: Wait comes before Out and Err, so both texts are read from
    // a finished process. A test that must act while the tool is running builds its own
    // ChildProcess with Options() instead.
    Ran Zr5(const std::vector<std::string>& arguments) const {
        ChildProcess tool(ZR5_TOOL, arguments, Options());
        const int exitCode = tool.Wait();
        return {exitCode, tool.Out(), tool.Err()};
    }
    // Pointing XDG_DATA_HOME into the scratch folder keeps a test away from the user's own history
    // and from the entries of other tests.
    ChildOptions Options() const { return {.environment = {"XDG_DATA_HOME=" + DataHome()}}; }
    // Names the folder without creating it. Tests that put something there before the first run
    // must create it themselves.
    std::string DataHome() const { return scratch.Path("data"); }
    std::string Downloads() const { return DataHome() + "/zr5/downloads"; }

    // Members are initialised in the order they are declared, and the initialiser of path writes
    // file.bytes into scratch. Both must therefore stay above path.
    Scratch scratch;
    FixtureFile file = PlainFile();
    std::string path = scratch.Write("door.zr5", file.bytes);
};

// The history's entry for one download: "ID  TIME  PORT  FILE  OUTCOME  N/M blocks".
void ExpectEntryLine(const std::string& line, const std::string& port, const std::string& file,
                     const std::string& outcome, const std::string& blocks) {
    // The tail holds the fields the caller can predict. The ID and the time differ from run to
    // run, so below they are checked by shape alone.
    const std::string tail = "  " + port + "  " + file + "  " + outcome + "  " + blocks + "\n";
    EXPECT_TRUE(EndsWith(line + "\n", tail)) << line;
    // 20261215-012512.123-1  2026-12-15T01:25:12.123Z
    ASSERT_GE(line.size(), 47u) << line;
    // Positions follow from the sample: the ID fills 0 to 20 with its first hyphen at 8, two
    // spaces stand at 21 and 22, and the 24 characters of the time run from 23 to the Z at 46.
    // That makes the 47 characters asserted above, without which the indexing could run past the
    // end. An ID with two digits after its last hyphen would shift these columns and fail.
    EXPECT_EQ(line[8], '-') << line;
    EXPECT_EQ(line.substr(21, 2), "  ") << line;
    EXPECT_EQ(line[46], 'Z') << line;
}

// Follows one successful download through each way of reading it back: the list, the JSON form,
// the export and the comparison with a file.
TEST(HistoryTest, ADownloadIsListedExportedAndCompared) {
    Site site;
    VirtualPanel panel(RoomyPanel());
    const Ran download = site.Zr5({"download", site.path, "--port", panel.DevicePath()});
    // Asserted rather than expected, because the rest of the test reads the entry this run
    // records.
    ASSERT_EQ(download.exitCode, 0) << download.err;
    EXPECT_EQ(download.err, "");

    const Ran list = site.Zr5({"history"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 1u) << list.out;
    ExpectEntryLine(lines[0], panel.DevicePath(), site.path, "載入成功", "63/63 blocks");

    const Ran json = site.Zr5({"history", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // Each text includes the key and the comma after the value, so 63 cannot be satisfied by 630.
    // The search ignores where a field stands, except that it must not be the last in its object.
    for (const std::string& field : std::vector<std::string>{
             "\"blocks_acknowledged\": 63,", "\"blocks_total\": 63,",
             "\"device\": \"" + panel.DevicePath() + "\",", "\"exit_status\": 0,",
             "\"file\": \"" + site.path + "\",", "\"model\": 5170,",
             "\"port\": \"" + panel.DevicePath() + "\",", "\"program\": \"zr5 2.0\",",
             "\"status\": \"載入成功\",", "\"tag\": \"5170\","}) {
        EXPECT_NE(json.out.find(field), std::string::npos) << field << "\n" << json.out;
    }

    // The recorded configuration is the file's bytes, by "last" and by the port.
    for (const std::string& selector :
         std::vector<std::string>{"last", "last:" + panel.DevicePath()}) {
        // Both rounds export to the same path, so the second must replace an existing file. The
        // exit code matters there, since the first round's leftover would pass the comparison by
        // itself.
        const std::string exported = site.scratch.Path("exported.zr5");
        const Ran run = site.Zr5({"history", "export", selector, "-o", exported});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Contents(exported), std::string(site.file.bytes.begin(), site.file.bytes.end()));
    }

    // diff reports through its exit code: 0 with no output for equal configurations, 1 with output
    // for different ones. The 1 is a result and not an error, which the mistakes tested below
    // report as 2.
    const Ran same = site.Zr5({"diff", site.path, "@last"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");
    FixtureFile changed = PlainFile();
    // Rewrites three bytes of key 1: the count 2 at data index 0, then 41 and 43. With the record
    // starting at 0 and its data at 8, these are file offsets 8 to 10.
    changed.SetTx(1, {0x41, 0x43});
    const Ran differs =
        site.Zr5({"diff", site.scratch.Write("changed.zr5", changed.bytes), "@last"});
    EXPECT_EQ(differs.exitCode, 1) << differs.err;
    EXPECT_NE(differs.out, "");
}

TEST(HistoryTest, AFailedDownloadIsRecordedWithItsOutcome) {
    Site site;
    PanelBehaviour silent = RoomyPanel();
    // A panel that never answers stops the download at the connect request, so the entry must show
    // 0 of 63 blocks.
    silent.silent = true;
    VirtualPanel panel(silent);
    ASSERT_EQ(site.Zr5({"download", site.path, "--port", panel.DevicePath()}).exitCode, 4);

    const Ran list = site.Zr5({"history", "--port", panel.DevicePath()});
    const std::vector<std::string> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 1u) << list.out;
    ExpectEntryLine(lines[0], panel.DevicePath(), site.path,
                    "the panel did not answer the connect request; the panel was not changed",
                    "0/63 blocks");
    // The same history listed one entry for the panel's own port, so empty output here shows that
    // --port really filters.
    EXPECT_EQ(site.Zr5({"history", "--port", "COM1"}).out, "");
}

// No download is made in this site, so even "last" finds nothing. Each mistake must end with 2,
// one exact message on standard error and nothing on standard output.
TEST(HistoryTest, MistakesAndUnknownIdsAreSaid) {
    Site site;
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The first two cases are well formed but name entries that do not exist; the others are wrong
    // in their arguments. Each needs at least two arguments, because the failure message below
    // prints the second.
    for (const Case& c : std::vector<Case>{
             {{"history", "export", "last", "-o", "x.zr5"},
              "zr5: history: no entry \"last\"; 'zr5 history' lists them\n"},
             {{"diff", site.path, "@20261215-012512.123-1"},
              "zr5: history: no entry \"20261215-012512.123-1\"; 'zr5 history' lists them\n"},
             {{"history", "export", "last"},
              "zr5: history export: --output is required; see 'zr5 history export --help'\n"},
             {{"history", "show"},
              "zr5: history: unexpected argument \"show\"; see 'zr5 history --help'\n"},
             {{"history", "-o", "x.zr5"},
              "zr5: history: unknown option \"-o\"; see 'zr5 history --help'\n"},
             {{"history", "--port", "COM1", "export", "last", "-o", "x.zr5"},
              "zr5: history export takes ID -o FILE only; 'last:PORT' picks a port\n"}}) {
        const Ran run = site.Zr5(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments[1];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// A file where the history's folder should be: root could write anywhere else.
TEST(HistoryTest, AHistoryThatCannotBeWrittenLeavesTheDownloadAlone) {
    Site site;
    // The folder has to exist first, as opening a file for writing does not create its parents.
    std::filesystem::create_directories(site.DataHome());
    // An ordinary file named zr5 blocks the path to zr5/downloads, which gives the "Not a
    // directory" expected below. The temporary stream closes at the end of this statement, before
    // the tool starts.
    std::ofstream(site.DataHome() + "/zr5") << "not a folder";
    VirtualPanel panel(RoomyPanel());

    const Ran download = site.Zr5({"download", site.path, "--port", panel.DevicePath()});

    // The panel was loaded, so the run counts as a success; the trouble with the history appears
    // on standard error alone.
    EXPECT_EQ(download.exitCode, 0);
    EXPECT_TRUE(EndsWith(download.out, "載入成功\n")) << download.out;
    EXPECT_EQ(download.err,
              "zr5: cannot record the download in " + site.Downloads() + ": Not a directory\n");
    ASSERT_TRUE(panel.WaitForFrames(64, kPatience));
}

// Killed outright in the middle of a download, the tool leaves the entries before it whole.
TEST(HistoryTest, AToolKilledDuringADownloadLeavesAReadableHistory) {
    Site site;
    VirtualPanel first(RoomyPanel());
    // This completed download leaves the entry that must survive the kill.
    ASSERT_EQ(site.Zr5({"download", site.path, "--port", first.DevicePath()}).exitCode, 0);

    VirtualPanel second(RoomyPanel());
    // Started directly, because Zr5 would wait for the download to finish.
    ChildProcess tool(ZR5_TOOL, {"download", site.path, "--port", second.DevicePath()},
                      site.Options());
    // Four answers show that the download is under way, with most of its 63 blocks still to come.
    ASSERT_TRUE(second.WaitForAnswers(4, kPatience));
    tool.Signal(SIGKILL);
    // SIGKILL cannot be caught, so the tool gets no chance to tidy up. Its end is reported the way
    // a shell does it: 128 + 9 = 137.
    EXPECT_EQ(tool.Wait(), 128 + SIGKILL);

    const Ran list = site.Zr5({"history"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.err, "");
    const std::vector<std::string> lines = Lines(list.out);
    // The interrupted download is not listed, and the empty standard error above shows that
    // whatever it left causes no complaint.
    ASSERT_EQ(lines.size(), 1u) << list.out;
    ExpectEntryLine(lines[0], first.DevicePath(), site.path, "載入成功", "63/63 blocks");
}

TEST(HistoryTest, TwoDownloadsAtOnceRecordTwoEntries) {
    Site site;
    VirtualPanel one(RoomyPanel());
    VirtualPanel two(RoomyPanel());
    ChildProcess first(ZR5_TOOL, {"download", site.path, "--port", one.DevicePath()},
                       site.Options());
    // Started before either process is waited for, so the two runs can overlap while sharing one
    // data folder.
    ChildProcess second(ZR5_TOOL, {"download", site.path, "--port", two.DevicePath()},
                        site.Options());
    EXPECT_EQ(first.Wait(), 0) << first.Err();
    EXPECT_EQ(second.Wait(), 0) << second.Err();

    for (const VirtualPanel* panel : {&one, &two}) {
        const Ran list = site.Zr5({"history", "--port", panel->DevicePath()});
        const std::vector<std::string> lines = Lines(list.out);
        ASSERT_EQ(lines.size(), 1u) << list.out;
        ExpectEntryLine(lines[0], panel->DevicePath(), site.path, "載入成功", "63/63 blocks");
    }
    // The loop finds one entry for each port; the total of two shows that the history holds
    // nothing besides them.
    EXPECT_EQ(Lines(site.Zr5({"history"}).out).size(), 2u);
}

// One run of zr5 to several ports records each port's download as its own entry.
TEST(HistoryTest, SeveralPortsInOneRunRecordAnEntryEach) {
    Site site;
    VirtualPanel one(RoomyPanel());
    PanelBehaviour quiet = RoomyPanel();
    quiet.silent = true;
    VirtualPanel silent(quiet);
    const Ran download = site.Zr5(
        {"download", site.path, "--port", one.DevicePath(), "--port", silent.DevicePath()});
    // One silent panel decides the exit code of the whole run, although the other port was loaded.
    // It is the same 4 that a single silent panel gives.
    ASSERT_EQ(download.exitCode, 4) << download.err;

    const std::vector<std::string> succeeded =
        Lines(site.Zr5({"history", "--port", one.DevicePath()}).out);
    ASSERT_EQ(succeeded.size(), 1u);
    ExpectEntryLine(succeeded[0], one.DevicePath(), site.path, "載入成功", "63/63 blocks");
    const std::vector<std::string> failed =
        Lines(site.Zr5({"history", "--port", silent.DevicePath()}).out);
    ASSERT_EQ(failed.size(), 1u);
    ExpectEntryLine(failed[0], silent.DevicePath(), site.path,
                    "the panel did not answer the connect request; the panel was not changed",
                    "0/63 blocks");
}

// However many ports a run loads, a history that cannot be written is said once.
TEST(HistoryTest, SeveralPortsSayAnUnwritableHistoryOnce) {
    Site site;
    std::filesystem::create_directories(site.DataHome());
    std::ofstream(site.DataHome() + "/zr5") << "not a folder";
    VirtualPanel one(RoomyPanel());
    VirtualPanel two(RoomyPanel());

    const Ran download =
        site.Zr5({"download", site.path, "--port", one.DevicePath(), "--port", two.DevicePath()});

    EXPECT_EQ(download.exitCode, 0);
    // Compares the whole of standard error, so a second copy of the message for the second port
    // would fail.
    EXPECT_EQ(download.err,
              "zr5: cannot record the download in " + site.Downloads() + ": Not a directory\n");
}

}  // namespace
}  // namespace zr5::test
