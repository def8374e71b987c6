// The simulated UART that the exchanges' tests run on: it must keep the time, framing and
// queue behaviour of a real line, or those tests prove nothing.
#include "simulated_uart.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "recording_reporter.h"

namespace zr5::simulated {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPatience = 20s;  // only ever reached when something is broken
constexpr std::uint32_t kNoDrainLimit = 20'000;

constexpr SerialSettings k1200{1200, 8, Parity::None, StopBits::One};
constexpr SerialSettings k4800SevenEven{4800, 7, Parity::Even, StopBits::One};
constexpr SerialSettings k19200{19200, 8, Parity::None, StopBits::One};

std::vector<SerialSettings> FramingsOf(const std::vector<LineCharacter>& characters) {
    std::vector<SerialSettings> framings;
    for (const LineCharacter& character : characters) {
        framings.push_back(character.framing);
    }
    return framings;
}

Bytes SentOf(const std::vector<LineCharacter>& characters) {
    Bytes sent;
    for (const LineCharacter& character : characters) {
        sent.push_back(character.sent);
    }
    return sent;
}

TEST(SimulatedUart, CharacterTimeCountsStartDataParityAndStopBits) {
    struct Case {
        SerialSettings framing;
        std::chrono::nanoseconds expected;
    };
    const std::array cases{
        Case{k1200, 8'333'333ns},                                   // 10 bits
        Case{{4800, 7, Parity::Even, StopBits::Two}, 2'291'666ns},  // 11 bits
        Case{{19200, 8, Parity::Odd, StopBits::Two}, 625'000ns},    // 12 bits
        Case{{9600, 7, Parity::None, StopBits::One}, 937'500ns},    // 9 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterTime(c.framing), c.expected) << c.framing.baudRate;
    }
}

// Twelve characters at 1200 baud take 100 ms on the line, one after the other, and a drain
// cannot end before the last has arrived.
TEST(SimulatedUart, CharactersLeaveBackToBackAtTheRateAndDrainWaitsForTheLast) {
    FarSide far(k1200);
    SimulatedUart uart(far);
    ASSERT_TRUE(uart.ConfigureLine(k1200));
    const Bytes command{'A', 'B', 'C', 'R', '0', '0', 'F', 'E', '\r', 0x80, 0x00, 0xFF};

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(uart.WritePort(command.data(), command.size()));
    EXPECT_FALSE(uart.Drain(10)) << "100 ms of characters cannot leave in 10 ms";
    ASSERT_TRUE(uart.Drain(kNoDrainLimit));
    const auto drained = std::chrono::steady_clock::now();

    const std::vector<LineCharacter> received = far.Received();
    ASSERT_EQ(received.size(), command.size()) << "a drain returned before the line was empty";
    EXPECT_EQ(SentOf(received), command);
    EXPECT_EQ(far.ReadBytes(), command);
    EXPECT_EQ(received.back().at - received.front().at, 11 * CharacterTime(k1200));
    EXPECT_GE(received.front().at - start, CharacterTime(k1200));
    EXPECT_GE(drained - start, 12 * CharacterTime(k1200));
}

// A purge drops what has not started. Made as the first character arrives, before the next
// starts, it leaves only that one.
TEST(SimulatedUart, PurgeDropsTheUnsentCharacters) {
    FarSide far(k1200);
    SimulatedUart uart(far);
    ASSERT_TRUE(uart.ConfigureLine(k1200));
    const Bytes frame(40, 0x55);
    far.SetResponder([&uart](const LineCharacter&) { uart.Purge(); });

    ASSERT_TRUE(uart.WritePort(frame.data(), frame.size()));
    ASSERT_TRUE(uart.Drain(kNoDrainLimit));
    EXPECT_EQ(far.Received().size(), 1u);
}

// New settings reach the characters that have not started: here every one after the first,
// since the far side changes them as the first arrives.
TEST(SimulatedUart, NewSettingsApplyToTheCharactersNotYetSent) {
    FarSide far(k1200);
    SimulatedUart uart(far);
    ASSERT_TRUE(uart.ConfigureLine(k1200));
    bool changed = false;
    far.SetResponder([&](const LineCharacter&) {
        if (!changed) {
            changed = uart.ConfigureLine(k4800SevenEven);
        }
    });
    const Bytes bytes{0xC1, 0xC1, 0xC1, 0x7E};

    ASSERT_TRUE(uart.WritePort(bytes.data(), bytes.size()));
    ASSERT_TRUE(uart.Drain(kNoDrainLimit));
    const std::vector<LineCharacter> received = far.Received();
    EXPECT_EQ(FramingsOf(received),
              (std::vector<SerialSettings>{k1200, k4800SevenEven, k4800SevenEven, k4800SevenEven}))
        << "the first character rides at 1200 8N1, the rest at 4800 7E1";
    EXPECT_EQ(SentOf(received), (Bytes{0xC1, 0x41, 0x41, 0x7E}));
    // The far side stayed at 1200 8N1: what went out at other settings reads as framing errors.
    EXPECT_EQ(far.ReadBytes(), (Bytes{0xC1, 0x00, 0x00, 0x00}));
}

TEST(SimulatedUart, SevenBitCharactersLoseTheirEighthBitBothWays) {
    FarSide far(k4800SevenEven);
    SimulatedUart uart(far);
    ASSERT_TRUE(uart.ConfigureLine(k4800SevenEven));
    const Bytes bytes{0xC1, 0x41, 0xFF, 0x80};

    ASSERT_TRUE(uart.WritePort(bytes.data(), bytes.size()));
    ASSERT_TRUE(uart.Drain(kNoDrainLimit));
    EXPECT_EQ(far.ReadBytes(), (Bytes{0x41, 0x41, 0x7F, 0x00}));

    far.Send(bytes);
    ASSERT_TRUE(far.DrainAnswers(kPatience));
    std::array<std::uint8_t, 8> read{};
    ASSERT_EQ(uart.WaitForEvent(), PortDevice::Event::Received);
    ASSERT_EQ(uart.ReadAvailable(read.data(), read.size()), 4u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 4), (Bytes{0x41, 0x41, 0x7F, 0x00}));
}

// An answer is read as sent only at the settings it was sent at; anything else, a rate or
// only the parity or stop bits apart, reads as one framing error per character.
TEST(SimulatedUart, AnswerAtOtherSettingsArrivesAsFramingErrors) {
    struct Case {
        SerialSettings nearSide;
        Bytes expected;
    };
    const std::array cases{
        Case{k19200, Bytes{'O', 'K'}},
        Case{{9600, 8, Parity::None, StopBits::One}, Bytes{0x00, 0x00}},
        Case{{19200, 8, Parity::Even, StopBits::One}, Bytes{0x00, 0x00}},
        Case{{19200, 8, Parity::None, StopBits::Two}, Bytes{0x00, 0x00}},
    };
    for (const Case& c : cases) {
        FarSide far(k19200);
        SimulatedUart uart(far);
        ASSERT_TRUE(uart.ConfigureLine(c.nearSide));
        far.Send(Bytes{'O', 'K'});
        ASSERT_TRUE(far.DrainAnswers(kPatience));
        std::array<std::uint8_t, 4> read{};
        ASSERT_EQ(uart.WaitForEvent(), PortDevice::Event::Received);
        ASSERT_EQ(uart.ReadAvailable(read.data(), read.size()), 2u);
        EXPECT_EQ(Bytes(read.begin(), read.begin() + 2), c.expected) << c.nearSide.baudRate;
    }
}

TEST(SimulatedUart, WatchThreadIsReleasedAndLearnsOfAHangUp) {
    FarSide far;
    SimulatedUart uart(far);
    ASSERT_TRUE(uart.ArmReceiveEvents());
    uart.ReleaseWait();
    EXPECT_EQ(uart.WaitForEvent(), PortDevice::Event::Released);

    far.HangUp();
    EXPECT_EQ(uart.WaitForEvent(), PortDevice::Event::Gone);
    const std::uint8_t byte = 0x31;
    EXPECT_FALSE(uart.WritePort(&byte, 1));
}

// Through the driver: a send returns once its bytes have arrived, so a close straight after it
// loses none of them; the port is one device at a time.
TEST(SimulatedUart, PortSendReturnsOnceTheBytesHaveArrived) {
    FarSide far(k1200);
    RecordingReporter reporter;
    SerialPort port(reporter, far.Opener());
    port.OpenSerial(k1200);
    ASSERT_TRUE(port.IsOpen());
    SerialPort second(reporter, far.Opener());
    second.OpenSerial(k1200);
    EXPECT_FALSE(second.IsOpen()) << "the line is held by the first port";

    const Bytes command(46, '5');
    ASSERT_TRUE(port.SendBytes(command.data(), command.size()));
    EXPECT_EQ(far.Received().size(), command.size());
    port.CloseSerial();
    EXPECT_EQ(SentOf(far.Received()), command);
    EXPECT_EQ(FramingsOf(far.Received()), std::vector<SerialSettings>(46, k1200));
}

}  // namespace
}  // namespace zr5::simulated
