#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

#include "byte_sequence.h"
#include "kernel_line_linux.h"
#include "pseudo_terminal.h"
#include "recording_reporter.h"
#include "serial/serial_port.h"
#include "wait_until.h"

namespace zr5 {
namespace {

using Icon = SerialReporter::Icon;
using Message = RecordingReporter::Message;

// COM1 is a pseudo-terminal whose master the test holds.
class SerialPortOverPty : public ::testing::Test {
protected:
    void SetUp() override { setenv("ZR5_COM1", pty.SlavePath().c_str(), 1); }
    void TearDown() override {
        port.CloseSerial();
        unsetenv("ZR5_COM1");
    }

    void Open19200() { port.OpenSerial(19200, 8, Parity::None, StopBits::One); }

    bool WaitForCount(int count) {
        return WaitUntil([&] { return port.ReceivedCount() == count; });
    }

    termios SlaveAttributes() {
        termios t{};
        EXPECT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
        return t;
    }

    PseudoTerminal pty;
    RecordingReporter reporter;
    SerialPort port{reporter};
};

TEST_F(SerialPortOverPty, FarSideSeesTheLineRawAtTheRateAndStopBitsOpened) {
    Open19200();
    ASSERT_TRUE(port.IsOpen());
    EXPECT_TRUE(reporter.Messages().empty());
    EXPECT_EQ(port.BaudRate(), 19200u);
    EXPECT_EQ(port.Record().inputQueueSize, 4096u);
    EXPECT_EQ(port.Record().outputQueueSize, 4096u);
    // A pseudo-terminal has no DTR line; the driver notes that and goes on.
    EXPECT_TRUE(reporter.HasDebugLineContaining("DTR not raised"));

    const termios t = SlaveAttributes();
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    port.CloseSerial();
    port.OpenSerial(1200, 8, Parity::None, StopBits::Two);
    ASSERT_TRUE(port.IsOpen());
    const termios two = SlaveAttributes();
    EXPECT_EQ(cfgetospeed(&two), B1200);
    EXPECT_NE(two.c_cflag & CSTOPB, 0u);
}

// Rates without a speed constant are set by number, the input rate in bits of its own; an open
// at a standard rate after one of them must not keep receiving at the old rate.
TEST_F(SerialPortOverPty, EveryOpenSetsBothRatesAlsoAfterARateSetByNumber) {
    for (const std::uint32_t rate : {7200u, 19200u, 14400u, 9600u, 1800u}) {
        SCOPED_TRACE(rate);
        port.OpenSerial(rate, 8, Parity::None, StopBits::One);
        ASSERT_TRUE(port.IsOpen());
        const KernelLine line = ReadKernelLine(pty.SlaveFd());
        EXPECT_EQ(line.outputRate, rate);
        EXPECT_EQ(line.inputRate, rate);
        EXPECT_TRUE(line.inputFollowsOutput);
    }
    EXPECT_TRUE(reporter.Messages().empty());
}

// Whatever an earlier user of the terminal left in the bits the line settings own is replaced.
// (A pseudo-terminal drops parity itself but keeps stick parity and the input rate.)
TEST_F(SerialPortOverPty, OpenReplacesStickParityAndAnInputRateLeftBehind) {
    const SerialSettings rows[] = {
        {19200, 8, Parity::Odd, StopBits::One},  {9600, 7, Parity::Even, StopBits::Two},
        {38400, 8, Parity::None, StopBits::One}, {7200, 8, Parity::Odd, StopBits::One},
        {14400, 8, Parity::Even, StopBits::One},
    };
    for (const SerialSettings& settings : rows) {
        SCOPED_TRACE(settings.baudRate);
        ASSERT_TRUE(LeaveStrayLineState(pty.SlaveFd(), 31250));
        port.OpenSerial(settings);
        ASSERT_TRUE(port.IsOpen());
        const KernelLine line = ReadKernelLine(pty.SlaveFd());
        EXPECT_EQ(line.outputRate, settings.baudRate);
        EXPECT_EQ(line.inputRate, settings.baudRate);
        EXPECT_TRUE(line.inputFollowsOutput);
        EXPECT_FALSE(line.stickParity);
    }
    EXPECT_TRUE(reporter.Messages().empty());
}

TEST_F(SerialPortOverPty, BurstArrivesWholeAndInOrder) {
    Open19200();
    const std::vector<std::uint8_t> burst = Sequence(250);
    pty.Send(burst);
    ASSERT_TRUE(WaitForCount(250));
    EXPECT_EQ(port.ReceivedBytes(), burst);
    EXPECT_EQ(port.ReceivedBytes(16), std::vector<std::uint8_t>(burst.begin(), burst.begin() + 16));
}

TEST_F(SerialPortOverPty, BytesAfterAResetLandAtIndexZero) {
    Open19200();
    pty.Send({'A', 'B', 'C'});
    ASSERT_TRUE(WaitForCount(3));
    port.ResetReceivedCount();
    EXPECT_EQ(port.ReceivedCount(), 0);
    pty.Send({'x', 'y'});
    ASSERT_TRUE(WaitForCount(2));
    EXPECT_EQ(port.ReceivedBytes(), (std::vector<std::uint8_t>{'x', 'y'}));
}

// A consumer blocked on the count wakes when the watch thread stores the answer; a close while
// it waits leaves it waiting out its time on the buffer it had.
TEST_F(SerialPortOverPty, WaitForCountWakesWhenTheAnswerLands) {
    Open19200();
    std::thread farSide([&] { pty.Send({'O', 'K'}); });
    EXPECT_TRUE(port.WaitForCount(2, kGenerousDeadline));
    farSide.join();
    EXPECT_EQ(port.ReceivedBytes(), (std::vector<std::uint8_t>{'O', 'K'}));

    port.ResetReceivedCount();
    std::thread closer([&] { port.CloseSerial(); });
    EXPECT_FALSE(port.WaitForCount(1, std::chrono::milliseconds(50)));
    closer.join();
    EXPECT_FALSE(port.WaitForCount(1, std::chrono::milliseconds(1)));
}

// A consumer waiting for more bytes wakes with the count once they land, and an end request
// frees it.
TEST_F(SerialPortOverPty, WaitForMoreThanFollowsTheBytesAndAnEndRequest) {
    Open19200();
    std::thread farSide([&] { pty.Send({'O', 'K'}); });
    EXPECT_EQ(port.WaitForMoreThan(1, std::nullopt, {}), 2);
    farSide.join();

    std::stop_source stop;
    std::thread stopper([&] { stop.request_stop(); });
    EXPECT_EQ(port.WaitForMoreThan(2, std::nullopt, stop.get_token()), 2);
    stopper.join();
}

// Bytes that reached the port while it was closed are purged by the open.
// (Raw beforehand, so that the queue counts bytes without a line end.)
TEST_F(SerialPortOverPty, OpenDropsWhatArrivedBefore) {
    MakeRaw(pty.SlaveFd());
    pty.Send(Sequence(10));
    ASSERT_TRUE(WaitUntil([&] {
        int queued = 0;
        return ioctl(pty.SlaveFd(), FIONREAD, &queued) == 0 && queued == 10;
    }));
    Open19200();
    EXPECT_EQ(port.ReceivedCount(), 0);
    pty.Send(Sequence(5));
    ASSERT_TRUE(WaitForCount(5));
    ASSERT_TRUE(pty.WaitUntilTaken(kGenerousDeadline));
    EXPECT_EQ(port.ReceivedBytes(), Sequence(5));
}

TEST_F(SerialPortOverPty, ReopenStartsWithAnEmptyBuffer) {
    Open19200();
    pty.Send({1, 2, 3, 4, 5});
    ASSERT_TRUE(WaitForCount(5));
    port.CloseSerial();
    EXPECT_FALSE(port.HasReceiveBuffer());
    Open19200();
    EXPECT_TRUE(port.HasReceiveBuffer());
    EXPECT_EQ(port.ReceivedCount(), 0);
    pty.Send({9});
    ASSERT_TRUE(WaitForCount(1));
    EXPECT_EQ(port.ReceivedBytes(), std::vector<std::uint8_t>{9});
}

TEST_F(SerialPortOverPty, StreamPastTheBufferKeepsTheFirst4096Bytes) {
    Open19200();
    const std::vector<std::uint8_t> stream = Sequence(5000);
    pty.Send(stream);
    ASSERT_TRUE(WaitForCount(4096));
    // Once the terminal's input queue is empty the driver has read all that reached it; any
    // rest of the stream that the kernel still moves must be dropped as well.
    ASSERT_TRUE(pty.WaitUntilTaken(kGenerousDeadline));
    EXPECT_EQ(port.ReceivedCount(), 4096);
    EXPECT_EQ(port.ReceivedBytes(),
              std::vector<std::uint8_t>(stream.begin(), stream.begin() + 4096));
}

// A hang-up loses the port: the user is told once, with the system's reason, the listener
// hears of it, and nothing more is sent or flushed, so no write error follows. A reopen of
// the same device, back again, works as before.
TEST_F(SerialPortOverPty, FarSideHangingUpLosesThePortUntilItIsOpenedAgain) {
    int heard = 0;
    port.SetLostListener([&heard] { ++heard; });
    Open19200();
    ASSERT_TRUE(port.WatchThreadRunning());
    const std::vector<std::uint8_t> stream = Sequence(100);
    pty.Send(stream);
    pty.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return !port.WatchThreadRunning(); }));
    EXPECT_TRUE(reporter.HasDebugLineContaining("hung up"));
    const std::vector<std::uint8_t> received = port.ReceivedBytes();
    EXPECT_LE(received.size(), stream.size());
    EXPECT_TRUE(std::equal(received.begin(), received.end(), stream.begin()));

    EXPECT_TRUE(port.Lost());
    EXPECT_EQ(heard, 1);
    const std::vector<std::uint8_t> frame = Sequence(116);
    EXPECT_FALSE(port.SendBytes(frame.data(), frame.size()));
    port.FlushPort();
    EXPECT_EQ(reporter.Messages(),
              (std::vector<Message>{{"COM1 連接埠已中斷\nhung up or removed", Icon::Error}}));

    port.CloseSerial();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.HasReceiveBuffer());
    EXPECT_FALSE(port.Lost());

    PseudoTerminal back;
    setenv("ZR5_COM1", back.SlavePath().c_str(), 1);
    Open19200();
    EXPECT_FALSE(port.Lost());
    EXPECT_TRUE(port.SendBytes(frame.data(), frame.size()));
    EXPECT_EQ(back.Receive(frame.size(), kGenerousDeadline), frame);
    port.CloseSerial();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(reporter.Messages().size(), 1u);
    port.SetLostListener({});
}

TEST_F(SerialPortOverPty, SentBytesArriveAtTheFarSide) {
    Open19200();
    const std::vector<std::uint8_t> frame = Sequence(116);
    EXPECT_TRUE(port.SendBytes(frame.data(), frame.size()));
    port.FlushPort();
    EXPECT_EQ(pty.Receive(frame.size(), kGenerousDeadline), frame);
    EXPECT_TRUE(reporter.Messages().empty());

    port.CloseSerial();
    EXPECT_FALSE(port.SendBytes(frame.data(), frame.size()));
}

// The far side reads nothing, so the terminal's queue fills and a long write runs into its
// time-out of one millisecond per byte at 19200 baud.
TEST_F(SerialPortOverPty, WriteThatCannotFinishEndsAtItsTimeOut) {
    Open19200();
    fcntl(pty.SlaveFd(), F_SETFL, fcntl(pty.SlaveFd(), F_GETFL) | O_NONBLOCK);
    const std::vector<std::uint8_t> filler(4096, 0x55);
    while (write(pty.SlaveFd(), filler.data(), filler.size()) > 0) {
    }
    // The far side's own queue takes at most 4096 more bytes, so these cannot all leave.
    const std::vector<std::uint8_t> frame(8192, 0xAA);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(port.SendBytes(frame.data(), frame.size()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(8192));
    EXPECT_TRUE(reporter.HasDebugLineContaining("\nProbable Write Timeout: Total of "));
    EXPECT_FALSE(reporter.HasDebugLineContaining("8192 bytes written"));
}

// What the port gives back at close is the line as it was found, whatever the opens set. (A
// pseudo-terminal keeps neither 7 data bits nor parity, so those cannot be set here.)
TEST_F(SerialPortOverPty, CloseGivesTheLineBackAsItWasFound) {
    termios found = SlaveAttributes();
    cfsetospeed(&found, B2400);
    cfsetispeed(&found, B2400);
    found.c_cflag |= CSTOPB | PARODD;
    found.c_lflag |= ECHO | ICANON | ISIG;
    found.c_iflag |= ICRNL | IXON;
    found.c_oflag |= OPOST | ONLCR;
    found.c_cc[VMIN] = 4;
    found.c_cc[VTIME] = 7;
    ASSERT_EQ(tcsetattr(pty.SlaveFd(), TCSANOW, &found), 0);
    const termios before = SlaveAttributes();

    // 7200 is set by number, in the kernel's own record, and must come back all the same.
    for (const std::uint32_t rate : {19200u, 7200u}) {
        SCOPED_TRACE(rate);
        port.OpenSerial(rate, 7, Parity::Even, StopBits::One);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(SlaveAttributes().c_lflag & (ECHO | ICANON), 0u);
        port.CloseSerial();
        const termios after = SlaveAttributes();
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_TRUE(
            std::equal(std::begin(after.c_cc), std::end(after.c_cc), std::begin(before.c_cc)));
        EXPECT_EQ(cfgetospeed(&after), B2400);
        EXPECT_EQ(ReadKernelLine(pty.SlaveFd()).inputRate, 2400u);
    }

    // A rate that only the kernel's record can hold, and stick parity, come back too.
    ASSERT_TRUE(LeaveStrayLineState(pty.SlaveFd(), 31250));
    Open19200();
    ASSERT_EQ(ReadKernelLine(pty.SlaveFd()).outputRate, 19200u);
    port.CloseSerial();
    const KernelLine line = ReadKernelLine(pty.SlaveFd());
    EXPECT_EQ(line.outputRate, 31250u);
    EXPECT_EQ(line.inputRate, 31250u);
    EXPECT_TRUE(line.stickParity);
    EXPECT_TRUE(reporter.Messages().empty());
}

// Opens the device at `path` at 19200 8N1.
void OpenPath(SerialPort& port, const std::string& path) {
    port.SelectDevice(path);
    port.OpenSerial(19200, 8, Parity::None, StopBits::One);
}

// The driver's refusal of a port that someone holds, as the user sees it.
void ExpectRefusedAsBusy(const std::string& path) {
    RecordingReporter reporter;
    SerialPort port(reporter);
    OpenPath(port, path);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenFailureReason(), "Device or resource busy");
    EXPECT_EQ(reporter.Messages(),
              (std::vector<Message>{{"Can't open " + path + "!", Icon::Error},
                                    {"無法開啟 COM 連接埠", Icon::Information}}));
}

// Another process that holds the port through the driver, as another user when given one: it
// opens the port, tells whether it could, and holds it until it is told to close it or killed.
class PortHolder {
public:
    PortHolder(const std::string& path, const passwd* user) {
        int opened[2];
        int release[2];
        if (pipe(opened) != 0 || pipe(release) != 0) {
            std::abort();
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(opened[0]);
            close(release[1]);
            if (user != nullptr && (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 ||
                                    setuid(user->pw_uid) != 0)) {
                _exit(126);
            }
            Hold(path, opened[1], release[0]);
        }
        close(opened[1]);
        close(release[0]);
        release_ = release[1];
        char answer = 0;
        while (read(opened[0], &answer, 1) < 0 && errno == EINTR) {
        }
        close(opened[0]);
        opened_ = answer == 'y';
    }
    ~PortHolder() {
        if (release_ >= 0) {
            Kill();
        }
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    bool Opened() const { return opened_; }
    // Closes the port the usual way and ends; its exit code.
    int Release() {
        close(release_);
        release_ = -1;
        return Reap();
    }
    // Dies where it stands, without closing anything itself.
    void Kill() {
        kill(pid_, SIGKILL);
        close(release_);
        release_ = -1;
        Reap();
    }

private:
    [[noreturn]] static void Hold(const std::string& path, int opened, int release) {
        RecordingReporter reporter;
        SerialPort port(reporter);
        OpenPath(port, path);
        const char answer = port.IsOpen() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = write(opened, &answer, 1);
        char byte = 0;
        while (read(release, &byte, 1) < 0 && errno == EINTR) {
        }
        port.CloseSerial();
        _exit(0);
    }

    int Reap() const {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int release_ = -1;
    bool opened_ = false;
};

TEST_F(SerialPortOverPty, HeldPortIsBusyForASecondOpenUntilItIsClosed) {
    Open19200();
    ASSERT_TRUE(port.IsOpen());
    ExpectRefusedAsBusy(pty.SlavePath());

    port.CloseSerial();
    OpenPath(port, pty.SlavePath());
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortOverPty, PortHeldByAnotherProcessIsBusyUntilItCloses) {
    PortHolder holder(pty.SlavePath(), nullptr);
    ASSERT_TRUE(holder.Opened());
    ExpectRefusedAsBusy(pty.SlavePath());

    EXPECT_EQ(holder.Release(), 0);
    OpenPath(port, pty.SlavePath());
    EXPECT_TRUE(port.IsOpen());
}

// Root passes the exclusive open; only the lock keeps it out, and the kernel lifts the lock
// however its holder ends.
TEST_F(SerialPortOverPty, PortHeldByAnotherUserIsBusyForRootUntilTheHolderDies) {
    const passwd* nobody = getpwnam("nobody");
    if (getuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root, to run the holder as the user nobody and to pass the "
                        "exclusive open that a dead holder leaves behind";
    }
    ASSERT_EQ(chmod(pty.SlavePath().c_str(), 0666), 0);
    PortHolder holder(pty.SlavePath(), nobody);
    ASSERT_TRUE(holder.Opened());
    ExpectRefusedAsBusy(pty.SlavePath());

    holder.Kill();
    OpenPath(port, pty.SlavePath());
    EXPECT_TRUE(port.IsOpen());
}

// Opens COMn at 19200 8N1 with its device at `path`.
void OpenWithDevice(SerialPort& port, int portNumber, const std::filesystem::path& path) {
    const std::string variable = "ZR5_COM" + std::to_string(portNumber);
    setenv(variable.c_str(), path.c_str(), 1);
    ASSERT_TRUE(port.SelectPort(portNumber));
    port.OpenSerial(19200, 8, Parity::None, StopBits::One);
    unsetenv(variable.c_str());
}

TEST(SerialPort, MissingPortShowsBothMessagesAndKeepsOnlyTheBuffer) {
    RecordingReporter reporter;
    SerialPort port(reporter);
    OpenWithDevice(port, 5, std::filesystem::temp_directory_path() / "zr5-no-such-dir" / "tty");

    EXPECT_EQ(reporter.Messages(),
              (std::vector<Message>{{"Can't open COM5!", Icon::Error},
                                    {"無法開啟 COM 連接埠", Icon::Information}}));
    EXPECT_TRUE(reporter.HasDebugLineContaining("No such file or directory"));
    EXPECT_EQ(port.OpenFailureReason(), "No such file or directory");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.HasReceiveBuffer());
    EXPECT_EQ(port.ReceivedCount(), 0);

    port.CloseSerial();
    EXPECT_FALSE(port.HasReceiveBuffer());
    port.CloseSerial();
    EXPECT_FALSE(port.HasReceiveBuffer());
    EXPECT_EQ(reporter.Messages().size(), 2u);
}

TEST(SerialPort, DeviceThatIsNoTerminalRejectsTheLineSettings) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zr5-not-a-tty";
    std::ofstream(file) << "plain file";
    RecordingReporter reporter;
    SerialPort port(reporter);
    OpenWithDevice(port, 2, file);
    std::filesystem::remove(file);

    EXPECT_EQ(reporter.Messages(),
              (std::vector<Message>{{"無法開啟 COM 連接埠", Icon::Information}}));
    EXPECT_TRUE(reporter.HasDebugLineContaining("Line settings rejected"));
    EXPECT_EQ(port.OpenFailureReason(), "the line settings were refused");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.HasReceiveBuffer());
}

// A device given by its path opens in place of COMn and is named by that path; clearing it
// goes back to the number's device.
TEST_F(SerialPortOverPty, DeviceGivenByPathOpensAndNamesItself) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "zr5-no-such-dir" / "ttyUSB7").string();
    port.SelectDevice(missing);
    Open19200();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(reporter.Messages().front(), (Message{"Can't open " + missing + "!", Icon::Error}));
    EXPECT_EQ(port.OpenFailureReason(), "No such file or directory");

    port.SelectDevice(pty.SlavePath());
    port.SelectPort(4);
    Open19200();
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.OpenFailureReason(), "");
    EXPECT_EQ(port.PortLabel(), pty.SlavePath());
    const std::uint8_t bytes[] = {0x05, 0x31};
    ASSERT_TRUE(port.SendBytes(bytes, sizeof bytes));
    port.FlushPort();
    EXPECT_EQ(pty.Receive(2, kGenerousDeadline), (std::vector<std::uint8_t>{0x05, 0x31}));

    port.SelectDevice("");
    port.SelectPort(1);
    Open19200();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PortLabel(), "COM1");
}

TEST(SerialPort, SelectsOnlyPortsOneToEight) {
    RecordingReporter reporter;
    SerialPort port(reporter);
    EXPECT_EQ(port.SelectedPort(), 1);
    EXPECT_FALSE(port.SelectPort(0));
    EXPECT_FALSE(port.SelectPort(9));
    EXPECT_EQ(port.SelectedPort(), 1);
    EXPECT_TRUE(port.SelectPort(8));
    EXPECT_EQ(port.SelectedPort(), 8);
    port.CloseSerial();
    EXPECT_TRUE(reporter.Messages().empty());
}

}  // namespace
}  // namespace zr5
