/*
 * Runs the virtual panel against a real port opened on its device path and checks its answers, its
 * recorded frames and its timing. A table gives each behaviour a conversation of frames and the
 * answers due; one parameterized test plays it a frame at a time, waiting for the panel to deal
 * with a frame before reading the port. Separate tests cover noise with a record file, a port
 * closed and reopened, and a record file that cannot be opened.
 */
#include "virtual_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_log.h"
#include "port_on_device.h"

namespace zr5 {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kPatience = 30s;  // only ever reached when something is broken

// The next `count` bytes the panel wrote, or what came before the patience ran out; the
// editor's end then starts a fresh answer.
Bytes Read(Link& port, std::size_t count) {
    // The result of the wait is not checked: after a timeout the bytes returned are too few, and
    // the caller's comparison fails and shows them.
    port.WaitForCount(static_cast<int>(count), kPatience);
    Bytes got = port.ReceivedBytes();
    port.ResetReceivedCount();
    return got;
}

Bytes Text(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes ConnectFrame() {
    Bytes frame{0x0A, 0xAA, 0xA0, 0x17, 0x0D, 0xFE, 0x00, 'R', 'E', 'A', 'D', '-', 'E', '@'};
    frame.resize(116, 0xFF);
    return frame;
}

// The body depends on the key, 0x37 throughout for key 7, so frames recorded in the wrong order or
// mixed together differ from those sent.
Bytes BlockFrame(std::uint8_t key) {
    Bytes frame{0x0A, 0xAA, 0xA0, 0x17, 0x0D, 0xF4, key};
    frame.resize(116, static_cast<std::uint8_t>(0x30 + key));
    return frame;
}

// Seven header bytes and then the identity: "QTN R-5170" gives 17 bytes in all, and an empty
// identity gives the bare seven of a short answer.
Bytes ConnectAnswer(std::string_view identity) {
    Bytes answer{0x0A, 0xAA, 0xA0, 0x17, 0x0D, 0xFE, 0x00};
    for (char c : identity) {
        answer.push_back(static_cast<std::uint8_t>(c));
    }
    return answer;
}

std::vector<Bytes> AsBytes(const std::vector<Frame>& frames) {
    std::vector<Bytes> all;
    for (const Frame& frame : frames) {
        all.emplace_back(frame.begin(), frame.end());
    }
    return all;
}

struct Exchange {
    Bytes frame;
    Bytes answer;  // empty: the panel must stay silent
};

struct PanelCase {
    const char* name;
    PanelBehaviour behaviour;
    std::vector<Exchange> exchanges;
};

PanelBehaviour Quick() {
    PanelBehaviour behaviour;
    // Without this the panel's default delay would be added to each answer in the table.
    behaviour.answerDelayMs = 0;
    return behaviour;
}

// Starts from Quick, so a case states only what differs; "Slow" puts a delay back in this way.
PanelBehaviour With(auto change) {
    PanelBehaviour behaviour = Quick();
    change(behaviour);
    return behaviour;
}

// These must stay above kCases, which copies them: globals of one source file are initialized in
// the order they are defined, and a later kOk would be copied before it was constructed.
const Bytes kOk = Text("OK");
const Bytes kNg = Text("NG");
const Bytes kNone;

// A connect frame starts the panel's count afresh. In "RejectTwice" block 1 gets NG, NG, OK, and
// after a second connect NG again. In "StopAfter" block 1 is still answered, block 2 meets
// silence, and after a new connect block 2 gets its OK.
const PanelCase kCases[] = {
    {"WellBehaved",
     Quick(),
     {{ConnectFrame(), ConnectAnswer("QTN R-5170")}, {BlockFrame(0), kOk}, {BlockFrame(1), kOk}}},
    {"OtherIdentity",
     With([](PanelBehaviour& b) { b.identity = "QTN R-6170"; }),
     {{ConnectFrame(), ConnectAnswer("QTN R-6170")}}},
    {"ShortAnswer",
     With([](PanelBehaviour& b) { b.shortAnswer = true; }),
     {{ConnectFrame(), ConnectAnswer("")}, {BlockFrame(0), kOk}}},
    {"Silent",
     With([](PanelBehaviour& b) { b.silent = true; }),
     {{ConnectFrame(), kNone}, {BlockFrame(0), kNone}}},
    {"RejectOnce",
     With([](PanelBehaviour& b) {
         b.rejectBlock = 1;
         b.rejectTimes = 1;
     }),
     {{ConnectFrame(), ConnectAnswer("QTN R-5170")},
      {BlockFrame(0), kOk},
      {BlockFrame(1), kNg},
      {BlockFrame(1), kOk},
      {BlockFrame(2), kOk}}},
    {"RejectTwice",
     With([](PanelBehaviour& b) {
         b.rejectBlock = 1;
         b.rejectTimes = 2;
     }),
     {{ConnectFrame(), ConnectAnswer("QTN R-5170")},
      {BlockFrame(1), kNg},
      {BlockFrame(1), kNg},
      {BlockFrame(1), kOk},
      {ConnectFrame(), ConnectAnswer("QTN R-5170")},
      {BlockFrame(1), kNg}}},
    {"StopAfter",
     With([](PanelBehaviour& b) { b.stopAfterBlock = 1; }),
     {{ConnectFrame(), ConnectAnswer("QTN R-5170")},
      {BlockFrame(0), kOk},
      {BlockFrame(1), kOk},
      {BlockFrame(2), kNone},
      {ConnectFrame(), ConnectAnswer("QTN R-5170")},
      {BlockFrame(2), kOk}}},
    {"Slow",
     With([](PanelBehaviour& b) { b.answerDelayMs = 300; }),
     {{ConnectFrame(), ConnectAnswer("QTN R-5170")}, {BlockFrame(0), kOk}}},
};

class PanelOverTerminal : public testing::TestWithParam<PanelCase> {};

INSTANTIATE_TEST_SUITE_P(Behaviours, PanelOverTerminal, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PanelCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return info.param.name;
                         });

// One frame at a time: send it, let the panel deal with it, then read what it wrote.
TEST_P(PanelOverTerminal, AnswersAndRecordsEveryFrame) {
    const PanelCase& c = GetParam();
    VirtualPanel panel(c.behaviour);
    // Declared after the panel, so it is destroyed first, while the panel whose device it opened
    // still exists.
    PortOnDevice device(panel.DevicePath());
    Link& port = device.Near();
    std::vector<Bytes> sent;
    std::vector<Bytes> expectedAnswers;
    for (const Exchange& exchange : c.exchanges) {
        // Taken before the send, so the time measured covers the whole delay; a slow machine can
        // only lengthen it, and the lower bound below still holds.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(port.SendBytes(exchange.frame));
        sent.push_back(exchange.frame);
        expectedAnswers.push_back(exchange.answer);
        // A frame met with silence counts here too, as an empty answer. That gives a silent case
        // something to wait for, as no byte will arrive to show that the panel has dealt with the
        // frame.
        ASSERT_TRUE(panel.WaitForAnswers(sent.size(), kPatience));
        EXPECT_EQ(Read(port, exchange.answer.size()), exchange.answer);
        if (!exchange.answer.empty()) {
            EXPECT_GE(std::chrono::steady_clock::now() - start,
                      std::chrono::milliseconds(c.behaviour.answerDelayMs));
        }
    }
    EXPECT_EQ(AsBytes(panel.Frames()), sent);
    EXPECT_EQ(panel.Answers(), expectedAnswers);
    // Every answer written is timed against its due moment, and none goes out before it.
    const auto written = std::count_if(expectedAnswers.begin(), expectedAnswers.end(),
                                       [](const Bytes& answer) { return !answer.empty(); });
    const std::vector<std::chrono::nanoseconds> lateness = panel.AnswerLateness();
    // Silent frames have no lateness: "StopAfter" sends six frames and expects five entries.
    // std::ssize is signed, like the result of count_if.
    ASSERT_EQ(std::ssize(lateness), written);
    for (const std::chrono::nanoseconds late : lateness) {
        EXPECT_GE(late.count(), 0);
    }
}

TEST(VirtualPanel, FindsFramesInNoiseAndRecordsThemToAFile) {
    const std::string path = testing::TempDir() + "virtual_panel_frames.txt";
    {
        VirtualPanel panel(Quick(), path);
        PortOnDevice device(panel.DevicePath());
        Link& port = device.Near();
        // The noise opens like a header, 0A AA, and breaks off at 42. The 0A put in before the
        // second frame likewise stands directly ahead of that frame's own 0A.
        Bytes stream{0x00, 0x0A, 0xAA, 0x42};
        const Bytes connect = ConnectFrame();
        const Bytes block = BlockFrame(7);
        stream.insert(stream.end(), connect.begin(), connect.end());
        stream.insert(stream.end(), {0x0D, 0x0A});
        stream.insert(stream.end(), block.begin(), block.end());
        ASSERT_TRUE(port.SendBytes(stream));
        ASSERT_TRUE(panel.WaitForAnswers(2, kPatience));
        EXPECT_EQ(AsBytes(panel.Frames()), (std::vector<Bytes>{connect, block}));
        // Read while the panel is still running, so the frames must have reached the file by the
        // time their answers are counted, not just when the panel closes it.
        EXPECT_EQ(AsBytes(ReadFrameLog(path)), (std::vector<Bytes>{connect, block}));
    }
    std::filesystem::remove(path);
}

// The editor closes and reopens its port between tries; the panel must go on answering.
TEST(VirtualPanel, OutlivesThePortBeingClosedAndReopened) {
    VirtualPanel panel(Quick());
    {
        PortOnDevice device(panel.DevicePath());
        Link& port = device.Near();
        ASSERT_TRUE(port.SendBytes(ConnectFrame()));
        ASSERT_TRUE(panel.WaitForAnswers(1, kPatience));
        EXPECT_EQ(Read(port, 17), ConnectAnswer("QTN R-5170"));
    }
    PortOnDevice device(panel.DevicePath());
    Link& port = device.Near();
    ASSERT_TRUE(port.SendBytes(BlockFrame(3)));
    // The panel's count runs on across the reopening: one answer from the first port and one from
    // this.
    ASSERT_TRUE(panel.WaitForAnswers(2, kPatience));
    EXPECT_EQ(Read(port, 2), kOk);
}

TEST(VirtualPanel, RecordFileThatCannotBeOpenedIsReported) {
    EXPECT_THROW(VirtualPanel(Quick(), "/nonexistent-folder/frames.txt"), std::system_error);
}

}  // namespace
}  // namespace zr5
