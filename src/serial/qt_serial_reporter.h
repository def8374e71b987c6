#pragma once

#include <QObject>

#include "platform/qt_prompts.h"
#include "serial/serial_reporter.h"

namespace zr5 {

// Shows the driver's messages as plain message boxes (no caption, OK) and writes its debug
// lines to the zr5Debug category. Create it on the user-interface thread: a message from the
// watch thread is queued there instead of waiting, because the user-interface thread may be
// waiting for the watch thread to end.
class QtSerialReporter final : public SerialReporter {
public:
    explicit QtSerialReporter(Prompts& prompts) : prompts_(prompts) {}

    void ShowMessage(std::string_view text, Icon icon) override;
    void DebugLine(std::string_view line) override;

private:
    Prompts& prompts_;
    QObject userInterfaceThread_;  // lives on the thread the messages are shown on
};

}  // namespace zr5
