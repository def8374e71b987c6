// zr5 download and zr5 ports as a user runs them: the built executable against the virtual
// panel on a pseudo-terminal, with the frames the panel received checked byte for byte.

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "device_lock.h"
#include "download_fixture.h"
#include "expected_frames.h"
#include "pseudo_terminal.h"
#include "roomy_panel.h"
#include "virtual_panel.h"
#include "zr5_fixture.h"

namespace zr5::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);

struct Download {
    int exitCode;
    std::string out;
    std::string err;
};

Download RunDownload(const std::string& file, const std::string& port,
                     std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"download", file, "--port", port};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ChildProcess tool(ZR5_TOOL, arguments);
    const int exitCode = tool.Wait();
    return {exitCode, tool.Out(), tool.Err()};
}

// The transcript's lines after their time: "sent 116: 0A AA ..." and "received 2: 4F 4B".
std::vector<std::string> TranscriptEntries(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        double milliseconds = -1;
        words >> milliseconds;
        EXPECT_GE(milliseconds, 0.0) << line;
        std::string rest;
        std::getline(words >> std::ws, rest);
        entries.push_back(rest);
    }
    return entries;
}

struct FileCase {
    const char* name;
    FixtureFile (*make)();
    int blocks;
};

class DownloadFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(DownloadFileTest, SendsTheWindowsFramesAndEndsWithItsText) {
    FixtureFile file = GetParam().make();
    const int blocks = GetParam().blocks;
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel panel(RoomyPanel());

    const Download run = RunDownload(path, panel.DevicePath(), {"--log", scratch.Path("log")});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, kConnectedLines.size()), kConnectedLines);
    EXPECT_TRUE(EndsWith(run.out, "block " + std::to_string(blocks) + "/" + std::to_string(blocks) +
                                      " acknowledged\n載入成功\n"))
        << run.out;
    const std::vector<Frame> expected = ExpectedFrames(file, FirstBlocks(blocks));
    ASSERT_TRUE(panel.WaitForFrames(expected.size(), kPatience));
    const std::vector<Frame> frames = panel.Frames();
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(Hex(frames[i]), Hex(expected[i])) << "frame " << i;
    }

    // The transcript holds every frame as sent, each followed by the panel's answer.
    const std::vector<std::string> entries = TranscriptEntries(scratch.Path("log"));
    ASSERT_EQ(entries.size(), 2 * expected.size());
    EXPECT_EQ(entries[1], "received 17: 0A AA A0 17 0D FE 00 51 54 4E 20 52 2D 35 31 37 30");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[2 * i], "sent 116: " + Hex(expected[i])) << "frame " << i;
        if (i > 0) {
            EXPECT_EQ(entries[2 * i + 1], "received 2: 4F 4B") << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DownloadFileTest,
                         ::testing::Values(FileCase{"plain", PlainFile, 63},
                                           FileCase{"advanced", AdvancedFile, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    PanelBehaviour behaviour;
    int exitCode;
    std::string outEnd;
    std::string errEnd;
    // The key indexes of the blocks sent after the connect request; nothing where that
    // depends on when the hang-up is seen.
    std::optional<std::vector<int>> blocks;
};

PanelBehaviour Roomy(void (*change)(PanelBehaviour&)) {
    PanelBehaviour behaviour = RoomyPanel();
    change(behaviour);
    return behaviour;
}

class DownloadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DownloadFailureTest, EndsWithItsTextAndExitCode) {
    const FailureCase& failure = GetParam();
    Scratch scratch;
    FixtureFile file = PlainFile();
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel panel(failure.behaviour);

    const Download run = RunDownload(path, panel.DevicePath());

    EXPECT_EQ(run.exitCode, failure.exitCode);
    EXPECT_TRUE(EndsWith(run.out, failure.outEnd)) << run.out;
    EXPECT_TRUE(EndsWith(run.err, failure.errEnd)) << run.err;
    if (failure.blocks) {
        const std::vector<Frame> expected = ExpectedFrames(file, *failure.blocks);
        ASSERT_TRUE(panel.WaitForFrames(expected.size(), kPatience));
        const std::vector<Frame> frames = panel.Frames();
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(Hex(frames[i]), Hex(expected[i])) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"silent", Roomy([](PanelBehaviour& b) { b.silent = true; }), 4,
                    "硬體設備連線中...\n" + kNoAnswer,
                    "zr5: the panel did not answer the connect request; the panel was not "
                    "changed\n",
                    std::vector<int>{}},
        FailureCase{"otherIdentity", Roomy([](PanelBehaviour& b) { b.identity = "QTN R-6170"; }), 5,
                    "硬體設備連線中...\n版本錯誤!!\n",
                    "zr5: another product answered (\"版本錯誤!!\"); the panel was not changed\n",
                    std::vector<int>{}},
        // Block 3 (key 4) is answered "NG" twice: blocks 0 to 3 and block 3 again.
        FailureCase{"rejected", Roomy([](PanelBehaviour& b) {
                        b.rejectBlock = 3;
                        b.rejectTimes = 2;
                    }),
                    6, "block 3/63 acknowledged\n載入失敗!!\n",
                    "zr5: the panel rejected a block twice after 3 of 63 blocks (\"載入失敗!!\"); "
                    "the panel holds an incomplete configuration\n",
                    std::vector<int>{0, 1, 2, 3, 3}},
        // The panel stops answering after block 4: block 5 goes out once and meets silence.
        FailureCase{"stopsAfterBlock4", Roomy([](PanelBehaviour& b) { b.stopAfterBlock = 4; }), 4,
                    "block 5/63 acknowledged\n" + kNoAnswer,
                    "zr5: the panel stopped answering after 5 of 63 blocks; the panel holds an "
                    "incomplete configuration\n",
                    FirstBlocks(6)},
        FailureCase{"hangsUpAtBlock2", Roomy([](PanelBehaviour& b) { b.hangUpAtBlock = 2; }), 3,
                    kNoAnswer, " went away during the download\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain file's download under way to a panel that answers slowly.
struct DownloadUnderWay {
    // Each frame the panel received so far is the one the download sends at that place.
    void ExpectFramesInOrder(std::size_t count) {
        const std::vector<Frame> frames = panel.Frames();
        ASSERT_EQ(frames.size(), count);
        const std::vector<Frame> expected = ExpectedFrames(file, FirstBlocks(63));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(Hex(frames[i]), Hex(expected[i])) << "frame " << i;
        }
    }

    Scratch scratch;
    FixtureFile file = PlainFile();
    std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel panel{RoomyPanel()};
    ChildProcess tool{ZR5_TOOL, {"download", path, "--port", panel.DevicePath()}};
};

// Ctrl-C, a kill and a hang-up of the terminal all end the download the same way.
class DownloadStopTest : public ::testing::TestWithParam<int> {};

TEST_P(DownloadStopTest, StopsAfterTheBlockUnderWayAndGivesThePortBack) {
    DownloadUnderWay download;
    // The connect answer and three blocks' answers have gone out.
    ASSERT_TRUE(download.panel.WaitForAnswers(4, kPatience));
    EXPECT_FALSE(FreeToTake(download.panel.DevicePath()));
    download.tool.Signal(GetParam());

    EXPECT_EQ(download.tool.Wait(), 7);
    const std::size_t frames = download.panel.Frames().size();
    ASSERT_GE(frames, 4u);
    ASSERT_LT(frames, 64u);
    const std::size_t blocks = frames - 1;
    EXPECT_EQ(download.tool.Err(),
              "zr5: stopped by Ctrl-C or a signal after " + std::to_string(blocks) +
                  " of 63 blocks; the panel holds an incomplete configuration\n");
    EXPECT_TRUE(
        EndsWith(download.tool.Out(), "block " + std::to_string(blocks) + "/63 acknowledged\n"))
        << download.tool.Out();
    download.ExpectFramesInOrder(frames);
    EXPECT_TRUE(FreeToTake(download.panel.DevicePath()));
}

INSTANTIATE_TEST_SUITE_P(Signals, DownloadStopTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Two downloads to one panel would mix their blocks; the second is refused, root or not.
TEST(DownloadPortTest, ASecondDownloadToAPortInUseIsRefusedAsBusy) {
    DownloadUnderWay download;
    ASSERT_TRUE(download.panel.WaitForAnswers(2, kPatience));

    const Download second = RunDownload(download.path, download.panel.DevicePath());
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err,
              "zr5: cannot open " + download.panel.DevicePath() + ": Device or resource busy\n");

    EXPECT_EQ(download.tool.Wait(), 0) << download.tool.Err();
    download.ExpectFramesInOrder(64);
}

// A reader of the progress lines that goes away does not cut the download short: the panel
// gets the whole configuration, and the lost lines are told at the end as output that could
// not be written.
TEST(DownloadOutputTest, AnOutputNobodyReadsDoesNotStopTheDownload) {
    Scratch scratch;
    FixtureFile file = PlainFile();
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel panel(RoomyPanel());
    ChildProcess tool(ZR5_TOOL, {"download", path, "--port", panel.DevicePath()},
                      {.outputUnread = true});
    EXPECT_EQ(tool.Wait(), 2) << tool.Err();
    EXPECT_EQ(tool.Err(), "zr5: standard output cannot be written: Broken pipe\n");
    EXPECT_EQ(panel.Frames().size(), 64u);
}

// Stopped while the panel is asked who it is, the tool does not wait out the two seconds for
// an answer that does not come, and says that the panel kept its configuration.
TEST(DownloadConnectStopTest, CtrlCOrSigtermInTheConnectStepEndsItWithThePanelUnchanged) {
#ifdef __SANITIZE_THREAD__
    // ThreadSanitizer runs a signal's handler only when the thread the signal landed on next
    // enters an intercepted call; the port's reader waiting on a silent panel may not before
    // the step has ended.
    GTEST_SKIP() << "ThreadSanitizer holds a signal back while a thread waits";
#endif
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        PanelBehaviour silent = RoomyPanel();
        silent.silent = true;
        VirtualPanel panel(silent);
        ChildProcess tool(ZR5_TOOL, {"download", path, "--port", panel.DevicePath()});

        ASSERT_TRUE(panel.WaitForFrames(1, kPatience));
        tool.Signal(signal);

        EXPECT_EQ(tool.Wait(), 7);
        EXPECT_EQ(tool.Err(),
                  "zr5: stopped by Ctrl-C or a signal before any block went out; the "
                  "panel was not changed\n");
        EXPECT_EQ(tool.Out(), "硬體設備連線中...\n");
        EXPECT_EQ(panel.Frames().size(), 1u);
    }
}

TEST(DownloadLogTest, ATranscriptThatCannotBeWrittenIsSaid) {
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    PanelBehaviour silent = RoomyPanel();
    silent.silent = true;
    VirtualPanel panel(silent);

    const Download run = RunDownload(path, panel.DevicePath(), {"--log", "/dev/full"});

    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(EndsWith(run.err, "zr5: /dev/full: cannot be written: No space left on device\n"))
        << run.err;
}

TEST(DownloadPortTest, APortThatCannotOpenSaysWhyAndSendsNothing) {
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    const Download byPath = RunDownload(path, "/nonexistent/ttyZR5");
    EXPECT_EQ(byPath.exitCode, 3);
    EXPECT_EQ(byPath.out, "");
    EXPECT_EQ(byPath.err, "zr5: cannot open /nonexistent/ttyZR5: No such file or directory\n");

    ChildProcess mapped(ZR5_TOOL, {"download", path, "--port", "com5"},
                        {.environment = {"ZR5_COM5=/nonexistent/ttyZR5"}});
    EXPECT_EQ(mapped.Wait(), 3);
    EXPECT_EQ(mapped.Err(),
              "zr5: cannot open COM5 (/nonexistent/ttyZR5): No such file or directory\n");
}

// COMn is known by the device it maps to before the port has ever opened: a transcript into
// that device is refused, and the transcript names both.
TEST(DownloadLogTest, AMappedPortIsKnownByItsDeviceBeforeItOpens) {
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    const std::string log = scratch.Path("log");
    ChildProcess into(ZR5_TOOL, {"download", path, "--port", "com3", "--log", log},
                      {.environment = {"ZR5_COM3=" + log}});
    EXPECT_EQ(into.Wait(), 2);
    EXPECT_EQ(into.Err(), "zr5: download: --log " + log + " is the port's device; nothing done\n");

    ChildProcess missing(ZR5_TOOL, {"download", path, "--port", "com3", "--log", log},
                         {.environment = {"ZR5_COM3=/nonexistent/ttyZR5"}});
    EXPECT_EQ(missing.Wait(), 3);
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# zr5 download " + path +
                         " to COM3 (/nonexistent/ttyZR5); times in milliseconds since the start");
}

TEST(PortsTest, ListsAMappedPortAndWhyAnotherMayNotBeOpened) {
    VirtualPanel panel(PanelBehaviour{});
    ChildProcess mapped(ZR5_TOOL, {"ports"}, {.environment = {"ZR5_COM3=" + panel.DevicePath()}});
    EXPECT_EQ(mapped.Wait(), 0) << mapped.Err();
    EXPECT_NE(mapped.Out().find("\n  COM3  " + panel.DevicePath() + " (ZR5_COM3)\n    may open\n"),
              std::string::npos)
        << mapped.Out();

    const group* dialout = getgrnam("dialout");
    const passwd* nobody = getpwnam("nobody");
    if (getuid() != 0 || dialout == nullptr || nobody == nullptr) {
        GTEST_SKIP() << "needs root, the group dialout and the user nobody";
    }
    // A serial device as Debian makes one: owned by root and the group dialout, for both.
    PseudoTerminal device;
    ASSERT_EQ(chown(device.SlavePath().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(device.SlavePath().c_str(), 0660), 0);
    // The build tree may lie in a folder only its owner may enter (a clone in a private
    // folder), so nobody runs a copy of the tool from a folder anyone may enter.
    const Scratch reachable;
    const std::string tool = reachable.Path("zr5");
    std::filesystem::copy_file(ZR5_TOOL, tool);
    ASSERT_EQ(chmod(reachable.Path(".").c_str(), 0755), 0);
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    ChildProcess denied(tool, {"ports"},
                        {.environment = {"ZR5_COM4=" + device.SlavePath()},
                         .user = nobody->pw_uid,
                         .group = nobody->pw_gid});
    EXPECT_EQ(denied.Wait(), 0) << denied.Err();
    EXPECT_NE(denied.Out().find("\n  COM4  " + device.SlavePath() +
                                " (ZR5_COM4)\n    may not open: only root and the group dialout "
                                "may; join it with 'sudo usermod -aG dialout $USER' and log in "
                                "again\n"),
              std::string::npos)
        << denied.Out();
}

}  // namespace
}  // namespace zr5::test
