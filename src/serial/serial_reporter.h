#pragma once

#include <string_view>

namespace zr5 {

// Where the serial driver shows its messages to the user and writes its diagnostic lines.
// Texts are UTF-8. The watch thread reports read errors, so an implementation must accept calls
// from any thread and must not wait there for the user-interface thread, which may be waiting
// for the watch thread to end.
class SerialReporter {
public:
    enum class Icon { Information, Error };

    virtual ~SerialReporter() = default;
    virtual void ShowMessage(std::string_view text, Icon icon) = 0;
    virtual void DebugLine(std::string_view line) = 0;
};

}  // namespace zr5
