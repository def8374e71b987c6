#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

// The response monitor's receive thread: it watches the received count, shows a burst while it
// grows, and once the count has stood still for a pass has the window evaluate it and answer
// it. It polls: 100 ms between looks while bytes keep coming, 30 ms and a flush per idle pass.
class LEARNING {
public:
    // Created suspended; `clock` gives the tick count the follow-up window is timed on.
    LEARNING(SerialPort& port, MonitorScreen& screen, Clock& clock);
    // Ends the thread and waits for it: no thread outlives its owner.
    ~LEARNING();
    LEARNING(const LEARNING&) = delete;
    LEARNING& operator=(const LEARNING&) = delete;

    void Start();
    // Asks the thread to end at its next check, and gives up a call it is waiting on.
    void Terminate();
    // Waits until the thread has ended.
    void WaitFor();

    static constexpr std::chrono::milliseconds kGrowthWait{100};
    static constexpr std::chrono::milliseconds kSettleWait{30};

private:
    void Execute(std::stop_token stop);
    // On the window's thread.
    void ShowProgress();
    void EvaluateBurst();

    SerialPort& port_;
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
