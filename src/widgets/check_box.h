#pragma once

#include <QCheckBox>

namespace zr5 {

// A check box of the editor's forms. It reports a mouse button released over it, after it
// has toggled, which is where the forms' mouse-up handlers run; toggling it from the keyboard
// reports nothing.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

signals:
    void mouseUp(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace zr5
