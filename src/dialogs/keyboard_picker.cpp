/*
 * Builds the picker window and turns releases on its picture into text in the main window's data
 * boxes. Two keyboard pictures share one place and LowerCaseShown decides which is visible; both
 * report to Image3MouseUp, which asks PickAt for the box and text. The box index lives in the
 * shared EditorState, so a successful pick carries on from wherever it stands.
 */
#include "dialogs/keyboard_picker.h"

#include "dialogs/keyboard_hit_map.h"
#include "widgets/form_setup.h"

namespace zr5 {

namespace {

PictureBox* NewPicture(QWidget* form, const char* name, const QRect& place, const char* resource) {
    auto* picture = new PictureBox(form);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(place);
    picture->setPicture(QString::fromLatin1(resource), PictureBox::Placement::TopLeft);
    return picture;
}

}  // namespace

// The state and the box array are held by reference, so both must outlive the dialog.
TForm4::TForm4(EditorState& state, const std::array<EditBox*, kDataCount>& dataBoxes,
               QWidget* parent)
    : QDialog(parent),
      Image1(NewPicture(this, "Image1", {4, 4, 25, 26}, ":/assets/case_icon.bmp")),
      Image2(NewPicture(this, "Image2", {4, 36, 422, 170}, ":/assets/keyboard_capitals.bmp")),
      Image3(NewPicture(this, "Image3", {4, 36, 422, 170}, ":/assets/keyboard_small.bmp")),
      state_(state),
      dataBoxes_(dataBoxes) {
    SetUpForm(this, "Form4", QStringLiteral(u"ASCII鍵盤設定"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetOuterGeometry(this, {348, 63, 439, 237});
    connect(Image1, &PictureBox::clicked, this, &TForm4::Image1Click);
    // Equal geometry lets one handler read coordinates from either picture.
    for (PictureBox* keyboard : {Image2, Image3}) {
        connect(keyboard, &PictureBox::mouseUp, this, &TForm4::Image3MouseUp);
    }
    FormCreate();
}

void TForm4::FormCreate() {
    LowerCaseShown = 0;
    Image3->hide();
}

void TForm4::Image1Click() {
    LowerCaseShown = LowerCaseShown == 0 ? 1 : 0;
    Image2->setVisible(LowerCaseShown == 0);
    Image3->setVisible(LowerCaseShown != 0);
}

// A pick is no edit: only the box's text and the index change, while the focus,
// FieldsEdited and the record stay as they are, so Clear after picks alone asks nothing.
void TForm4::Image3MouseUp(Qt::MouseButton, QPoint point) {
    const std::optional<KeyboardPick> pick = PickAt(point.x(), point.y(), LowerCaseShown != 0,
                                                    state_.AsciiMode, state_.CurrentDataField);
    if (!pick) {
        return;
    }
    dataBoxes_[static_cast<std::size_t>(pick->box)]->setBig5Text(pick->text);
    // After the last box the index equals kDataCount, and PickAt then returns nothing until
    // something sets it back.
    state_.CurrentDataField = pick->box + 1;
}

}  // namespace zr5
