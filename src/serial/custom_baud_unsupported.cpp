#include "serial/custom_baud.h"

namespace zr5 {

// Systems other than Linux that lack a speed constant for a rate have no portable way to set
// it; the line settings are then rejected like any other the port cannot take.
bool SetCustomBaudRate(int, std::uint32_t) {
    return false;
}

}  // namespace zr5
