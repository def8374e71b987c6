#pragma once

#include <QColor>

namespace zr5 {

class EditBox;

// Name boxes show the keys of the current panel model sky blue and the selected key, or the
// key being renamed, aqua; every other box has the window colour.
inline const QColor kPanelKeyColour{166, 202, 240};
inline const QColor kSelectedKeyColour{0, 255, 255};

void SetNameBoxColour(EditBox* box, const QColor& colour);
void SetNameBoxWindowColour(EditBox* box);

}  // namespace zr5
