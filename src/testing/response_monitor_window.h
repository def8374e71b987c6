#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "model/editor_state.h"
#include "platform/clock.h"
#include "model/line_settings.h"
#include "serial/link.h"
#include "testing/receive_thread.h"
#include "widgets/made_on_first_use.h"

class QLabel;
class QPlainTextEdit;

namespace zr5 {

class ComboBox;
class EditBox;
class PushButton;
class TForm6;

// The port as the monitor's window works it, kept by the window's controller: opened at the
// monitor's rate as the window opens, reopened at the settings of "更改鮑率", given back when the
// window has closed.
class MonitorPort {
public:
    virtual ~MonitorPort() = default;
    virtual Link& OpenForMonitor(std::uint32_t baudRate) = 0;
    virtual void Reopen(const SerialSettings& settings) = 0;
    virtual void Restore() = 0;
};

// The response monitor "測試-回傳資料": plays the equipment that answers the panel's key
// commands. While it is open its receive thread LEARNING watches the port; a burst that is a
// key's command is shown and answered with that key's RX group 1.
class TForm3 : public QDialog, private MonitorScreen {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    // Ends a receive thread that still runs, so that none outlives the window.
    ~TForm3() override;

    // What the monitor works with, from the main window: the program's port, the key table
    // and display mode, the hidden baud list it takes its rate from, and the line settings
    // dialog of "更改鮑率". Set before the window is first shown.
    void SetMonitor(MonitorPort& port, const EditorState& state, const ComboBox& baudList,
                    MadeOnFirstUse<TForm6>& lineSettings);
    // The tick count the follow-up window is timed on; the system's unless a test hands in
    // its own.
    void SetTickClock(Clock& clock) { clock_ = &clock; }

    // True from the window's opening until its close has ended the receive thread.
    bool Listening() const { return learning_ != nullptr; }

    void FormActivate();
    void FormClose();
    void Button1Click();
    void Button2Click();

    QLabel* Label2;
    EditBox* Edit2;  // the baud rate in use
    QLabel* Label1;
    EditBox* Edit1;  // the key recognised, counted from 0
    QLabel* Label5;
    QPlainTextEdit* RichEdit1;  // the bytes received
    QLabel* Label6;
    EditBox* Edit9;  // the bytes answered
    PushButton* Button1;
    PushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here.
    void done(int result) override;

private:
    void Synchronize(const std::function<void()>& method, std::stop_token stop) override;
    void Show(const MonitorShown& shown) override;
    void Evaluated(std::span<const std::uint8_t> burst, const BurstOutcome& outcome) override;

    MonitorPort* port_ = nullptr;
    const EditorState* state_ = nullptr;
    const ComboBox* baudList_ = nullptr;
    MadeOnFirstUse<TForm6>* form6_ = nullptr;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
    // The one reference to the running receive thread.
    std::unique_ptr<LEARNING> learning_;
};

}  // namespace zr5
