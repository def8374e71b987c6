#include "testing/response_monitor_window.h"

#include "widgets/form_setup.h"

namespace zr5 {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form3", QStringLiteral(u"測試-回傳資料"));
}

}  // namespace zr5
