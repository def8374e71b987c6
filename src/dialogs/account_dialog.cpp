#include "dialogs/account_dialog.h"

#include "widgets/form_setup.h"

namespace zr5 {

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form7", QStringLiteral(u"Password"));
}

}  // namespace zr5
