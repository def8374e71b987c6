#include "widgets/name_box_colours.h"

#include <QPalette>

#include "widgets/edit_box.h"

namespace zr5 {

// Widget styles paint an edit box's background with its palette's Base role.
void SetNameBoxColour(EditBox* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// An empty palette hands every role back to the style, so the box shows the window colour of
// the platform again.
void SetNameBoxWindowColour(EditBox* box) {
    box->setPalette(QPalette());
}

}  // namespace zr5
