#pragma once

#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

#include "model/editor_state.h"
#include "platform/clock.h"
#include "serial/serial_port.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

// The test transmission "發射": while Button3 is held, the port runs at the test line
// settings and the current key's command, as its data boxes show it, goes to the equipment
// once or on Timer1; the answer shows in Edit118. A key with "加" or "減" ticked steps the
// value the equipment answers with and writes it back instead. Only mouse presses on the
// button act; the keyboard never does.
class TestTransmissionController : public QObject {
    Q_OBJECT

public:
    TestTransmissionController(const EditorState& state, MainWindowUi& ui, SerialPort& port,
                               QObject* parent = nullptr);

    // The pauses between a send and its answer run on this clock; the system's unless a test
    // hands in another. It must outlive the controller.
    void UseClock(Clock& clock) { clock_ = &clock; }

    void Button3MouseDown();
    void Button3MouseUp();
    void Timer1Timer();
    void SendTestCommand();
    // True when the stepped value had to be clamped: the limit is reached.
    bool AdjustReadValue();

    // Set once a press frame went out, so that the next release sends the release frame;
    // every send clears it first, the release does not.
    bool ReleaseFrameFlag = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::uint8_t> BuildTestCommand() const;
    bool ValueStepChosen() const;
    void Send(std::span<const std::uint8_t> bytes);

    const EditorState& state_;
    MainWindowUi& ui_;
    SerialPort& port_;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
};

}  // namespace zr5
