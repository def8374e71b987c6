/*
 * Opens three dialogs on request: two from menu items, the third from a key chord on a button. The
 * menu items arrive as signals, while the chord is picked out of the button's events by a filter
 * that this object installs on it.
 */
#include "dialogs/dialogs_controller.h"

#include <QKeyEvent>

#include "dialogs/account_dialog.h"
#include "dialogs/keyboard_picker.h"
#include "dialogs/version_dialog.h"

namespace zr5 {

DialogsController::DialogsController(const DialogsWidgets& widgets, MadeOnFirstUse<TForm4>& picker,
                                     MadeOnFirstUse<TForm7>& account,
                                     MadeOnFirstUse<TForm8>& version, QObject* parent)
    : QObject(parent), widgets_(widgets), picker_(picker), account_(account), version_(version) {
    connect(widgets_.N11, &QAction::triggered, this, &DialogsController::N11Click);
    connect(widgets_.N13, &QAction::triggered, this, &DialogsController::N13Click);
    widgets_.Button2->installEventFilter(this);
}

// Returns at once, whereas the exec calls below wait until their dialog is closed.
void DialogsController::N11Click() {
    picker_->show();
}

void DialogsController::N13Click() {
    version_->exec();
}

// The chord is Ctrl and Alt with the W key; Shift, or any other modifier held as well, makes
// no difference.
void DialogsController::Button2KeyDown(QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    if (event.key() == Qt::Key_W && held.testFlag(Qt::ControlModifier) &&
        held.testFlag(Qt::AltModifier)) {
        account_->exec();
    }
}

bool DialogsController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widgets_.Button2 && event->type() == QEvent::KeyPress) {
        Button2KeyDown(*static_cast<QKeyEvent*>(event));
    }
    // The base class returns false, so the button still receives its key press, after a chord only
    // once the dialog has closed.
    return QObject::eventFilter(watched, event);
}

}  // namespace zr5
