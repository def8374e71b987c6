#include "testing/test_transmission_controller.h"

#include <QEvent>
#include <algorithm>
#include <optional>
#include <string>

#include "serial/line_settings.h"
#include "testing/test_command.h"

namespace zr5 {
namespace {

// The pauses the equipment is given, in milliseconds.
constexpr int kAfterFrameMs = 30;
constexpr int kAnswerMs = 100;
constexpr int kValueAnswerMs = 50;
constexpr int kBeforeWriteMs = 10;

constexpr int kMaximumCommandBoxes = 48;

}  // namespace

TestTransmissionController::TestTransmissionController(const EditorState& state, MainWindowUi& ui,
                                                       SerialPort& port, QObject* parent)
    : QObject(parent), state_(state), ui_(ui), port_(port) {
    ui_.Button3->installEventFilter(this);
    ui_.Timer1->setTimerType(Qt::PreciseTimer);
    connect(ui_.Timer1, &QTimer::timeout, this, &TestTransmissionController::Timer1Timer);
}

// The button's own handling goes on, so it still looks pressed while held.
bool TestTransmissionController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Button3) {
        if (event->type() == QEvent::MouseButtonPress) {
            Button3MouseDown();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Button3MouseUp();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TestTransmissionController::Button3MouseDown() {
    port_.CloseSerial();
    const std::optional<SerialSettings> settings =
        TestLineSettings(ui_.ComboBox1->itemIndex(), ui_.ComboBox5->itemIndex(),
                         ui_.ComboBox6->itemIndex(), ui_.ComboBox7->itemIndex());
    if (!settings) {
        return;
    }
    port_.OpenSerial(*settings);
    const SendMode mode = SendModeForIndex(ui_.ComboBox3->itemIndex());
    switch (mode.kind) {
        case SendMode::Kind::Repeat:
            ui_.Timer1->setInterval(mode.intervalMs);
            ui_.Timer1->start();
            return;
        case SendMode::Kind::Nothing:
            return;
        case SendMode::Kind::OneShot:
            if (ValueStepChosen()) {
                AdjustReadValue();
            } else {
                SendTestCommand();
            }
            return;
    }
}

// The editor's own line settings come back even when the press sent nothing or left the
// port closed.
void TestTransmissionController::Button3MouseUp() {
    if (ReleaseFrameFlag) {
        Send(kReleaseFrame);
        clock_->Sleep(kAfterFrameMs);
    }
    ui_.Timer1->stop();
    ui_.Edit118->setText(QString());
    port_.CloseSerial();
    port_.OpenSerial(kEditorPortSettings);
}

void TestTransmissionController::Timer1Timer() {
    if (!ValueStepChosen()) {
        SendTestCommand();
        return;
    }
    if (AdjustReadValue()) {
        ui_.Timer1->stop();
    }
}

// The answer shown is everything received since the press reopened the port, so on repeat
// ticks the answers line up one after the other.
void TestTransmissionController::SendTestCommand() {
    ReleaseFrameFlag = false;
    if (state_.CurrentKey < 0) {
        return;
    }
    ui_.Edit118->setText(QString());
    const std::vector<std::uint8_t> command = BuildTestCommand();
    if (command.empty()) {
        return;
    }
    if (const std::optional<TestFrame> press = PressFrameFor(command, state_.AsciiMode)) {
        Send(*press);
        clock_->Sleep(kAfterFrameMs);
        ReleaseFrameFlag = true;
    } else {
        Send(command);
    }
    clock_->Sleep(kAnswerMs);
    ui_.Edit118->setBig5Text(AnswerText(port_.ReceivedBytes()));
    port_.FlushPort();
}

// An answer too short to hold a value and a write command (none at all included) shows and
// writes nothing and is not the limit: a repeating press keeps asking, once a tick, as a
// plain repeating send keeps sending to silent equipment.
bool TestTransmissionController::AdjustReadValue() {
    ReleaseFrameFlag = false;
    if (state_.CurrentKey < 0) {
        return false;
    }
    ui_.Edit118->setText(QString());
    const std::vector<std::uint8_t> command = BuildTestCommand();
    if (command.empty()) {
        return false;
    }
    Send(command);
    port_.ResetReceivedCount();
    clock_->Sleep(kValueAnswerMs);
    const std::vector<std::uint8_t> answer = port_.ReceivedBytes();
    port_.FlushPort();
    // A read-value list without a selection steps by nothing rather than by -1, which would
    // step "加" downwards.
    const int step = std::max(ui_.ComboBox4->itemIndex(), 0);
    const std::optional<ValueStep> stepped =
        StepReadValue(answer, ui_.CheckBox4->isChecked(), step);
    if (!stepped) {
        return false;
    }
    ui_.Edit118->setBig5Text(std::to_string(stepped->value));
    clock_->Sleep(kBeforeWriteMs);
    Send(stepped->writeCommand);
    return stepped->limitReached;
}

std::vector<std::uint8_t> TestTransmissionController::BuildTestCommand() const {
    const int limit = CommandLengthLimit(ui_.CheckBox2->isChecked(), ui_.CheckBox3->isChecked());
    std::vector<std::string> texts;
    texts.reserve(kMaximumCommandBoxes);
    for (int i = 0; i < std::min(limit, kMaximumCommandBoxes); ++i) {
        texts.push_back(ui_.DataBoxes[static_cast<std::size_t>(i)]->big5Text());
    }
    return zr5::BuildTestCommand(texts, state_.AsciiMode, limit);
}

bool TestTransmissionController::ValueStepChosen() const {
    return ui_.CheckBox4->isChecked() || ui_.CheckBox5->isChecked();
}

// What the driver says of a send changes nothing here: a port that would not open has told
// the user so already.
void TestTransmissionController::Send(std::span<const std::uint8_t> bytes) {
    port_.SendBytes(bytes.data(), bytes.size());
}

}  // namespace zr5
