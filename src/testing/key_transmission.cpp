#include "testing/key_transmission.h"

namespace zr5 {

void TestTransmission::Press(const std::optional<SerialSettings>& settings, SendMode mode) {
    line_.CloseLine();
    if (!settings) {
        return;
    }
    line_.OpenLine(*settings);
    switch (mode.kind) {
        case SendMode::Kind::Repeat:
            screen_.StartRepeat(mode.intervalMs);
            return;
        case SendMode::Kind::Nothing:
            return;
        case SendMode::Kind::OneShot:
            if (screen_.ReadValueStep().chosen) {
                AdjustReadValue();
            } else {
                SendTestCommand();
            }
            return;
    }
}

void TestTransmission::Tick() {
    if (!screen_.ReadValueStep().chosen) {
        SendTestCommand();
        return;
    }
    if (AdjustReadValue()) {
        screen_.StopRepeat();
    }
}

// The editor's own line settings come back even when the press sent nothing or left the
// port closed.
void TestTransmission::Release() {
    if (ReleaseFrameFlag) {
        Send(kReleaseFrame);
        clock_->Sleep(kAfterFrameMs);
    }
    screen_.StopRepeat();
    screen_.ClearResult();
    line_.CloseLine();
    line_.OpenLine(kEditorPortSettings);
}

// The answer shown is everything received since the press reopened the port, so on repeat
// ticks the answers line up one after the other.
void TestTransmission::SendTestCommand() {
    ReleaseFrameFlag = false;
    const std::optional<std::vector<std::uint8_t>> command = screen_.Command();
    if (!command) {
        return;
    }
    screen_.ClearResult();
    if (command->empty()) {
        return;
    }
    if (const std::optional<TestFrame> press = PressFrameFor(*command, screen_.AsciiMode())) {
        Send(*press);
        clock_->Sleep(kAfterFrameMs);
        ReleaseFrameFlag = true;
    } else {
        Send(*command);
    }
    clock_->Sleep(answerMs_);
    screen_.ShowAnswer(link_.ReceivedBytes());
    link_.FlushPort();
}

// An answer too short to hold a value and a write command (none at all included) shows and
// writes nothing and is not the limit: a repeating press keeps asking, once a tick, as a
// plain repeating send keeps sending to silent equipment.
bool TestTransmission::AdjustReadValue() {
    ReleaseFrameFlag = false;
    const std::optional<std::vector<std::uint8_t>> command = screen_.Command();
    if (!command) {
        return false;
    }
    screen_.ClearResult();
    if (command->empty()) {
        return false;
    }
    const TestTransmissionScreen::ValueStepChoice choice = screen_.ReadValueStep();
    Send(*command);
    link_.ResetReceivedCount();
    clock_->Sleep(kValueAnswerMs);
    const std::vector<std::uint8_t> answer = link_.ReceivedBytes();
    link_.FlushPort();
    const std::optional<ValueStep> stepped = StepReadValue(answer, choice.add, choice.step);
    if (!stepped) {
        return false;
    }
    screen_.ShowValue(stepped->value);
    clock_->Sleep(kBeforeWriteMs);
    Send(stepped->writeCommand);
    return stepped->limitReached;
}

// What the driver says of a send changes nothing here: a port that would not open has told
// the user so already.
void TestTransmission::Send(std::span<const std::uint8_t> bytes) {
    screen_.Sent(bytes);
    link_.SendBytes(bytes);
}

}  // namespace zr5
