// The main window's side of the serial link: the port menu, the keys' line settings from the
// transmission lists, and the line settings dialog of the current key.

#include "serial/port_menu_controller.h"

#include <QCursor>
#include <array>

#include "editor/key_fields_widgets.h"
#include "model/line_settings.h"
#include "serial/line_settings_dialog.h"
#include "serial/port_name.h"

namespace zr5 {

namespace {

std::array<QAction*, kLastPort> PortItems(const PortMenuWidgets& widgets) {
    return {widgets.COM11, widgets.COM21, widgets.COM31, widgets.COM41,
            widgets.COM51, widgets.COM61, widgets.COM71, widgets.COM81};
}

}  // namespace

PortMenuController::PortMenuController(EditorState& state, const PortMenuWidgets& widgets,
                                       SerialPort& port, MadeOnFirstUse<TForm2>& lineSettings,
                                       QObject* parent)
    : QObject(parent), state_(state), widgets_(widgets), port_(port), form2_(lineSettings) {
    connect(widgets_.COM1, &QAction::triggered, this, &PortMenuController::COM1Click);
    const std::array<QAction*, kLastPort> items = PortItems(widgets_);
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        connect(items[static_cast<std::size_t>(n - 1)], &QAction::triggered, this,
                [this, n] { COMn1Click(n); });
    }
    connect(widgets_.N14, &QAction::triggered, this, &PortMenuController::N14Click);
    connect(widgets_.Fields.ComboBox8, &ComboBox::changed, this,
            &PortMenuController::ComboBox8Change);
    connect(widgets_.N8, &QAction::triggered, this, &PortMenuController::N8Click);
    // The driver learns of a lost device on its watch thread; the menu follows on this one.
    port_.SetLostListener([this] {
        QMetaObject::invokeMethod(this, &PortMenuController::ShowPortLost, Qt::QueuedConnection);
    });
    if (port_.OpenFailed() || port_.Lost()) {
        CheckPortMenuItem(widgets_.N14);
    }
}

PortMenuController::~PortMenuController() {
    port_.SetLostListener({});
}

// Only a loss of the port that is open now counts; one that a reopen has already replaced
// is old news.
void PortMenuController::ShowPortLost() {
    if (port_.Lost()) {
        CheckPortMenuItem(widgets_.N14);
        emit portLost();
    }
}

void PortMenuController::COM1Click() {
    widgets_.PopupMenu2->popup(QCursor::pos());
}

// A port that would not open counts as closed, as at start-up: "Load" on it could only fail,
// and the driver has told the user why.
void PortMenuController::COMn1Click(int portNumber) {
    if (portNumber < kFirstPort || portNumber > kLastPort) {
        return;
    }
    port_.CloseSerial();
    port_.SelectPort(portNumber);
    port_.OpenSerial(kEditorPortSettings);
    if (port_.OpenFailed()) {
        CheckPortMenuItem(widgets_.N14);
        emit portLost();
        return;
    }
    CheckPortMenuItem(PortItems(widgets_)[static_cast<std::size_t>(portNumber - 1)]);
    emit portChosen();
}

void PortMenuController::N14Click() {
    CheckPortMenuItem(widgets_.N14);
    port_.CloseSerial();
    emit portClosed();
}

// The lists describe the line the keys talk on, which every key but the last shares; the
// PC's own port keeps its settings. Rewritten keys are a change to save like any other.
void PortMenuController::ComboBox8Change() {
    const KeyTable before = state_.Table;
    ApplyLineSettingsToKeys(state_.Table,
                            LineSettingsChoice{
                                .baudIndex = widgets_.Fields.ComboBox8->itemIndex(),
                                .parityIndex = widgets_.Fields.ComboBox5->itemIndex(),
                                .dataBitsIndex = widgets_.Fields.ComboBox6->itemIndex(),
                                .stopBitsIndex = widgets_.Fields.ComboBox7->itemIndex(),
                            });
    MarkModifiedWhenChanged(before);
}

void PortMenuController::N8Click() {
    const bool hasKey = IsKeyIndex(state_.CurrentKey);
    if (hasKey) {
        form2_->ShowLineSettings(state_.Table[state_.CurrentKey][offset::kLineSettings]);
    }
    if (form2_->exec() != QDialog::Accepted || !hasKey) {
        return;
    }
    const KeyTable before = state_.Table;
    state_.Table[state_.CurrentKey][offset::kLineSettings] = form2_->LineSettings();
    MarkModifiedWhenChanged(before);
    ShowKey(state_, widgets_.Fields);
}

void PortMenuController::MarkModifiedWhenChanged(const KeyTable& before) {
    if (state_.Table != before) {
        state_.ModifiedFlag = true;
    }
}

bool PortMenuController::PortChosen() const {
    return !widgets_.N14->isChecked() && !port_.Lost();
}

// Exactly one item of the port menu carries the check: a port item or "Close".
void PortMenuController::CheckPortMenuItem(const QAction* item) {
    for (QAction* port : PortItems(widgets_)) {
        port->setChecked(port == item);
    }
    widgets_.N14->setChecked(widgets_.N14 == item);
}

}  // namespace zr5
