#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/line_settings.h"
#include "platform/clock.h"
#include "serial/link.h"
#include "testing/transmission_command.h"

namespace zr5 {

// Where a test transmission is driven from and shows what came of it: the main window's boxes,
// Timer1 and result box, or the command line's stored key and terminal.
class TestTransmissionScreen {
public:
    virtual ~TestTransmissionScreen() = default;

    // The command as it stands at this moment; nothing when no key is selected, and empty when
    // there is nothing to send.
    virtual std::optional<std::vector<std::uint8_t>> Command() const = 0;
    virtual int AsciiMode() const = 0;
    // Whether the press steps the equipment's value ("加" or "減") instead of a plain send,
    // which way and by how much.
    struct ValueStepChoice {
        bool chosen = false;
        bool add = false;
        int step = 0;
    };
    virtual ValueStepChoice ReadValueStep() const = 0;

    virtual void StartRepeat(int intervalMs) = 0;
    virtual void StopRepeat() = 0;

    virtual void ClearResult() = 0;
    // Everything received since the press reopened the port.
    virtual void ShowAnswer(std::span<const std::uint8_t> received) = 0;
    virtual void ShowValue(int value) = 0;
    // Each piece of bytes as it goes out; the window shows none of them.
    virtual void Sent(std::span<const std::uint8_t> bytes) { static_cast<void>(bytes); }
};

// The order of the test transmission's sends, pauses and port switches: the press reopens the
// port at the test settings and sends once or starts the repeat, each repeat sends once, and
// the release sends the release frame when one is owed and gives the port back at the editor's
// own settings. Everything runs on the caller's thread; the pauses block it.
class TestTransmission {
public:
    // The pauses the equipment is given, in milliseconds.
    static constexpr int kAfterFrameMs = 30;
    static constexpr int kAnswerMs = 100;
    static constexpr int kValueAnswerMs = 50;
    static constexpr int kBeforeWriteMs = 10;

    // `link`, `line`, `screen` and `clock` must outlive the transmission; `line` switches the
    // settings of the port `link` works.
    TestTransmission(Link& link, LineSwitch& line, TestTransmissionScreen& screen, Clock& clock)
        : link_(link), line_(line), screen_(screen), clock_(&clock) {}

    void UseClock(Clock& clock) { clock_ = &clock; }
    // How long a plain send waits for the answer before showing it; equipment slower than the
    // window's 100 ms is still heard from the command line.
    void SetAnswerWait(int ms) { answerMs_ = ms; }

    // Without settings (a baud list without a valid selection) the port stays closed and
    // nothing is sent.
    void Press(const std::optional<SerialSettings>& settings, SendMode mode);
    // One repeat.
    void Tick();
    void Release();

    void SendTestCommand();
    // True when the stepped value had to be clamped: the limit is reached.
    bool AdjustReadValue();

    // Set once a press frame went out, so that the next release sends the release frame;
    // every send clears it first, the release does not.
    bool ReleaseFrameFlag = false;

private:
    void Send(std::span<const std::uint8_t> bytes);

    int answerMs_ = kAnswerMs;

    Link& link_;
    LineSwitch& line_;
    TestTransmissionScreen& screen_;
    Clock* clock_;
};

}  // namespace zr5
