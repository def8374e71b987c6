#include "console_reporter.h"

#include <string>

#include "terminal_text.h"

namespace zr5::tool {

void ConsoleReporter::ShowMessage(std::string_view text, Icon) {
    if (muted_) {
        return;
    }
    // A message of several lines keeps them together and each one marked as the tool's.
    std::string lines = "zr5: ";
    for (const char c : text) {
        lines += c;
        if (c == '\n') {
            lines += "zr5: ";
        }
    }
    const std::lock_guard lock(mutex_);
    PrintError(lines);
}

}  // namespace zr5::tool
