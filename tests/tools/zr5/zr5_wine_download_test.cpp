// zr5.exe download under wine against the virtual panel on this side: the Windows build of the
// tool opens COM3, which the wine prefix maps to a link that each test points at its own
// panel's pseudo-terminal. The frames the panel received are checked byte for byte.
//
// zr5_wine_download_test WINE ZR5_EXE COM3_LINK, where WINE runs a Windows program in the
// prefix that maps COM3 to COM3_LINK.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "download_fixture.h"
#include "roomy_panel.h"
#include "virtual_panel.h"

namespace zr5::test {
namespace {

// Wine takes seconds to start on a busy machine, and the download itself a few more; a tool
// that never ends is stopped after kToolDeadline and fails its test with exit code 124.
constexpr auto kPatience = std::chrono::seconds(120);
constexpr const char* kToolDeadline = "300";

std::string gWine;
std::string gTool;
std::string gPortLink;

// Points the link that the prefix's COM3 names at `device`.
void MapCom3(const std::string& device) {
    if (unlink(gPortLink.c_str()) != 0 && errno != ENOENT) {
        throw std::system_error(errno, std::generic_category(), "unlink " + gPortLink);
    }
    if (symlink(device.c_str(), gPortLink.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "symlink " + gPortLink);
    }
}

struct Download {
    int exitCode;
    std::string out;
    std::string err;
};

Download DownloadThroughCom3(const VirtualPanel& panel, const std::string& file) {
    MapCom3(panel.DevicePath());
    ChildProcess tool("/usr/bin/timeout", {"--kill-after=10", kToolDeadline, gWine, gTool,
                                           "download", file, "--port", "COM3"});
    const int exitCode = tool.Wait();
    return {exitCode, tool.Out(), tool.Err()};
}

void ExpectFrames(const VirtualPanel& panel, const std::vector<Frame>& expected) {
    ASSERT_TRUE(panel.WaitForFrames(expected.size(), kPatience));
    const std::vector<Frame> frames = panel.Frames();
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(Hex(frames[i]), Hex(expected[i])) << "frame " << i;
    }
}

struct FileCase {
    const char* name;
    FixtureFile (*make)();
    int blocks;
    // What the tool says of the file on standard error after "zr5: FILE: ", or nothing.
    const char* note;
};

class WineDownloadTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(WineDownloadTest, SendsTheWindowsFramesAndEndsWithItsText) {
    FixtureFile file = GetParam().make();
    const int blocks = GetParam().blocks;
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel panel(RoomyPanel());

    const Download run = DownloadThroughCom3(panel, path);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, *GetParam().note == '\0' ? "" : "zr5: " + path + ": " + GetParam().note);
    EXPECT_EQ(run.out.substr(0, kConnectedLines.size()), kConnectedLines);
    EXPECT_TRUE(EndsWith(run.out, "block " + std::to_string(blocks) + "/" + std::to_string(blocks) +
                                      " acknowledged\n載入成功\n"))
        << run.out;
    ExpectFrames(panel, ExpectedFrames(file, FirstBlocks(blocks)));
}

INSTANTIATE_TEST_SUITE_P(Files, WineDownloadTest,
                         ::testing::Values(FileCase{"plain", PlainFile, 63, ""},
                                           FileCase{"advanced", AdvancedFile, 64,
                                                    "an advanced configuration: the window covers "
                                                    "its keys and offers no Save, and the download "
                                                    "sends key 64 too\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WineDownloadFailureTest, ASilentPanelEndsWithTheNoAnswerText) {
    Scratch scratch;
    FixtureFile file = PlainFile();
    const std::string path = scratch.Write("door.zr5", file.bytes);
    PanelBehaviour silent = RoomyPanel();
    silent.silent = true;
    VirtualPanel panel(silent);

    const Download run = DownloadThroughCom3(panel, path);

    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(EndsWith(run.out, "硬體設備連線中...\n" + kNoAnswer)) << run.out;
    EXPECT_EQ(run.err,
              "zr5: the panel did not answer the connect request; the panel was not changed\n");
    ExpectFrames(panel, ExpectedFrames(file, {}));
}

}  // namespace
}  // namespace zr5::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINE ZR5_EXE COM3_LINK\n", argv[0]);
        return 2;
    }
    zr5::test::gWine = argv[1];
    zr5::test::gTool = argv[2];
    zr5::test::gPortLink = argv[3];
    return RUN_ALL_TESTS();
}
