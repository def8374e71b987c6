#pragma once

#include <QDialog>
#include <QList>

#include "app/main_window.h"
#include "dialogs/account_dialog.h"
#include "dialogs/keyboard_picker.h"
#include "dialogs/version_dialog.h"
#include "download/download_dialog.h"
#include "serial/line_settings_dialog.h"
#include "serial/monitor_baud_dialog.h"
#include "testing/response_monitor_window.h"

namespace zr5::testing {

// The main window's other windows in the program's order, each made now unless it was already.
inline QList<QDialog*> EveryOtherWindow(TForm1& window) {
    return {window.Form5.get(), window.Form3.get(), window.Form2.get(), window.Form6.get(),
            window.Form4.get(), window.Form7.get(), window.Form8.get()};
}

}  // namespace zr5::testing
