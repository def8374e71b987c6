// The receive thread over the real driver, with a pseudo-terminal's far side playing the panel
// and a window without Qt: a thread of its own that runs the calls handed to it.
#include "testing/receive_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

#include "editor/key_fields.h"
#include "pseudo_terminal.h"
#include "recording_reporter.h"
#include "serial/serial_link.h"
#include "simulated_uart.h"
#include "testing/monitor_port.h"
#include "testing/pending_call.h"
#include "wait_until.h"

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::chrono::seconds kPatience{20};

// The window's thread: runs the calls handed to it in order, unless held.
class WindowThread {
public:
    WindowThread() : thread_([this] { Run(); }) {}
    ~WindowThread() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    void Post(std::function<void()> call) {
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
            ++posted_;
        }
        changed_.notify_all();
    }
    void Hold(bool held) {
        {
            const std::lock_guard lock(mutex_);
            held_ = held;
        }
        changed_.notify_all();
    }
    bool WaitForPosted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return posted_ >= count; });
    }
    bool WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return calls_.empty() && !running_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return ending_ || (!held_ && !calls_.empty()); });
            if (ending_) {
                return;
            }
            std::function<void()> call = std::move(calls_.front());
            calls_.pop_front();
            running_ = true;
            lock.unlock();
            call();
            lock.lock();
            running_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> calls_;
    int posted_ = 0;
    bool held_ = false;
    bool running_ = false;
    bool ending_ = false;
    std::thread thread_;
};

// The monitor's window as the thread sees it; keeps everything it was shown.
class RecordingScreen final : public MonitorScreen {
public:
    explicit RecordingScreen(const KeyTable& table) : table_(table) {}

    void Synchronize(const std::function<void()>& method, std::stop_token stop) override {
        auto call = std::make_shared<PendingCall>(method);
        window.Post([call] { call->Run(); });
        call->Wait(std::move(stop));
    }
    const KeyTable& Table() const { return table_; }
    void Show(const MonitorShown& shown) override { Record(shown); }
    void Evaluated(std::span<const std::uint8_t> burst, const BurstOutcome& outcome) override {
        {
            const std::lock_guard lock(mutex_);
            evaluated_.emplace_back(burst.begin(), burst.end());
        }
        Record(outcome.shown);
    }

    std::vector<MonitorShown> History() const {
        const std::lock_guard lock(mutex_);
        return history_;
    }
    std::vector<Bytes> EvaluatedBursts() const {
        const std::lock_guard lock(mutex_);
        return evaluated_;
    }
    bool WaitForKey(const std::string& key) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] {
            return std::any_of(history_.begin(), history_.end(),
                               [&](const MonitorShown& shown) { return shown.key == key; });
        });
    }
    bool WaitForAnyShow() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return !history_.empty(); });
    }

    // Runs on the window's thread after each Show.
    std::function<void(const MonitorShown&)> onShow;

private:
    void Record(const MonitorShown& shown) {
        {
            const std::lock_guard lock(mutex_);
            history_.push_back(shown);
        }
        changed_.notify_all();
        if (onShow) {
            onShow(shown);
        }
    }

    const KeyTable& table_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<MonitorShown> history_;
    std::vector<Bytes> evaluated_;

public:
    // Last, so that it ends before what its calls touch.
    WindowThread window;
};

// Keys 3 and 6 have commands; key 3 answers 02 4F 4B.
KeyTable MonitorTable() {
    KeyTable table;
    ResetAtStartUp(table);
    const Bytes key3{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
    std::copy(key3.begin(), key3.end(), table[3].begin() + offset::kData);
    const Bytes answer{0x02, 0x4F, 0x4B};
    std::copy(answer.begin(), answer.end(), table[3].begin() + kAnswerFirst);
    const Bytes key6{0x02, 0x66, 0x0D};
    std::copy(key6.begin(), key6.end(), table[6].begin() + offset::kData);
    return table;
}

// A link with a clock of its own: bytes arrive at the ticks of a script, and time moves only while
// the thread waits on the line, straight to the next arrival or to the end of the quiet time it
// waits for. Every return from a wait is a wake-up of the thread. Once the script is spent, a
// wait without a quiet time is the idle line, which only an end request ends.
class ScriptedLine final : public Link, public Clock {
public:
    struct Arrival {
        std::uint32_t at;
        Bytes bytes;
    };
    struct Sent {
        std::uint32_t at;
        Bytes bytes;
        bool operator==(const Sent&) const = default;
    };

    explicit ScriptedLine(std::deque<Arrival> script) : script_(std::move(script)) {}

    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        if (static_cast<int>(held_.size()) > seen) {
            return static_cast<int>(held_.size());
        }
        if (!script_.empty() && (!quiet || script_.front().at < now_ + quiet->count())) {
            now_ = std::max(now_, script_.front().at);
            held_.insert(held_.end(), script_.front().bytes.begin(), script_.front().bytes.end());
            script_.pop_front();
        } else if (quiet) {
            now_ += static_cast<std::uint32_t>(quiet->count());
        } else {
            idle_ = true;
            changed_.notify_all();
            changed_.wait(lock, stop, [] { return false; });
        }
        ++wakeUps_;
        return static_cast<int>(held_.size());
    }
    int ReceivedCount() const override {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(held_.size());
    }
    Bytes ReceivedBytes() const override {
        const std::lock_guard lock(mutex_);
        return held_;
    }
    void ResetReceivedCount() override {
        const std::lock_guard lock(mutex_);
        held_.clear();
    }
    Bytes TakeReceivedBytes(std::size_t maximum) override {
        const std::lock_guard lock(mutex_);
        const auto end = held_.begin() + std::min(maximum, held_.size());
        Bytes taken(held_.begin(), end);
        held_.erase(held_.begin(), end);
        return taken;
    }
    bool SendBytes(std::span<const std::uint8_t> bytes) override {
        const std::lock_guard lock(mutex_);
        sent_.push_back({now_, Bytes(bytes.begin(), bytes.end())});
        return true;
    }
    void FlushPort() override {}

    void Sleep(int milliseconds) override {
        const std::lock_guard lock(mutex_);
        now_ += static_cast<std::uint32_t>(milliseconds);
    }
    std::uint32_t GetTickCount() override {
        const std::lock_guard lock(mutex_);
        return now_;
    }

    bool WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return idle_; });
    }
    int WakeUps() {
        const std::lock_guard lock(mutex_);
        return wakeUps_;
    }
    std::vector<Sent> SentBytes() {
        const std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Arrival> script_;
    Bytes held_;
    std::vector<Sent> sent_;
    std::uint32_t now_ = 0;
    int wakeUps_ = 0;
    bool idle_ = false;
};

// Runs the thread over the script until the line is idle, then ends it; false when it never
// went idle or did not end at once.
bool RunUntilIdle(ScriptedLine& line, RecordingScreen& screen) {
    LEARNING learning(line, screen, line, screen.Table(), kHexMode);
    learning.Start();
    const bool idle = line.WaitUntilIdle();
    learning.Terminate();
    auto ended = std::async(std::launch::async, [&] { learning.WaitFor(); });
    return idle && ended.wait_for(kPatience) == std::future_status::ready;
}

// A gap under 30 ms keeps a burst going and a longer one ends it; the burst is evaluated and
// answered 30 ms after its last byte. Between bursts, however long the line stays idle, the
// thread sleeps: one wake-up for the byte that starts a burst, one for each later arrival
// and one for the end of the quiet time; the last is the end request.
TEST(ReceiveThreadOnScriptedLine, BurstsEndAfterThirtyQuietMillisecondsAndIdleWakesNothing) {
    const KeyTable table = MonitorTable();
    RecordingScreen screen(table);
    ScriptedLine line(
        {{0, {0x05, 0x31, 0x32}}, {29, {0x33, 0x34, 0x35}}, {5000, {0x02, 0x66}}, {5031, {0x0D}}});
    ASSERT_TRUE(RunUntilIdle(line, screen));

    EXPECT_EQ(screen.EvaluatedBursts(),
              (std::vector<Bytes>{{0x05, 0x31, 0x32, 0x33, 0x34, 0x35}, {0x02, 0x66}, {0x0D}}));
    EXPECT_EQ(line.SentBytes(), (std::vector<ScriptedLine::Sent>{{59, {0x02, 0x4F, 0x4B}}}));
    EXPECT_EQ(line.WakeUps(), 3 + 2 + 2 + 1);
    // Past the follow-up window the burst is matched from data byte 0 again, with no "," line.
    EXPECT_EQ(screen.History().at(1),
              (MonitorShown{.key = "6", .received = "02 66 ", .answered = ""}));
}

// A burst that keeps growing is shown every 100 ms, then evaluated whole.
TEST(ReceiveThreadOnScriptedLine, GrowingBurstIsShownEveryHundredMilliseconds) {
    const KeyTable table = MonitorTable();
    RecordingScreen screen(table);
    std::deque<ScriptedLine::Arrival> script;
    for (std::uint32_t at = 0; at <= 200; at += 20) {
        script.push_back({at, {0x0D}});
    }
    ScriptedLine line(std::move(script));
    ASSERT_TRUE(RunUntilIdle(line, screen));

    std::vector<std::string> received;
    for (const MonitorShown& shown : screen.History()) {
        received.push_back(shown.received);
    }
    const std::string six = "0D 0D 0D 0D 0D 0D ";
    const std::string eleven = six + "0D 0D 0D 0D 0D ";
    EXPECT_EQ(received, (std::vector<std::string>{six, eleven, eleven}));
    EXPECT_EQ(screen.EvaluatedBursts(), (std::vector<Bytes>{Bytes(11, 0x0D)}));
    EXPECT_TRUE(line.SentBytes().empty());
}

class ReceiveThreadOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZR5_COM1", pty.SlavePath().c_str(), 1);
        port.OpenSerial(19200, 8, Parity::None, StopBits::One);
        ASSERT_TRUE(port.IsOpen());
    }
    void TearDown() override {
        port.CloseSerial();
        unsetenv("ZR5_COM1");
    }

    PseudoTerminal pty;
    RecordingReporter reporter;
    SerialPort port{reporter};
    KeyTable table = MonitorTable();
    SystemClock clock;
    RecordingScreen screen{table};
};

// Bytes that arrive while a burst is evaluated are the next burst; resetting the count after
// the evaluation would throw them away.
TEST_F(ReceiveThreadOverPty, BytesArrivingDuringAnEvaluationAreTheNextBurst) {
    bool sent = false;
    screen.onShow = [&](const MonitorShown& shown) {
        if (shown.key == "3" && !sent) {
            sent = true;
            const int before = port.ReceivedCount();
            pty.Send({0x02, 0x66, 0x0D});
            const bool arrived = port.WaitForCount(before + 3, kPatience);
            EXPECT_TRUE(arrived);
        }
    };
    SerialLink link{port};
    LEARNING learning(link, screen, clock, table, kHexMode);
    learning.Start();
    pty.Send({0x05, 0x31, 0x32, 0x33, 0x34, 0x35});
    EXPECT_EQ(pty.Receive(3, kPatience), (Bytes{0x02, 0x4F, 0x4B}));

    // During the follow-up window key 6 is compared from data byte 0 too (its option is empty).
    ASSERT_TRUE(screen.WaitForKey("6"));
    learning.Terminate();
    learning.WaitFor();
    const std::vector<MonitorShown> history = screen.History();
    EXPECT_EQ(history.back(), (MonitorShown{.key = "6",
                                            .received = "05 31 32 33 34 35 \n,\n02 66 0D ",
                                            .answered = "02 4F 4B "}));
}

// A window that is closing does not run the call the thread waits on; the thread gives the
// call up and ends, and the call never runs afterwards.
TEST_F(ReceiveThreadOverPty, EndsWhileWaitingOnTheWindowAndTheCallNeverRuns) {
    screen.window.Hold(true);
    SerialLink link{port};
    LEARNING learning(link, screen, clock, table, kHexMode);
    learning.Start();
    pty.Send({0x05, 0x31, 0x32, 0x33, 0x34, 0x35});
    ASSERT_TRUE(screen.window.WaitForPosted(1));

    learning.Terminate();
    // Were the thread to wait for the call regardless, only letting the window run it would
    // end the thread; the test then fails instead of hanging.
    auto ended = std::async(std::launch::async, [&] { learning.WaitFor(); });
    const bool endedWhileTheWindowWasHeld = ended.wait_for(kPatience) == std::future_status::ready;
    screen.window.Hold(false);
    ended.wait();
    EXPECT_TRUE(endedWhileTheWindowWasHeld);
    ASSERT_TRUE(screen.window.WaitUntilIdle());
    EXPECT_TRUE(screen.History().empty());
    EXPECT_EQ(port.ReceivedCount(), 6);
}

// The far side keeps sending while the thread is ended; whatever it was doing, it ends.
TEST_F(ReceiveThreadOverPty, EndsWhileBytesArrive) {
    std::jthread farSide([&](std::stop_token sending) {
        while (!sending.stop_requested()) {
            pty.Send({0x02, 0x66, 0x0D});
            // The panel's pace, not a wait for anything.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    {
        SerialLink link{port};
        LEARNING learning(link, screen, clock, table, kHexMode);
        learning.Start();
        ASSERT_TRUE(screen.WaitForAnyShow());
    }
    farSide.request_stop();
    farSide.join();
    EXPECT_TRUE(screen.window.WaitUntilIdle());
}

// The monitor on a simulated UART at its rate, eight data bits, no parity and one stop bit, the
// panel on the far side at `panel`.
class MonitorOnUart {
public:
    MonitorOnUart(std::uint32_t monitorRate, const SerialSettings& panel) : far(panel) {
        port.OpenSerial(kEditorPortSettings);
        OpenMonitorPort(port, monitorRate);
    }

    // Lets the thread evaluate one burst from the panel, then closes the monitor at once.
    void MonitorOneBurst(const Bytes& burst) {
        {
            SerialLink link{port};
            LEARNING learning(link, screen, clock, table, kHexMode);
            learning.Start();
            far.Send(burst);
            ASSERT_TRUE(screen.WaitForAnyShow());
            ASSERT_TRUE(WaitUntil([&] { return !screen.History().back().answered.empty(); }));
            ASSERT_TRUE(screen.window.WaitUntilIdle());
        }
        RestorePortAfterMonitor(port);
    }

    simulated::FarSide far;
    RecordingReporter reporter;
    SerialPort port{reporter, far.Opener()};
    KeyTable table = MonitorTable();
    SystemClock clock;
    RecordingScreen screen{table};
};

class MonitorRates : public ::testing::TestWithParam<std::uint32_t> {};
INSTANTIATE_TEST_SUITE_P(OnSimulatedUart, MonitorRates, ::testing::Values(1200u, 4800u, 19200u));

// Key 3's command is answered, and the answer is on the line whole, at the monitor's settings,
// before the monitor's close takes the port back to 19200.
TEST_P(MonitorRates, AnswerArrivesWholeAtTheMonitorsSettings) {
    const SerialSettings monitor{GetParam(), 8, Parity::None, StopBits::One};
    MonitorOnUart ends(GetParam(), monitor);
    ends.MonitorOneBurst({0x05, 0x31, 0x32, 0x33, 0x34, 0x35});

    EXPECT_EQ(ends.screen.History().back().key, "3");
    EXPECT_EQ(ends.far.ReadBytes(), (Bytes{0x02, 0x4F, 0x4B}));
    for (const simulated::LineCharacter& character : ends.far.Received()) {
        EXPECT_EQ(character.framing, monitor);
    }
    EXPECT_EQ(ends.port.Record().baudRate, 19200u);
}

// A panel at another rate is read as framing errors: no key, and nothing is answered.
TEST(MonitorOnSimulatedUart, CommandAtAnotherRateIsNoKey) {
    MonitorOnUart ends(4800, {9600, 8, Parity::None, StopBits::One});
    ends.MonitorOneBurst({0x05, 0x31, 0x32, 0x33, 0x34, 0x35});

    EXPECT_EQ(ends.screen.History().back().key, "");
    EXPECT_EQ(ends.screen.History().back().answered, UnknownBurstText());
    EXPECT_TRUE(ends.far.Received().empty());
}

}  // namespace
}  // namespace zr5
