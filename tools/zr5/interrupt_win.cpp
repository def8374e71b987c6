#include <windows.h>

#include <atomic>

#include "interrupt.h"

namespace zr5::tool {
namespace {

// The system calls the handler on a thread of its own, so it may request the stop directly.
std::atomic<std::stop_source*> current{nullptr};

BOOL WINAPI OnControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            if (std::stop_source* source = current.load()) {
                source->request_stop();
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

struct InterruptStop::Watch {
    explicit Watch(std::stop_source& source) {
        current = &source;
        SetConsoleCtrlHandler(OnControl, TRUE);
    }
    ~Watch() {
        SetConsoleCtrlHandler(OnControl, FALSE);
        current = nullptr;
    }
};

InterruptStop::InterruptStop() : watch_(std::make_unique<Watch>(source_)) {}

InterruptStop::~InterruptStop() = default;

}  // namespace zr5::tool
