#include "app/stop_signals.h"

namespace zr5 {

// A window program on Windows is asked to end through its windows (closing them, the end of
// the session), which Qt hands to the window as any close; there is no signal to catch.
struct StopSignals::Watch {};

StopSignals::StopSignals(std::function<void()>) : watch_(std::make_unique<Watch>()) {}

StopSignals::~StopSignals() = default;

}  // namespace zr5
