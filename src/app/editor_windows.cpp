/*
 * Builds the main window first, because each of the other forms is handed its raw pointer, stores
 * those forms in the main window's members, and then gives the owning pointer to the caller.
 */
#include "app/editor_windows.h"

#include "dialogs/account_dialog.h"
#include "dialogs/keyboard_picker.h"
#include "dialogs/version_dialog.h"
#include "download/download_dialog.h"
#include "serial/line_settings_dialog.h"
#include "serial/monitor_baud_dialog.h"
#include "testing/response_monitor_window.h"

namespace zr5 {

std::unique_ptr<TForm1> CreateWindows(Prompts& prompts) {
    auto form1 = std::make_unique<TForm1>(prompts);
    form1->Form5 = new TForm5(form1.get());
    form1->Form3 = new TForm3(form1.get());
    form1->Form2 = new TForm2(prompts, form1.get());
    form1->Form6 = new TForm6(prompts, form1.get());
    form1->Form4 = new TForm4(form1.get());
    form1->Form7 = new TForm7(form1.get());
    form1->Form8 = new TForm8(form1.get());
    return form1;
}

}  // namespace zr5
