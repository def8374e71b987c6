/*
 * Builds the report texts: code 5 gives "<CE-5>", and 40 of 100 bytes gives the time-out line with
 * 40.
 */
#include "serial/port_device.h"

namespace zr5 {

std::string CommErrorText(unsigned long code) {
    return "<CE-" + std::to_string(code) + ">";
}

std::string WriteSummaryLine(std::size_t total, std::size_t length) {
    if (total != length) {
        return "\nProbable Write Timeout: Total of " + std::to_string(total) + " bytes sent";
    }
    return "\n" + std::to_string(total) + " bytes written";
}

}  // namespace zr5
