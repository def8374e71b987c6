/*
 * Checks WriteTimeoutMsPerByte at ten rates with fractions dropped: 19200 / 1800 is 10.67 and
 * gives 10, while 38400 and 0 give 0.
 */
#include <gtest/gtest.h>

#include "serial/serial_port.h"

namespace zr5 {
namespace {

TEST(WriteTimeoutMsPerByte, IsTheByteTimeAt19200DividedDown) {
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {
        {1200, 16}, {1800, 10}, {2400, 8},  {4800, 4},  {7200, 2},
        {9600, 2},  {14400, 1}, {19200, 1}, {38400, 0}, {0, 0},
    };
    for (const auto& [baud, ms] : rows) {
        EXPECT_EQ(WriteTimeoutMsPerByte(baud), ms) << baud;
    }
}

}  // namespace
}  // namespace zr5
