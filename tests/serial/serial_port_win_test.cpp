// The driver's Win32 side against a far side on Linux, run under wine: COM1 is a pseudo-
// terminal that serial_peer plays, COM2 the control line on which this test asks serial_peer to
// send, receive and report the line as Linux sees it. scripts/wine-tests.sh sets this up.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "byte_sequence.h"
#include "recording_reporter.h"
#include "serial/serial_port.h"
#include "wait_until.h"

namespace zr5 {
namespace {

using Icon = SerialReporter::Icon;
using Message = RecordingReporter::Message;

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += text.empty() ? "" : " ";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

class SerialPortUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(control.SelectPort(2));
        control.OpenSerial(19200, 8, Parity::None, StopBits::One);
        ASSERT_TRUE(control.IsOpen()) << "COM2, the control line, did not open";
    }

    void Open19200() { port.OpenSerial(19200, 8, Parity::None, StopBits::One); }

    // The far side's answer to one request on the control line, without its line end.
    std::string Ask(const std::string& request) {
        control.ResetReceivedCount();
        const std::string line = request + "\n";
        EXPECT_TRUE(
            control.SendBytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        const auto answered = [&] {
            const auto bytes = control.ReceivedBytes();
            return !bytes.empty() && bytes.back() == '\n';
        };
        if (!WaitUntil(answered)) {
            ADD_FAILURE() << "no answer to " << request;
            return {};
        }
        const auto bytes = control.ReceivedBytes();
        return std::string(bytes.begin(), bytes.end() - 1);
    }

    bool WaitForCount(int count) {
        return WaitUntil([&] { return port.ReceivedCount() >= count; }) &&
               port.ReceivedCount() == count;
    }

    RecordingReporter reporter;
    SerialPort port{reporter};
    RecordingReporter controlReporter;
    SerialPort control{controlReporter};
};

TEST_F(SerialPortUnderWine, FarSideSeesTheLineRawAtTheRateAndStopBitsOpened) {
    Open19200();
    ASSERT_TRUE(port.IsOpen());
    EXPECT_TRUE(reporter.Messages().empty());
    EXPECT_EQ(port.Record().inputQueueSize, 4096u);
    EXPECT_EQ(port.Record().outputQueueSize, 4096u);
    // A pseudo-terminal has no DTR line; the driver notes that and goes on.
    EXPECT_TRUE(reporter.HasDebugLineContaining("DTR not raised"));
    EXPECT_EQ(Ask("LINE"), "rate=19200 stopb=0 raw=1");

    port.CloseSerial();
    port.OpenSerial(1200, 8, Parity::None, StopBits::Two);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(Ask("LINE"), "rate=1200 stopb=1 raw=1");
}

// 7200 and 14400 are left out: wine sets a rate without a Linux constant as 38400 with a
// custom divisor, which a pseudo-terminal ignores, and still reports success.
TEST_F(SerialPortUnderWine, EveryRateWithALinuxConstantReachesTheLine) {
    for (const std::uint32_t rate : {1200u, 1800u, 2400u, 4800u, 9600u, 19200u, 38400u}) {
        SCOPED_TRACE(rate);
        port.OpenSerial(rate, 8, Parity::None, StopBits::One);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(Ask("LINE"), "rate=" + std::to_string(rate) + " stopb=0 raw=1");
    }
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST_F(SerialPortUnderWine, BurstArrivesWholeAndInOrder) {
    Open19200();
    EXPECT_EQ(Ask("SEND 250"), "SENT");
    ASSERT_TRUE(WaitForCount(250));
    EXPECT_EQ(port.ReceivedBytes(), Sequence(250));
}

TEST_F(SerialPortUnderWine, BytesAfterAResetLandAtIndexZero) {
    Open19200();
    EXPECT_EQ(Ask("SEND 3"), "SENT");
    ASSERT_TRUE(WaitForCount(3));
    port.ResetReceivedCount();
    EXPECT_EQ(port.ReceivedCount(), 0);
    EXPECT_EQ(Ask("SEND 2"), "SENT");
    ASSERT_TRUE(WaitForCount(2));
    EXPECT_EQ(port.ReceivedBytes(), Sequence(2));
}

TEST_F(SerialPortUnderWine, WaitForCountWakesWhenTheAnswerLands) {
    Open19200();
    std::thread farSide([&] { EXPECT_EQ(Ask("SEND 2"), "SENT"); });
    EXPECT_TRUE(port.WaitForCount(2, kGenerousDeadline));
    farSide.join();
    EXPECT_EQ(port.ReceivedBytes(), Sequence(2));
}

// Bytes that reached the port while it was closed are purged by the open.
TEST_F(SerialPortUnderWine, OpenDropsWhatArrivedBeforeAndReopenEmptiesTheBuffer) {
    EXPECT_EQ(Ask("SEND 10"), "SENT");
    ASSERT_EQ(Ask("QUEUED 10"), "QUEUED 1");
    Open19200();
    EXPECT_EQ(port.ReceivedCount(), 0);
    EXPECT_EQ(Ask("SEND 5"), "SENT");
    ASSERT_TRUE(WaitForCount(5));
    EXPECT_EQ(Ask("TAKEN"), "TAKEN 1");
    EXPECT_EQ(port.ReceivedBytes(), Sequence(5));

    port.CloseSerial();
    EXPECT_FALSE(port.HasReceiveBuffer());
    Open19200();
    EXPECT_TRUE(port.HasReceiveBuffer());
    EXPECT_EQ(port.ReceivedCount(), 0);
}

TEST_F(SerialPortUnderWine, StreamPastTheBufferKeepsTheFirst4096Bytes) {
    Open19200();
    EXPECT_EQ(Ask("SEND 5000"), "SENT");
    ASSERT_TRUE(WaitUntil([&] { return port.ReceivedCount() == 4096; }));
    EXPECT_EQ(Ask("TAKEN"), "TAKEN 1");
    EXPECT_EQ(port.ReceivedCount(), 4096);
    EXPECT_EQ(port.ReceivedBytes(), Sequence(4096));
}

TEST_F(SerialPortUnderWine, SentBytesArriveAtTheFarSide) {
    Open19200();
    const std::vector<std::uint8_t> frame = Sequence(116);
    EXPECT_TRUE(port.SendBytes(frame.data(), frame.size()));
    port.FlushPort();
    EXPECT_EQ(Ask("RECV 116"), "RECV " + HexBytes(frame));
    EXPECT_TRUE(reporter.Messages().empty());

    port.CloseSerial();
    EXPECT_FALSE(port.SendBytes(frame.data(), frame.size()));
}

TEST_F(SerialPortUnderWine, MissingPortShowsBothMessagesAndKeepsOnlyTheBuffer) {
    ASSERT_TRUE(port.SelectPort(5));
    Open19200();
    EXPECT_EQ(reporter.Messages(),
              (std::vector<Message>{{"Can't open COM5!", Icon::Error},
                                    {"無法開啟 COM 連接埠", Icon::Information}}));
    EXPECT_TRUE(reporter.HasDebugLineContaining("\nCOM5 (\\\\.\\COM5): "));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.HasReceiveBuffer());
    EXPECT_EQ(port.ReceivedCount(), 0);

    port.CloseSerial();
    EXPECT_FALSE(port.HasReceiveBuffer());
    port.CloseSerial();
    EXPECT_EQ(reporter.Messages().size(), 2u);
}

}  // namespace
}  // namespace zr5
