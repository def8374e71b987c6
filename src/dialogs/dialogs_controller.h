#pragma once

#include <QObject>

#include "widgets/made_on_first_use.h"
#include "widgets/push_button.h"

class QKeyEvent;

namespace zr5 {

class TForm4;
class TForm7;
class TForm8;

struct DialogsWidgets {
    // "鍵盤" and "版本".
    QAction *N11, *N13;
    // Clear, which takes the account dialog's chord.
    PushButton* Button2;
};

// How the main window opens its small windows: the keyboard picker from "鍵盤", the version
// dialog from "版本", and the account dialog from Ctrl+Alt+W on the Clear button.
class DialogsController : public QObject {
    Q_OBJECT

public:
    DialogsController(const DialogsWidgets& widgets, MadeOnFirstUse<TForm4>& picker,
                      MadeOnFirstUse<TForm7>& account, MadeOnFirstUse<TForm8>& version,
                      QObject* parent = nullptr);

    void N11Click();
    void N13Click();
    void Button2KeyDown(QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogsWidgets widgets_;
    MadeOnFirstUse<TForm4>& picker_;
    MadeOnFirstUse<TForm7>& account_;
    MadeOnFirstUse<TForm8>& version_;
};

}  // namespace zr5
