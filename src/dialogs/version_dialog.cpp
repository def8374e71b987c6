#include "dialogs/version_dialog.h"

#include "widgets/form_setup.h"

namespace zr5 {

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form8", QStringLiteral(u"Version"));
}

}  // namespace zr5
