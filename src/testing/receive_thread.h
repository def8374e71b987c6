#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <thread>

#include "model/key_table.h"
#include "platform/clock.h"
#include "serial/link.h"
#include "testing/burst_match.h"
#include "testing/monitor_state.h"

namespace zr5 {

// The window of the response monitor, as its receive thread sees it.
class MonitorScreen {
public:
    virtual ~MonitorScreen() = default;
    // Runs `method` on the window's thread and returns once it has run. When `stop` is
    // requested before it started, returns at once instead, and the method never runs.
    virtual void Synchronize(const std::function<void()>& method, std::stop_token stop) = 0;

    // The rest only from within a synchronized method, on the window's thread.
    // What the boxes show while a burst is still growing.
    virtual void Show(const MonitorShown& shown) = 0;
    // Once a burst was evaluated and its answer, if it has one, went out: the boxes show
    // `outcome.shown`, and a screen that keeps a log writes its line.
    virtual void Evaluated(std::span<const std::uint8_t> burst, const BurstOutcome& outcome) = 0;
};

// The response monitor's receive thread: it sleeps until a byte arrives, shows the burst while
// it grows, and once 30 ms pass without a new byte has the window evaluate it and answer it.
// Waking on the bytes themselves rather than looking every 30 ms answers a command up to a pass
// sooner and leaves the processor alone while the line is idle.
class LEARNING {
public:
    // Created suspended; `clock` gives the tick count the follow-up window is timed on. Bursts
    // are compared with `table` and shown in display mode `asciiMode`; the table is read only
    // on the screen's thread.
    LEARNING(Link& link, MonitorScreen& screen, Clock& clock, const KeyTable& table, int asciiMode);
    // Ends the thread and waits for it: no thread outlives its owner.
    ~LEARNING();
    LEARNING(const LEARNING&) = delete;
    LEARNING& operator=(const LEARNING&) = delete;

    void Start();
    // Asks the thread to end at its next check, and gives up a call it is waiting on.
    void Terminate();
    // Waits until the thread has ended.
    void WaitFor();
    // "清除", on the screen's thread.
    void Clear() { state_.Clear(); }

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
    void EvaluateBurst(std::uint32_t now);

    Link& link_;
    MonitorScreen& screen_;
    Clock& clock_;
    std::jthread thread_;

    const KeyTable& table_;
    const int asciiMode_;
    // The received count at the last look; -1 right after a burst was evaluated.
    int LastCount = 0;
    // Touched only on the screen's thread: from synchronized methods and Clear.
    MonitorState state_;
};

}  // namespace zr5
