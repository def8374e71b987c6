#include "download/download_dialog.h"

#include "app/form_setup.h"

namespace zr5 {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form5", QStringLiteral(u"Message"));
}

}  // namespace zr5
