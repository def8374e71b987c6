#pragma once

#include <QPushButton>

namespace zr5 {

// A push button of the editor's forms. Enter on a focused button presses it, as Space does,
// in every window: the main window's Enter chain ends on the Store button and a keyboard user
// goes on with Enter from there.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zr5
