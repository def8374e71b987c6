/*
 * Passes each release to QCheckBox first, then emits mouseUp for whichever button was let go
 * inside the box.
 */
#include "widgets/check_box.h"

#include <QMouseEvent>

namespace zr5 {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void CheckBox::mouseReleaseEvent(QMouseEvent* event) {
    QCheckBox::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) {
        emit mouseUp(event->button());
    }
}

}  // namespace zr5
