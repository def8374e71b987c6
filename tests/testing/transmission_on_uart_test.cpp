// The test transmission over the editor's driver on a simulated UART: every command, press
// and write-back must reach the equipment whole and at the settings of the press, before the
// release gives the port back at 19200.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "recording_reporter.h"
#include "serial/serial_link.h"
#include "simulated_uart.h"
#include "testing/key_transmission.h"

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using simulated::FarSide;
using simulated::LineCharacter;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPatience = 20s;  // only ever reached when something is broken

constexpr SerialSettings k1200{1200, 8, Parity::None, StopBits::One};
constexpr SerialSettings k4800SevenEvenTwo{4800, 7, Parity::Even, StopBits::Two};
constexpr SerialSettings k19200OddOne{19200, 8, Parity::Odd, StopBits::One};

// The main window's boxes as the transmission reads them.
class ScriptedScreen final : public TestTransmissionScreen {
public:
    std::optional<Bytes> Command() const override { return command; }
    int AsciiMode() const override { return 0; }
    ValueStepChoice ReadValueStep() const override { return valueStep; }
    void StartRepeat(int intervalMs) override { repeatMs = intervalMs; }
    void StopRepeat() override { repeatMs = 0; }
    void ClearResult() override {}
    void ShowAnswer(std::span<const std::uint8_t>) override {
        answerShownAt = std::chrono::steady_clock::now();
    }
    void ShowValue(int shown) override { value = shown; }

    Bytes command;
    ValueStepChoice valueStep;
    int repeatMs = 0;
    int value = -1;
    std::chrono::steady_clock::time_point answerShownAt;
};

// Each pause lasts as long as the transmission asks, and then until `ready` holds: the
// equipment's answer may take longer on the line than the pause gives it (nine characters at
// 1200 baud need 75 ms, the value step waits 50), and the test is about what is sent after it.
// `pausing` hears each pause as it begins, so the equipment can answer inside it.
class PatientClock final : public Clock {
public:
    void Sleep(int milliseconds) override {
        if (pausing) {
            pausing(milliseconds);
        }
        system_.Sleep(milliseconds);
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (ready && !ready() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    }
    std::uint32_t GetTickCount() override { return system_.GetTickCount(); }

    std::function<void(int)> pausing;
    std::function<bool()> ready;

private:
    SystemClock system_;
};

std::vector<SerialSettings> FramingsOf(const std::vector<LineCharacter>& characters) {
    std::vector<SerialSettings> framings;
    for (const LineCharacter& character : characters) {
        framings.push_back(character.framing);
    }
    return framings;
}

Bytes Repeated(const Bytes& bytes, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

class TransmissionOnUart : public testing::TestWithParam<SerialSettings> {
protected:
    TransmissionOnUart() : far(GetParam()) { port.OpenSerial(kEditorPortSettings); }

    FarSide far;
    RecordingReporter reporter;
    SerialPort port{reporter, far.Opener()};
    ScriptedScreen screen;
    PatientClock clock;
    SerialLink link{port};
    TestTransmission transmission{link, link, screen, clock};
};

INSTANTIATE_TEST_SUITE_P(Rates, TransmissionOnUart,
                         testing::Values(k1200, k4800SevenEvenTwo, k19200OddOne),
                         [](const testing::TestParamInfo<SerialSettings>& info) {
                             return "At" + std::to_string(info.param.baudRate);
                         });

// A 46-byte command needs 383 ms at 1200 baud. The equipment has its 100 ms to answer from the
// moment the command has left, not from the moment it was queued.
TEST_P(TransmissionOnUart, OneShotCommandArrivesWholeAndThenHasItsAnswerTime) {
    screen.command = Bytes(46, 0x35);
    screen.command.front() = 0x2E;
    transmission.Press(GetParam(), SendMode{});
    transmission.Release();

    EXPECT_EQ(far.ReadBytes(), screen.command);
    EXPECT_EQ(FramingsOf(far.Received()), std::vector<SerialSettings>(46, GetParam()));
    ASSERT_FALSE(far.Received().empty());
    EXPECT_GE(screen.answerShownAt - far.Received().back().at, 100ms);
    EXPECT_EQ(port.Record().baudRate, 19200u);
}

TEST_P(TransmissionOnUart, EveryRepeatArrivesWhole) {
    screen.command = {0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
    transmission.Press(GetParam(), SendMode{SendMode::Kind::Repeat, 100});
    EXPECT_EQ(screen.repeatMs, 100);
    transmission.Tick();
    transmission.Tick();
    transmission.Release();

    EXPECT_EQ(far.ReadBytes(), Repeated(screen.command, 2));
    EXPECT_EQ(FramingsOf(far.Received()), std::vector<SerialSettings>(12, GetParam()));
}

// The equipment answers the query "ABCR\r" with its value FE; "加" with step 5 writes back FF
// (clamped), and the release follows at once. The answer starts in the value step's 50 ms
// pause: the count is reset just before it, and an answer that came sooner would be dropped
// with the reset, however fast the line.
TEST_P(TransmissionOnUart, ValueStepWriteBackArrivesWholeAtTheRateOfThePress) {
    const Bytes query{'A', 'B', 'C', 'R', '\r'};
    const Bytes answer{'A', 'B', 'C', 'R', '0', '0', 'F', 'E', '\r'};
    bool answered = false;
    clock.pausing = [&](int milliseconds) {
        if (milliseconds == 50 && !answered) {
            answered = true;
            EXPECT_EQ(far.ReadBytes(), query);
            far.Send(answer);
        }
    };
    clock.ready = [&] { return port.ReceivedCount() >= static_cast<int>(answer.size()); };
    screen.command = query;
    screen.valueStep = {.chosen = true, .add = true, .step = 5};

    transmission.Press(GetParam(), SendMode{});
    transmission.Release();

    EXPECT_EQ(screen.value, 255);
    Bytes expected = query;
    for (const std::uint8_t byte : Bytes{'A', 'B', 'C', 'W', '0', '0', 'F', 'F', '\r'}) {
        expected.push_back(byte);
    }
    EXPECT_EQ(far.ReadBytes(), expected);
    EXPECT_EQ(FramingsOf(far.Received()), std::vector<SerialSettings>(14, GetParam()));
}

}  // namespace
}  // namespace zr5
