#pragma once

#include <QObject>

#include <QMenu>

#include "editor/key_fields_widgets.h"
#include "model/editor_state.h"
#include "serial/serial_port.h"
#include "widgets/made_on_first_use.h"

namespace zr5 {

class TForm2;

struct PortMenuWidgets {
    // Its transmission lists, ComboBox5 to ComboBox8, set every key's line settings.
    KeyFieldsWidgets Fields;
    // "COM", which opens the port menu.
    QAction* COM1;
    // The port menu: "COM1" COM11 to "COM8" COM81, "Close" N14.
    QMenu* PopupMenu2;
    QAction *COM11, *COM21, *COM31, *COM41, *COM51, *COM61, *COM71, *COM81, *N14;
    // "Change Buad Rate" in the key menu.
    QAction* N8;
};

// The main window's side of the serial link: the port menu, the keys' line settings from the
// transmission lists, and the line settings dialog `lineSettings` of the current key.
class PortMenuController : public QObject {
    Q_OBJECT

public:
    PortMenuController(EditorState& state, const PortMenuWidgets& widgets, SerialPort& port,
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
    PortMenuWidgets widgets_;
    SerialPort& port_;
    MadeOnFirstUse<TForm2>& form2_;
};

}  // namespace zr5
