#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/editor_state.h"
#include "model/key_record.h"
#include "platform/clock.h"
#include "serial/serial_link.h"
#include "serial/serial_port.h"
#include "testing/key_transmission.h"

namespace zr5 {

class CheckBox;
class ComboBox;
class EditBox;
class PushButton;

// A command is read from at most the TX group's data boxes.
inline constexpr std::size_t kCommandBoxCount = data::kTxBytes;

// The main window's widgets the test transmission works with.
struct TestTransmissionWidgets {
    PushButton* Button3;
    QTimer* Timer1;
    // The hidden baud list and the test line settings.
    ComboBox *ComboBox1, *ComboBox5, *ComboBox6, *ComboBox7;
    // The send mode and the read value's step.
    ComboBox *ComboBox3, *ComboBox4;
    CheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    EditBox* Edit118;
    std::span<EditBox* const, kCommandBoxCount> DataBoxes;
};

// The test transmission "發射": while Button3 is held, the port runs at the test line
// settings and the current key's command, as its data boxes show it, goes to the equipment
// once or on Timer1; the answer shows in Edit118. A key with "加" or "減" ticked steps the
// value the equipment answers with and writes it back instead. Only mouse presses on the
// button act; the keyboard never does.
class TestTransmissionController : public QObject, private TestTransmissionScreen {
    Q_OBJECT

public:
    TestTransmissionController(const EditorState& state, const TestTransmissionWidgets& widgets,
                               SerialPort& port, QObject* parent = nullptr);

    // The pauses between a send and its answer run on this clock; the system's unless a test
    // hands in another. It must outlive the controller.
    void UseClock(Clock& clock) { transmission_.UseClock(clock); }

    void Button3MouseDown();
    void Button3MouseUp();
    void Timer1Timer();
    void SendTestCommand();
    // True when the stepped value had to be clamped: the limit is reached.
    bool AdjustReadValue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::vector<std::uint8_t>> Command() const override;
    int AsciiMode() const override;
    ValueStepChoice ReadValueStep() const override;
    void StartRepeat(int intervalMs) override;
    void StopRepeat() override;
    void ClearResult() override;
    void ShowAnswer(std::span<const std::uint8_t> received) override;
    void ShowValue(int value) override;

    const EditorState& state_;
    TestTransmissionWidgets ui_;
    SerialPort& port_;
    SerialLink link_{port_};
    SystemClock systemClock_;
    TestTransmission transmission_;
    bool pressHeld_ = false;

public:
    // Set once a press frame went out, so that the next release sends the release frame;
    // every send clears it first, the release does not.
    bool& ReleaseFrameFlag = transmission_.ReleaseFrameFlag;
};

}  // namespace zr5
