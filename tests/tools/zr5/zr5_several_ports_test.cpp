// zr5 download to several ports at once, as a user runs it: the built executable against
// virtual panels on pseudo-terminals, with the frames each panel received checked byte for byte.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "download_fixture.h"
#include "roomy_panel.h"
#include "virtual_panel.h"

namespace zr5::test {
namespace {

// Each test writes a configuration file to a scratch folder, starts its virtual panels, runs the
// tool with one --port for each, and compares exit code, output and received frames with what that
// mix of panels should give. Progress lines of different ports may interleave, so they are sorted
// by port before they are compared; output meant for a terminal is first replayed into the rows a
// user would see. The summary and the exit code follow the order in which the ports were given.
// The panels are locals of each test and have to live until their frames have been checked.
constexpr auto kPatience = std::chrono::seconds(60);
// A path that cannot be opened. A download to it ends with exit code 3, which tells this case from
// a panel that stays silent, 4.
const std::string kMissingPort = "/nonexistent/ttyZR5";

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// The order of the ports is kept on the command line, because the summary and the exit code depend
// on it. Extra arguments go last.
Outcome Download(const std::string& file, const std::vector<std::string>& ports,
                 std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"download", file};
    for (const std::string& port : ports) {
        arguments.insert(arguments.end(), {"--port", port});
    }
    arguments.insert(arguments.end(), more.begin(), more.end());
    ChildProcess tool(ZR5_TOOL, arguments);
    // The output is collected only after the tool has ended, so the tests compare a finished run.
    const int exitCode = tool.Wait();
    return {exitCode, tool.Out(), tool.Err()};
}

// The progress lines of one port, without its name before them.
std::vector<std::string> LinesOf(const std::string& port, const std::vector<std::string>& lines) {
    std::vector<std::string> own;
    for (const std::string& line : lines) {
        // The colon and space are part of the match: without them the lines of /dev/pts/10 would
        // also count for /dev/pts/1.
        if (line.starts_with(port + ": ")) {
            own.push_back(line.substr(port.size() + 2));
        }
    }
    return own;
}

// The progress of a download every block of which is acknowledged.
std::vector<std::string> SucceededLines(int blocks) {
    // For 63 blocks this gives 66 lines: two before the blocks, one for each block and one at the
    // end.
    std::vector<std::string> lines{"硬體設備連線中...", "載入中..."};
    for (int block = 1; block <= blocks; ++block) {
        lines.push_back("block " + std::to_string(block) + "/" + std::to_string(blocks) +
                        " acknowledged");
    }
    lines.push_back("載入成功");
    return lines;
}

void ExpectFrames(const VirtualPanel& panel, const std::vector<Frame>& expected) {
    // A failed assertion leaves only this helper; the calling test goes on to its next check.
    ASSERT_TRUE(panel.WaitForFrames(expected.size(), kPatience));
    const std::vector<Frame> frames = panel.Frames();
    // The wait shows that enough frames came, this that no more did. It also keeps the loop below
    // inside both lists.
    ASSERT_EQ(frames.size(), expected.size()) << panel.DevicePath();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(Hex(frames[i]), Hex(expected[i])) << panel.DevicePath() << " frame " << i;
    }
}

// It still records what it is sent, so a test can check what went to a panel that never answered.
PanelBehaviour Silent() {
    PanelBehaviour behaviour = RoomyPanel();
    behaviour.silent = true;
    return behaviour;
}

TEST(SeveralPortsTest, ThreePanelsLoadAtOnceAndASilentOneFailsAlone) {
    Scratch scratch;
    FixtureFile file = PlainFile();
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel first(RoomyPanel());
    VirtualPanel silent(Silent());
    VirtualPanel third(RoomyPanel());
    const std::string a = first.DevicePath();
    const std::string b = silent.DevicePath();
    const std::string c = third.DevicePath();

    const Outcome run = Download(path, {a, b, c});

    // One failed port decides the exit code, although the two others loaded completely.
    EXPECT_EQ(run.exitCode, 4);
    // The connect request followed by 63 blocks, 64 frames in all.
    const std::vector<Frame> whole = ExpectedFrames(file, FirstBlocks(63));
    ExpectFrames(first, whole);
    ExpectFrames(third, whole);
    // Exactly one frame, the connect request: no block may go to a panel that has not answered.
    ExpectFrames(silent, {whole.front()});

    // Every line is some port's; each port's lines are its own download's, in order.
    const std::vector<std::string> lines = Lines(run.out);
    // The output ends with a blank line and one summary line for each of the three ports. Four
    // lines from the end is therefore the blank line, and everything before it is progress.
    const std::size_t progress = lines.size() - 4;
    ASSERT_EQ(lines[progress], "") << run.out;
    const std::vector<std::string> before(lines.begin(), lines.begin() + progress);
    // If the three counts add up to the total, no line lacks a port's name and none was broken up
    // by another port's output.
    EXPECT_EQ(LinesOf(a, before).size() + LinesOf(b, before).size() + LinesOf(c, before).size(),
              before.size())
        << run.out;
    EXPECT_EQ(LinesOf(a, before), SucceededLines(63));
    EXPECT_EQ(LinesOf(c, before), SucceededLines(63));
    EXPECT_EQ(LinesOf(b, before), Lines("硬體設備連線中...\n" + kNoAnswer));

    // The summary stands in the order of the --port arguments, whichever download ended first.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + progress + 1, lines.end()),
              (std::vector<std::string>{
                  a + ": 載入成功 (63/63 blocks, exit 0)",
                  b + ": the panel did not answer the connect request; the panel was not changed "
                      "(0/63 blocks, exit 4)",
                  c + ": 載入成功 (63/63 blocks, exit 0)"}));
    EXPECT_EQ(run.err, "zr5: " + b +
                           ": the panel did not answer the connect request; the panel was not "
                           "changed\n");
}

// The rows a terminal shows after `output`: text written over what stood there, and the moves
// the tool makes (carriage return, line feed, cursor up or down a count of rows, erase to the
// end of the row).
std::vector<std::string> Screen(const std::string& output) {
    // There is one empty row to start with, and a final line feed opens another. Output that ends
    // in a line feed thus gives an empty last row, which the expected screen includes.
    std::vector<std::string> rows{""};
    std::size_t row = 0;
    std::size_t column = 0;
    for (std::size_t at = 0; at < output.size(); ++at) {
        const char c = output[at];
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            // A line feed goes down without going back to the first column; only a carriage return
            // does that.
            ++row;
        } else if (c == '\x1b') {
            // Finds the letter that ends the sequence. In ESC [ 2 A it is three places after ESC,
            // and the text between gives the count 2. In ESC [ K nothing lies between, so the
            // count is 0 and stoul is not handed an empty string, which would make it throw.
            const std::size_t end = output.find_first_of("ABK", at);
            EXPECT_EQ(output[at + 1], '[');
            const std::size_t count =
                end > at + 2 ? std::stoul(output.substr(at + 2, end - at - 2)) : 0;
            if (output[end] == 'A') {
                // Going higher would overwrite rows that were on the terminal before the tool
                // started.
                EXPECT_LE(count, row);
                row -= count;
            } else if (output[end] == 'B') {
                row += count;
            } else {
                // Keeps what is left of the cursor. The smaller of the two lengths is taken
                // because a cursor past the end of the text would otherwise make the row longer.
                rows[row].resize(std::min(column, rows[row].size()));
            }
            // The loop's own step then moves past the closing letter.
            at = end;
        } else {
            // Columns count bytes, not characters: 載 takes three. This suits lines that are
            // redrawn from their first column.
            std::string& text = rows[row];
            if (column < text.size()) {
                text[column] = c;
            } else {
                text += c;
            }
            ++column;
        }
        // Adds rows as the cursor goes down, so the next character always finds its row. Rows are
        // never taken away.
        rows.resize(std::max(rows.size(), row + 1));
    }
    return rows;
}

// On a terminal each port keeps one line, redrawn in place, above the summary.
TEST(SeveralPortsTest, OnATerminalEachPortKeepsOneLine) {
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    VirtualPanel loaded(RoomyPanel());
    VirtualPanel silent(Silent());
    const std::string a = loaded.DevicePath();
    const std::string b = silent.DevicePath();
    ChildOptions onTerminal;
    // With this set the tool redraws its lines in place; in the test above, without it, it writes
    // a new line for each step.
    onTerminal.outputOnTerminal = true;
    ChildProcess tool(ZR5_TOOL, {"download", path, "--port", a, "--port", b}, onTerminal);

    EXPECT_EQ(tool.Wait(), 4) << tool.Err();
    // The rows left once all redrawing is done. Earlier block counts have been written over, so a
    // leftover piece of an older, longer line would show up as a difference.
    EXPECT_EQ(Screen(tool.Out()),
              (std::vector<std::string>{
                  a + "  載入成功 [####################] 63/63 blocks",
                  b + "  介面設備無回應，請依下列步驟檢查...", "",
                  a + ": 載入成功 (63/63 blocks, exit 0)",
                  b + ": the panel did not answer the connect request; the panel was not changed "
                      "(0/63 blocks, exit 4)",
                  ""}));
}

// A port's panel, or no panel at all where the port cannot be opened.
struct PortCase {
    PanelBehaviour behaviour;
    // When true, no panel is started and the behaviour is not used.
    bool missing = false;
};

PortCase Roomy() {
    return {RoomyPanel()};
}
PortCase Silence() {
    return {Silent()};
}
PortCase OtherProduct() {
    PanelBehaviour behaviour = RoomyPanel();
    // This panel answers, but as another model than the file is for, so its port ends with 5.
    behaviour.identity = "QTN R-6170";
    return {behaviour};
}
PortCase RejectsFirstBlock() {
    PanelBehaviour behaviour = RoomyPanel();
    // Blocks count from 0 here. The first one is refused twice, so sending it again does not help
    // and the port ends with 6.
    behaviour.rejectBlock = 0;
    behaviour.rejectTimes = 2;
    return {behaviour};
}
PortCase Missing() {
    return {PanelBehaviour{}, true};
}

// The name becomes part of the test's name, so it may hold only letters and digits. The list of
// exit codes runs parallel to the ports, one for each.
struct ExitCase {
    const char* name;
    std::vector<PortCase> ports;
    std::vector<int> portExits;
    int exitCode;
};

class SeveralPortsExitTest : public ::testing::TestWithParam<ExitCase> {};

// The codes 5 and 4 end the run with 5, and 4 and 5 end it with 4: position decides, not the size
// of the code. A port that succeeds is passed over, so 0 and 3 give 3.
TEST_P(SeveralPortsExitTest, EndsWithTheFirstFailingPortsCode) {
    const ExitCase& exit = GetParam();
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    // Held by pointer so that the panels stay where they are as the list grows. A missing port
    // adds no panel, so positions here need not match those in the list of ports.
    std::vector<std::unique_ptr<VirtualPanel>> panels;
    std::vector<std::string> ports;
    for (const PortCase& port : exit.ports) {
        if (port.missing) {
            ports.push_back(kMissingPort);
        } else {
            panels.push_back(std::make_unique<VirtualPanel>(port.behaviour));
            ports.push_back(panels.back()->DevicePath());
        }
    }

    const Outcome run = Download(path, ports);

    EXPECT_EQ(run.exitCode, exit.exitCode) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Guards the subtraction below, which would wrap around if there were fewer lines than ports.
    ASSERT_GE(lines.size(), ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // The summary is the last block of lines, one for each port. With two ports, port 0 is
        // second from the end and port 1 is last.
        const std::string& summary = lines[lines.size() - ports.size() + i];
        EXPECT_TRUE(summary.starts_with(ports[i] + ": ")) << summary;
        EXPECT_TRUE(EndsWith(summary, ", exit " + std::to_string(exit.portExits[i]) + ")"))
            << summary;
    }
}

// The failing pairs come in both orders where the order matters, so a tool that returned the
// highest or the lowest code would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SeveralPortsExitTest,
    ::testing::Values(
        ExitCase{"allSucceed", {Roomy(), Roomy()}, {0, 0}, 0},
        ExitCase{"otherProductBeforeSilence", {OtherProduct(), Silence()}, {5, 4}, 5},
        ExitCase{"silenceBeforeOtherProduct", {Silence(), OtherProduct()}, {4, 5}, 4},
        ExitCase{"missingBeforeRejected", {Missing(), RejectsFirstBlock()}, {3, 6}, 3},
        ExitCase{"rejectedBeforeMissing", {RejectsFirstBlock(), Missing()}, {6, 3}, 6},
        ExitCase{"successBeforeMissing", {Roomy(), Missing()}, {0, 3}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Two downloads through one port would mix their blocks at the panel: nothing goes out.
TEST(SeveralPortsTest, APortGivenTwiceIsRefusedBeforeAnythingIsSent) {
    Scratch scratch;
    const std::string path = scratch.Write("door.zr5", PlainFile().bytes);
    VirtualPanel panel(RoomyPanel());
    const std::string device = panel.DevicePath();

    // The repeat is not next to its twin, and a port that cannot be opened stands between them.
    // Exit code 2 instead of 3 shows that the arguments are checked before a port is opened.
    const Outcome twice = Download(path, {device, kMissingPort, device});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_EQ(twice.out, "");
    EXPECT_EQ(twice.err,
              "zr5: download: --port " + device + " is given twice; give each port once\n");

    // Here the two arguments differ as text: com3 leads to the device through the environment
    // variable. The comparison must therefore be made on the mapped paths, and the message has to
    // give both names.
    ChildProcess mapped(ZR5_TOOL, {"download", path, "--port", "com3", "--port", device},
                        {.environment = {"ZR5_COM3=" + device}});
    EXPECT_EQ(mapped.Wait(), 2);
    EXPECT_EQ(mapped.Err(), "zr5: download: --port COM3 and --port " + device +
                                " name the same port; give each port once\n");

    // The unopenable port serves the same purpose here: the refusal of --log must come first, with
    // exit code 2.
    const Outcome logged = Download(path, {device, kMissingPort}, {"--log", scratch.Path("log")});
    EXPECT_EQ(logged.exitCode, 2);
    EXPECT_EQ(logged.err,
              "zr5: download: --log keeps the transcript of one port; give one --port with it\n");

    // Checked once after all three runs, so not even a connect request may have gone out in one of
    // them.
    EXPECT_TRUE(panel.Frames().empty());
}

// Ctrl-C, a kill or a hang-up stops every port after its block under way, as it stops one.
TEST(SeveralPortsTest, ASignalStopsEveryPortAfterItsBlockUnderWay) {
    Scratch scratch;
    FixtureFile file = PlainFile();
    const std::string path = scratch.Write("door.zr5", file.bytes);
    VirtualPanel first(RoomyPanel());
    VirtualPanel second(RoomyPanel());
    ChildProcess tool(
        ZR5_TOOL, {"download", path, "--port", first.DevicePath(), "--port", second.DevicePath()});
    // The connect answer and three blocks' answers have gone out at each.
    ASSERT_TRUE(first.WaitForAnswers(4, kPatience));
    // Both panels must be this far along. Otherwise the signal could arrive while one port was
    // still connecting, and its message would be a different one.
    ASSERT_TRUE(second.WaitForAnswers(4, kPatience));
    tool.Signal(SIGTERM);

    EXPECT_EQ(tool.Wait(), 7);
    std::string err;
    for (const VirtualPanel* panel : {&first, &second}) {
        // How far each port gets varies from run to run, so the expected text is worked out from
        // what the panel received. Ten frames are the connect request and nine blocks, reported as
        // "after 9 of 63 blocks".
        const std::size_t frames = panel->Frames().size();
        // 64 frames would be a complete download, which would mean the signal had come too late to
        // stop anything.
        ASSERT_LT(frames, 64u);
        // The frames must be an unbroken run from the start, with the last one whole: stopping may
        // not cut a block short.
        ExpectFrames(*panel, ExpectedFrames(file, FirstBlocks(static_cast<int>(frames) - 1)));
        err += "zr5: " + panel->DevicePath() + ": stopped by Ctrl-C or a signal after " +
               std::to_string(frames - 1) +
               " of 63 blocks; the panel holds an incomplete configuration\n";
    }
    // The messages are expected in the order of the ports, whichever stopped first.
    EXPECT_EQ(tool.Err(), err);
}

}  // namespace
}  // namespace zr5::test
