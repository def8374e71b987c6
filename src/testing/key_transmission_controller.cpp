#include "testing/key_transmission_controller.h"

#include <QEvent>
#include <algorithm>
#include <string>

#include "model/line_settings.h"
#include "testing/transmission_command.h"
#include "widgets/check_box.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"
#include "widgets/push_button.h"

namespace zr5 {

TestTransmissionController::TestTransmissionController(const EditorState& state,
                                                       const TestTransmissionWidgets& widgets,
                                                       SerialPort& port, QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(widgets),
      port_(port),
      transmission_(link_, link_, *this, systemClock_) {
    ui_.Button3->installEventFilter(this);
    ui_.Timer1->setTimerType(Qt::PreciseTimer);
    connect(ui_.Timer1, &QTimer::timeout, this, &TestTransmissionController::Timer1Timer);
}

// The button's own handling goes on, so it still looks pressed while held. The second press of
// a double-click comes as a double-click and sends like any other press.
bool TestTransmissionController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Button3) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                Button3MouseDown();
                if (!pressHeld_) {
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                Button3MouseUp();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The driver's messages about a port that would not open were modal, and the button's release
// went to them: the press ends here, with the release's steps, and the button is not drawn held.
void TestTransmissionController::Button3MouseDown() {
    pressHeld_ = true;
    // The test runs at the hidden baud list's rate, never at the visible one the keys store.
    transmission_.Press(SerialSettingsFromChoice({.baudIndex = ui_.ComboBox1->itemIndex(),
                                                  .parityIndex = ui_.ComboBox5->itemIndex(),
                                                  .dataBitsIndex = ui_.ComboBox6->itemIndex(),
                                                  .stopBitsIndex = ui_.ComboBox7->itemIndex()}),
                        SendModeForIndex(ui_.ComboBox3->itemIndex()));
    if (port_.OpenFailed()) {
        Button3MouseUp();
    }
}

// A release belongs to a press; one that arrives after the press already ended does nothing.
void TestTransmissionController::Button3MouseUp() {
    if (!pressHeld_) {
        return;
    }
    pressHeld_ = false;
    transmission_.Release();
}

void TestTransmissionController::Timer1Timer() {
    transmission_.Tick();
}

void TestTransmissionController::SendTestCommand() {
    transmission_.SendTestCommand();
}

bool TestTransmissionController::AdjustReadValue() {
    return transmission_.AdjustReadValue();
}

std::optional<std::vector<std::uint8_t>> TestTransmissionController::Command() const {
    if (state_.CurrentKey < 0) {
        return std::nullopt;
    }
    const int limit = CommandLengthLimit(ui_.CheckBox2->isChecked(), ui_.CheckBox3->isChecked());
    std::vector<std::string> texts;
    texts.reserve(kCommandBoxCount);
    for (int i = 0; i < std::min(limit, static_cast<int>(kCommandBoxCount)); ++i) {
        texts.push_back(ui_.DataBoxes[static_cast<std::size_t>(i)]->big5Text());
    }
    return BuildTestCommand(texts, state_.AsciiMode, limit);
}

int TestTransmissionController::AsciiMode() const {
    return state_.AsciiMode;
}

// A read-value list without a selection steps by nothing rather than by -1, which would step
// "加" downwards.
TestTransmissionScreen::ValueStepChoice TestTransmissionController::ReadValueStep() const {
    return {.chosen = ui_.CheckBox4->isChecked() || ui_.CheckBox5->isChecked(),
            .add = ui_.CheckBox4->isChecked(),
            .step = std::max(ui_.ComboBox4->itemIndex(), 0)};
}

void TestTransmissionController::StartRepeat(int intervalMs) {
    ui_.Timer1->setInterval(intervalMs);
    ui_.Timer1->start();
}

void TestTransmissionController::StopRepeat() {
    ui_.Timer1->stop();
}

void TestTransmissionController::ClearResult() {
    ui_.Edit118->setText(QString());
}

void TestTransmissionController::ShowAnswer(std::span<const std::uint8_t> received) {
    ui_.Edit118->setBig5Text(AnswerText(received));
}

void TestTransmissionController::ShowValue(int value) {
    ui_.Edit118->setBig5Text(std::to_string(value));
}

}  // namespace zr5
