// The test transmission on virtual time: its sends, pauses, purges and port switches in their
// order, and which of the equipment's answers land inside the pauses it gives them.
#include "testing/key_transmission.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "virtual_time_link.h"

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr SerialSettings k9600{9600, 8, Parity::None, StopBits::One};

// The port's switches go into the link's log, so they stand in order among its pauses.
class LoggedLine final : public LineSwitch {
public:
    explicit LoggedLine(VirtualTimeLink& link) : link_(link) {}
    void CloseLine() override { link_.log.push_back("close"); }
    void OpenLine(const SerialSettings& settings) override {
        link_.log.push_back("open " + std::to_string(settings.baudRate));
    }

private:
    VirtualTimeLink& link_;
};

class ScriptedScreen final : public TestTransmissionScreen {
public:
    std::optional<Bytes> Command() const override { return command; }
    int AsciiMode() const override { return 0; }
    ValueStepChoice ReadValueStep() const override { return valueStep; }
    void StartRepeat(int) override {}
    void StopRepeat() override {}
    void ClearResult() override {}
    void ShowAnswer(std::span<const std::uint8_t> received) override {
        answer = Bytes(received.begin(), received.end());
    }
    void ShowValue(int shown) override { value = shown; }

    Bytes command;
    ValueStepChoice valueStep;
    std::optional<Bytes> answer;
    int value = -1;
};

class TransmissionOnVirtualTime : public testing::Test {
protected:
    VirtualTimeLink link;
    LoggedLine line{link};
    ScriptedScreen screen;
    TestTransmission transmission{link, line, screen, link};
};

// A press frame, 30 ms for the equipment to take it and 100 ms for its answer: an answer
// landing inside them is shown, one after them is not. The release owes the release frame.
TEST_F(TransmissionOnVirtualTime, PressFrameAnswerWithinItsPausesAndTheReleaseFrame) {
    screen.command = {0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01};
    link.FarSends({'O', 'K'}, 129);
    link.FarSends({'!'}, 131);
    transmission.Press(k9600, SendMode{});
    transmission.Release();

    EXPECT_EQ(screen.answer, (Bytes{'O', 'K'}));
    EXPECT_EQ(link.Wire(), (Bytes{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01, 0xFF, 0x0A, 0xAA,
                                  0xA0, 0x05, 0x0C, 0x00, 0xFC, 0x00, 0xFF}));
    EXPECT_EQ(link.log, (std::vector<std::string>{"close", "open 9600", "sleep 30", "sleep 100",
                                                  "flush", "sleep 30", "close", "open 19200"}));
}

// The equipment has 50 ms from the query to answer; the value is written back 10 ms later. An
// answer later than that is no answer, and nothing is written.
TEST_F(TransmissionOnVirtualTime, ValueStepTakesOnlyTheAnswerWithinItsPause) {
    screen.command = {'A', 'B', 'C', 'R', '\r'};
    screen.valueStep = {.chosen = true, .add = false, .step = 2};
    const Bytes answer{'A', 'B', 'C', 'R', '0', '0', '1', '0', '\r'};
    link.FarSends(answer, 50);
    transmission.Press(k9600, SendMode{});
    EXPECT_EQ(screen.value, 14);

    link.FarSends(answer, 51);
    transmission.Tick();
    EXPECT_EQ(screen.value, 14);
    EXPECT_EQ(link.log,
              (std::vector<std::string>{"close", "open 9600", "reset", "sleep 50", "flush",
                                        "sleep 10", "reset", "sleep 50", "flush"}));
    const std::string wire(link.Wire().begin(), link.Wire().end());
    EXPECT_EQ(wire, "ABCR\rABCW000E\rABCR\r");
}

}  // namespace
}  // namespace zr5
