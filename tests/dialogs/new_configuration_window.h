#pragma once

#include <QTest>
#include <memory>

#include "platform/qt_scripted_prompts.h"
#include "support/window_as_user.h"

namespace zr5::testing {

// The main window as its user starts editing in it: shown, active, and with a new
// configuration made through "開新檔案" > `newItem` ("N51701" for 5170, "N61701" for 6170),
// which puts the cover away and empties the image.
inline std::unique_ptr<TestWindow> MakeWindowWithNewConfiguration(
    ScriptedPrompts& prompts, const QString& newItem = QStringLiteral("N51701")) {
    auto window = MakeTestWindow(prompts);
    ShowAndActivate(*window);
    Named<QAction>(*window, newItem)->trigger();
    return window;
}

}  // namespace zr5::testing
