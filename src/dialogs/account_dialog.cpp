/*
 * Builds the account dialog from fixed positions and answers its first two buttons. The small
 * helpers create each control as a child of the form, which then owns it, and hand back the
 * pointer for the member. The constructor makes the single controls in its initializer list, the
 * ten small boxes in a loop, and then links them all into one tab order. That linking has to come
 * last, since it needs every control to exist.
 */
#include "dialogs/account_dialog.h"

#include <array>

#include "widgets/form_setup.h"

namespace zr5 {

namespace {

// Returns the pointer in its own type, so a control can be created, named and placed within one
// member initializer.
template <typename Control>
Control* Placed(Control* control, const QString& name, const QRect& place) {
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

EditBox* NewEdit(QWidget* form, const QString& name, const QRect& place, const QString& text) {
    auto* edit = Placed(new EditBox(form), name, place);
    edit->setText(text);
    return edit;
}

PushButton* NewButton(QWidget* form, const char* name, const QRect& place, const QString& text) {
    auto* button = Placed(new PushButton(text, form), QString::fromLatin1(name), place);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box would
    // then click one of them.
    button->setAutoDefault(false);
    return button;
}

QLabel* NewLabel(QWidget* form, const char* name, const QRect& place, const QString& text) {
    return Placed(new QLabel(text, form), QString::fromLatin1(name), place);
}

// Edit3 to Edit12, in their tab order: two rows of five small boxes.
const std::array<EditBox * TForm7::*, 10> kSmallBoxes{
    &TForm7::Edit3, &TForm7::Edit4, &TForm7::Edit5,  &TForm7::Edit6,  &TForm7::Edit7,
    &TForm7::Edit8, &TForm7::Edit9, &TForm7::Edit10, &TForm7::Edit11, &TForm7::Edit12};
constexpr int kSmallBoxLeft = 40;
constexpr int kSmallBoxStep = 32;
constexpr int kSmallBoxesPerRow = 5;

}  // namespace

TForm7::TForm7(QWidget* parent)
    : QDialog(parent),
      Edit1(NewEdit(this, QStringLiteral("Edit1"), {40, 16, 153, 21}, {})),
      Label1(NewLabel(this, "Label1", {8, 16, 24, 13}, QStringLiteral(u"帳號"))),
      Label2(NewLabel(this, "Label2", {8, 40, 24, 13}, QStringLiteral(u"密碼"))),
      Button1(NewButton(this, "Button1", {40, 64, 73, 17}, QStringLiteral(u"確定"))),
      Button2(NewButton(this, "Button2", {120, 64, 73, 17}, QStringLiteral(u"取消"))),
      Edit2(NewEdit(this, QStringLiteral("Edit2"), {40, 40, 153, 21}, {})),
      Memo1(Placed(new QPlainTextEdit(this), QStringLiteral("Memo1"), {40, 240, 153, 41})),
      Button3(NewButton(this, "Button3", {40, 288, 73, 17}, QStringLiteral("Button3"))),
      Button4(NewButton(this, "Button4", {120, 288, 73, 17}, QStringLiteral("Button3"))),
      Button5(NewButton(this, "Button5", {40, 136, 73, 17}, QStringLiteral("OK"))) {
    SetUpForm(this, "Form7", QStringLiteral("Password"));
    SetOuterGeometry(this, {493, 328, 220, 337});

    Edit2->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the style's own password character.
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // Without this, Tab would type a tab character into the memo and the keyboard could not move
    // on from it.
    Memo1->setTabChangesFocus(true);
    for (std::size_t i = 0; i < kSmallBoxes.size(); ++i) {
        // For i = 7 the column is 2 and the row the lower one, so Edit10 lies at left 40 + 32 * 2
        // = 104, top 112.
        const int column = static_cast<int>(i) % kSmallBoxesPerRow;
        const int top = i < kSmallBoxesPerRow ? 88 : 112;
        this->*kSmallBoxes[i] =
            NewEdit(this, QStringLiteral("Edit%1").arg(i + 3),
                    {kSmallBoxLeft + kSmallBoxStep * column, top, 25, 21}, QStringLiteral("Edit3"));
    }

    // Each call places one control directly after the previous one, so the chain must be built
    // from front to back. It does not follow the layout: from Edit1, Tab reaches both buttons
    // before Edit2.
    QWidget* previous = Edit1;
    for (QWidget* next :
         std::initializer_list<QWidget*>{Button1, Button2, Edit2, Memo1, Button3, Button4}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (EditBox* TForm7::*box : kSmallBoxes) {
        setTabOrder(previous, this->*box);
        previous = this->*box;
    }
    setTabOrder(previous, Button5);

    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

// Nothing checks the account: "確定" leaves the boxes and the dialog as they are.
void TForm7::Button1Click() {}

// Empties the account and the password only; the dialog stays open and the other boxes keep their
// text.
void TForm7::Button2Click() {
    Edit1->clear();
    Edit2->clear();
}

}  // namespace zr5
