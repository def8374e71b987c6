#include "app/stop_signals.h"

namespace zr5 {

// A window program on Windows is asked to end through its windows (closing them, the end of
// the session), which Qt hands to the window as any close; there is no signal to catch.
StopSignals::StopSignals(std::function<void()> stop) : stop_(std::move(stop)) {}

StopSignals::~StopSignals() = default;

}  // namespace zr5
