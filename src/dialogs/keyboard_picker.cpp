#include "dialogs/keyboard_picker.h"

#include "widgets/form_setup.h"

namespace zr5 {

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form4", QStringLiteral(u"ASCII鍵盤設定"));
}

}  // namespace zr5
