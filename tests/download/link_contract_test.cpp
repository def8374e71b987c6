// What every Link must do, run against each one the program and its tests use: the fake of
// the exchange tests on virtual time (blocking and polled), the editor's serial port through
// its driver on a real pseudo-terminal and on a simulated UART.
// An exchange tested on the fake can then trust the real links to behave the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_sequence.h"
#include "platform/clock.h"
#include "pseudo_terminal.h"
#include "recording_reporter.h"
#include "serial/serial_link.h"
#include "simulated_uart.h"
#include "virtual_time_link.h"

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPatience = 20s;  // only ever reached when something is broken

// Each kind of link with a far side the test plays and the clock the link's waits run on.
template <bool kBlocks>
class VirtualTimeEnds {
public:
    VirtualTimeEnds() { link_.blocks = kBlocks; }

    Link& Near() { return link_; }
    Clock& Time() { return link_; }
    void FarSends(const Bytes& bytes) { link_.FarSends(bytes, 10); }
    Bytes FarReceives(std::size_t count) {
        const Bytes& wire = link_.Wire();
        const std::size_t end = std::min(wire.size(), taken_ + count);
        Bytes got(wire.begin() + static_cast<std::ptrdiff_t>(taken_),
                  wire.begin() + static_cast<std::ptrdiff_t>(end));
        taken_ = end;
        return got;
    }
    bool WaitUntilTaken() { return link_.AllLanded(); }

private:
    VirtualTimeLink link_;
    std::size_t taken_ = 0;
};

// The far side of a real link: the master of a pseudo-terminal, on real time.
class PseudoTerminalFarSide {
public:
    Clock& Time() { return clock_; }
    void FarSends(const Bytes& bytes) { pty_.Send(bytes); }
    Bytes FarReceives(std::size_t count) { return pty_.Receive(count, kPatience); }
    bool WaitUntilTaken() { return pty_.WaitUntilTaken(kPatience); }

protected:
    PseudoTerminal pty_;

private:
    SystemClock clock_;
};

// COM1 is the slave, opened at 19200 8N1 as the editor opens it.
class SerialLinkEnds : public PseudoTerminalFarSide {
public:
    SerialLinkEnds() {
        setenv("ZR5_COM1", pty_.SlavePath().c_str(), 1);
        port_.OpenSerial(19200, 8, Parity::None, StopBits::One);
        unsetenv("ZR5_COM1");
        if (!port_.IsOpen()) {
            throw std::runtime_error("COM1 on " + pty_.SlavePath() + " did not open");
        }
    }
    ~SerialLinkEnds() { EXPECT_TRUE(reporter_.Messages().empty()); }

    Link& Near() { return link_; }

private:
    RecordingReporter reporter_;
    SerialPort port_{reporter_};
    SerialLink link_{port_};
};

// COM1 on a simulated UART at 19200 8N1, the far side at the same settings; bytes take their
// time on the line.
class SimulatedUartEnds {
public:
    SimulatedUartEnds() {
        port_.OpenSerial(kEditorPortSettings);
        if (!port_.IsOpen()) {
            throw std::runtime_error("COM1 on a simulated UART did not open");
        }
    }
    ~SimulatedUartEnds() { EXPECT_TRUE(reporter_.Messages().empty()); }

    Link& Near() { return link_; }
    Clock& Time() { return clock_; }
    void FarSends(const Bytes& bytes) { far_.Send(bytes); }
    Bytes FarReceives(std::size_t count) {
        far_.WaitForCharacters(taken_ + count, kPatience);
        const Bytes read = far_.ReadBytes();
        const std::size_t end = std::min(read.size(), taken_ + count);
        Bytes got(read.begin() + static_cast<std::ptrdiff_t>(taken_),
                  read.begin() + static_cast<std::ptrdiff_t>(end));
        taken_ = end;
        return got;
    }
    bool WaitUntilTaken() { return far_.DrainAnswers(kPatience); }

private:
    simulated::FarSide far_;
    RecordingReporter reporter_;
    SerialPort port_{reporter_, far_.Opener()};
    SerialLink link_{port_};
    SystemClock clock_;
    std::size_t taken_ = 0;
};

struct EndsName {
    template <typename Ends>
    static std::string GetName(int) {
        if constexpr (std::is_same_v<Ends, VirtualTimeEnds<true>>) {
            return "BlockingFake";
        } else if constexpr (std::is_same_v<Ends, VirtualTimeEnds<false>>) {
            return "PolledFake";
        } else if constexpr (std::is_same_v<Ends, SerialLinkEnds>) {
            return "SerialLink";
        } else {
            return "SerialLinkOnSimulatedUart";
        }
    }
};

template <typename Ends>
class LinkContract : public testing::Test {
protected:
    // As the exchange does: a link that can block is waited on, any other is polled on its
    // clock.
    bool Await(int count) {
        Link& link = ends.Near();
        if (link.CanWaitForCount()) {
            return link.WaitForCount(count, kPatience);
        }
        Clock& clock = ends.Time();
        const std::uint32_t start = clock.GetTickCount();
        while (link.ReceivedCount() < count &&
               clock.GetTickCount() - start < static_cast<std::uint32_t>(kPatience.count())) {
            clock.Sleep(1);
        }
        return link.ReceivedCount() >= count;
    }

    Ends ends;
};

using AllLinks = testing::Types<VirtualTimeEnds<true>, VirtualTimeEnds<false>, SerialLinkEnds,
                                SimulatedUartEnds>;
TYPED_TEST_SUITE(LinkContract, AllLinks, EndsName);

TYPED_TEST(LinkContract, SentBytesReachTheFarSideWholeAndInOrder) {
    Link& link = this->ends.Near();
    const Bytes frame = Sequence(116);
    const Bytes tail{0x0D, 0x0A, 0xFF};
    EXPECT_TRUE(link.SendBytes(frame));
    EXPECT_TRUE(link.SendBytes(tail));
    link.FlushPort();

    Bytes expected = frame;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(this->ends.FarReceives(expected.size()), expected);
    // Nothing came back of what was sent.
    EXPECT_EQ(link.ReceivedCount(), 0);
}

TYPED_TEST(LinkContract, ReceivedBytesAreThoseSinceTheLastReset) {
    Link& link = this->ends.Near();
    EXPECT_EQ(link.ReceivedCount(), 0);
    EXPECT_EQ(link.ReceivedBytes(), Bytes{});

    this->ends.FarSends({'A', 'B', 'C'});
    ASSERT_TRUE(this->Await(3));
    EXPECT_EQ(link.ReceivedCount(), 3);
    EXPECT_EQ(link.ReceivedBytes(), (Bytes{'A', 'B', 'C'}));

    link.ResetReceivedCount();
    EXPECT_EQ(link.ReceivedCount(), 0);
    EXPECT_EQ(link.ReceivedBytes(), Bytes{});

    this->ends.FarSends({'O', 'K'});
    ASSERT_TRUE(this->Await(2));
    EXPECT_EQ(link.ReceivedBytes(), (Bytes{'O', 'K'}));
}

// The receive buffer holds 4,096 bytes; what comes after them until a reset is dropped.
TYPED_TEST(LinkContract, StreamPastTheBufferKeepsItsFirst4096Bytes) {
    Link& link = this->ends.Near();
    const Bytes stream = Sequence(5000);
    this->ends.FarSends(stream);
    ASSERT_TRUE(this->Await(4096));
    ASSERT_TRUE(this->ends.WaitUntilTaken());
    EXPECT_EQ(link.ReceivedCount(), 4096);
    EXPECT_EQ(link.ReceivedBytes(), Bytes(stream.begin(), stream.begin() + 4096));
}

// A wait looks at what is there before it waits; a link that can block waits out its time
// when too few bytes come, and one that cannot only looks.
TYPED_TEST(LinkContract, WaitForCountEndsWithTheBytesOrAtItsTimeOut) {
    Link& link = this->ends.Near();
    Clock& clock = this->ends.Time();
    this->ends.FarSends({0x4F});
    ASSERT_TRUE(this->Await(1));
    EXPECT_TRUE(link.WaitForCount(1, 0ms));

    const std::uint32_t start = clock.GetTickCount();
    EXPECT_FALSE(link.WaitForCount(2, 300ms));
    const std::uint32_t waited = clock.GetTickCount() - start;
    if (link.CanWaitForCount()) {
        EXPECT_GE(waited, 300u);
    }
    EXPECT_EQ(link.ReceivedBytes(), Bytes{0x4F});
}

// The response monitor takes each burst out of the buffer and waits for the next byte, or for
// a quiet time to pass; bytes that came in behind a burst stay for the next one.
TYPED_TEST(LinkContract, TakenBurstLeavesLaterBytesAndWaitForMoreWakesOnTheNext) {
    Link& link = this->ends.Near();
    this->ends.FarSends({'A', 'B', 'C'});
    ASSERT_TRUE(this->Await(3));
    EXPECT_EQ(link.TakeReceivedBytes(2), (Bytes{'A', 'B'}));
    EXPECT_EQ(link.ReceivedCount(), 1);
    EXPECT_EQ(link.ReceivedBytes(), Bytes{'C'});

    EXPECT_EQ(link.WaitForMoreThan(1, 50ms, {}), 1);
    this->ends.FarSends({'D'});
    EXPECT_EQ(link.WaitForMoreThan(1, kPatience, {}), 2);
    EXPECT_EQ(link.ReceivedBytes(), (Bytes{'C', 'D'}));
}

}  // namespace
}  // namespace zr5
