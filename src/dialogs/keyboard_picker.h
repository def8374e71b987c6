#pragma once

#include <QDialog>
#include <QPoint>
#include <array>

#include "model/editor_state.h"
#include "widgets/edit_box.h"
#include "widgets/picture_box.h"

namespace zr5 {

// The on-screen keyboard that enters key codes into the main window's data boxes. A release
// over the keyboard writes the key's text into data box CurrentDataField, in the form the
// main window shows data bytes in, and moves CurrentDataField on; the icon switches between
// capital and small letters. Created once, modeless and above the other windows; closing it
// only hides it.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    // `dataBoxes` is the main window's table of data boxes; the picker writes into it.
    TForm4(EditorState& state, const std::array<EditBox*, kDataCount>& dataBoxes,
           QWidget* parent = nullptr);

    PictureBox* Image1;  // the case-switch icon
    PictureBox* Image2;  // keyboard with capital letters
    PictureBox* Image3;  // the same keyboard with small letters, over Image2
    int LowerCaseShown = 0;

    void FormCreate();
    void Image1Click();
    // Shared by both keyboard pictures; the button and the modifiers do not matter.
    void Image3MouseUp(Qt::MouseButton button, QPoint point);

private:
    EditorState& state_;
    const std::array<EditBox*, kDataCount>& dataBoxes_;
};

}  // namespace zr5
