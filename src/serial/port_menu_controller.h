#pragma once

#include <QObject>

#include "model/editor_state.h"
#include "serial/serial_port.h"
#include "widgets/made_on_first_use.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

class TForm2;

// The main window's side of the serial link: the port menu, the keys' line settings from the
// transmission lists, and the line settings dialog `lineSettings` of the current key.
class PortMenuController : public QObject {
    Q_OBJECT

public:
    PortMenuController(EditorState& state, MainWindowUi& ui, SerialPort& port,
                       MadeOnFirstUse<TForm2>& lineSettings, QObject* parent = nullptr);
    ~PortMenuController() override;

    // Whether the port menu has a port item checked rather than "Close", and its device has
    // not gone away.
    bool PortChosen() const;

    void COM1Click();
    // COM11Click to COM81Click: the port item n ("COMn") of the port menu.
    void COMn1Click(int portNumber);
    void N14Click();
    void ComboBox8Change();
    void N8Click();

signals:
    void portChosen();
    void portClosed();
    // The port's device went away, or start-up could not open the port: the menu now shows
    // "Close", as for a port the user closed.
    void portLost();

private:
    void CheckPortMenuItem(const QAction* item);
    void MarkModifiedWhenChanged(const KeyTable& before);
    void ShowPortLost();

    EditorState& state_;
    MainWindowUi& ui_;
    SerialPort& port_;
    MadeOnFirstUse<TForm2>& form2_;
};

}  // namespace zr5
