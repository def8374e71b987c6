#pragma once

#include <QByteArray>
#include <memory>

#include "app/main_window.h"
#include "platform/scripted_prompts.h"

namespace zr5::testing {

// A main window for a test. Unless the test has pointed ZR5_COM1 somewhere (at a virtual
// panel, say), start-up opens a device that does not exist, so no test depends on the
// machine's own serial ports; the messages of that failed open are cleared.
inline std::unique_ptr<TForm1> MakeTestWindow(ScriptedPrompts& prompts) {
    if (qEnvironmentVariableIsEmpty("ZR5_COM1")) {
        qputenv("ZR5_COM1", QByteArray("/nonexistent/zr5-test-com1"));
    }
    auto window = std::make_unique<TForm1>(prompts);
    prompts.clear();
    return window;
}

}  // namespace zr5::testing
