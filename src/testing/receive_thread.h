#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

#include "model/key_table.h"
#include "platform/clock.h"
#include "serial/serial_port.h"
#include "testing/burst_match.h"

namespace zr5 {

// The window of the response monitor, as its receive thread sees it.
class MonitorScreen {
public:
    virtual ~MonitorScreen() = default;
    // Runs `method` on the window's thread and returns once it has run. When `stop` is
    // requested before it started, returns at once instead, and the method never runs.
    virtual void Synchronize(const std::function<void()>& method, std::stop_token stop) = 0;

    // The rest only from within a synchronized method, on the window's thread.
    virtual const KeyTable& Table() const = 0;
    virtual int AsciiMode() const = 0;
    virtual MonitorShown Shown() const = 0;
    virtual void Show(const MonitorShown& shown) = 0;
    // Once a burst was evaluated and its answer, if it has one, went out. The window has shown
    // all it shows by then; a screen that keeps a log writes its line here.
    virtual void Evaluated(std::span<const std::uint8_t> burst, const BurstOutcome& outcome) {
        static_cast<void>(burst);
        static_cast<void>(outcome);
    }
};

// The port as the receive thread uses it.
class MonitorLine {
public:
    virtual ~MonitorLine() = default;
    // As SerialPort::WaitForMoreThan.
    virtual int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                                std::stop_token stop) = 0;
    virtual std::vector<std::uint8_t> ReceivedBytes(std::size_t maximum) = 0;
    virtual std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) = 0;
    virtual void SendBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual void FlushPort() = 0;
};

// The response monitor's receive thread: it sleeps until a byte arrives, shows the burst while
// it grows, and once 30 ms pass without a new byte has the window evaluate it and answer it.
// Waking on the bytes themselves rather than looking every 30 ms answers a command up to a pass
// sooner and leaves the processor alone while the line is idle.
class LEARNING {
public:
    // Created suspended; `clock` gives the tick count the follow-up window is timed on.
    LEARNING(SerialPort& port, MonitorScreen& screen, Clock& clock);
    LEARNING(MonitorLine& line, MonitorScreen& screen, Clock& clock);
    // Ends the thread and waits for it: no thread outlives its owner.
    ~LEARNING();
    LEARNING(const LEARNING&) = delete;
    LEARNING& operator=(const LEARNING&) = delete;

    void Start();
    // Asks the thread to end at its next check, and gives up a call it is waiting on.
    void Terminate();
    // Waits until the thread has ended.
    void WaitFor();

    // A growing burst is shown at most this often; it ends after kSettleWait without a byte.
    static constexpr std::chrono::milliseconds kGrowthWait{100};
    static constexpr std::chrono::milliseconds kSettleWait{30};

private:
    void Execute(std::stop_token stop);
    // Waits for the burst that starts with the `count` bytes held to end; false on an end
    // request.
    bool CollectBurst(int count, std::stop_token stop);
    // On the window's thread.
    void ShowProgress();
    void EvaluateBurst();

    std::unique_ptr<MonitorLine> portLine_;
    MonitorLine& port_;
    MonitorScreen& screen_;
    Clock& clock_;
    std::jthread thread_;

    // The received count at the last look; -1 right after a burst was evaluated.
    int LastCount = 0;
    // From an answer until the follow-up window closes. Written only by EvaluateBurst, which
    // the loop waits for, so the loop reads it between calls without a lock.
    bool AwaitingFollowUp = false;
    std::uint32_t AnsweredAt = 0;
};

}  // namespace zr5
