// The main window's side of the serial link: the port menu, the keys' line settings from the
// transmission lists, and the line settings dialog of the current key.

#include <QCursor>
#include <array>

#include "app/main_window.h"
#include "serial/line_settings.h"
#include "serial/line_settings_dialog.h"
#include "serial/port_name.h"

namespace zr5 {

namespace {

std::array<QAction*, kLastPort> PortItems(const TForm1& form) {
    return {form.COM11, form.COM21, form.COM31, form.COM41,
            form.COM51, form.COM61, form.COM71, form.COM81};
}

// Exactly one item of the port menu carries the check: a port item or "Close".
void CheckPortMenuItem(TForm1& form, const QAction* item) {
    for (QAction* port : PortItems(form)) {
        port->setChecked(port == item);
    }
    form.N14->setChecked(form.N14 == item);
}

}  // namespace

void TForm1::ConnectPortSettings() {
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    const std::array<QAction*, kLastPort> items = PortItems(*this);
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        connect(items[static_cast<std::size_t>(n - 1)], &QAction::triggered, this,
                [this, n] { COMn1Click(n); });
    }
    connect(N14, &QAction::triggered, this, &TForm1::N14Click);
    connect(ComboBox8, &ComboBox::changed, this, &TForm1::ComboBox8Change);
    connect(N8, &QAction::triggered, this, &TForm1::N8Click);
}

void TForm1::COM1Click() {
    PopupMenu2->popup(QCursor::pos());
}

// The check follows the choice even when the port then fails to open; the driver has told
// the user so.
void TForm1::COMn1Click(int portNumber) {
    if (portNumber < kFirstPort || portNumber > kLastPort) {
        return;
    }
    CheckPortMenuItem(*this, PortItems(*this)[static_cast<std::size_t>(portNumber - 1)]);
    Port.CloseSerial();
    Port.SelectPort(portNumber);
    Port.OpenSerial(kEditorPortSettings);
    // Load stays as it was while the image holds no usable configuration.
    if (state.LoadedFlag && state.TagMatchFlag) {
        N3->setEnabled(true);
    }
}

void TForm1::N14Click() {
    CheckPortMenuItem(*this, N14);
    Port.CloseSerial();
    N3->setEnabled(false);
}

// The lists describe the line the keys talk on, which every key but the last shares; the
// PC's own port keeps its settings.
void TForm1::ComboBox8Change() {
    ApplyLineSettingsToKeys(state.Table, LineSettingsChoice{
                                             .baudIndex = ComboBox8->itemIndex(),
                                             .parityIndex = ComboBox5->itemIndex(),
                                             .dataBitsIndex = ComboBox6->itemIndex(),
                                             .stopBitsIndex = ComboBox7->itemIndex(),
                                         });
}

void TForm1::N8Click() {
    const bool hasKey = IsKeyIndex(state.CurrentKey);
    if (hasKey) {
        Form2->ShowLineSettings(state.Table[state.CurrentKey][offset::kLineSettings]);
    }
    if (Form2->exec() != QDialog::Accepted || !hasKey) {
        return;
    }
    state.Table[state.CurrentKey][offset::kLineSettings] = Form2->LineSettings();
    ShowKey();
}

}  // namespace zr5
