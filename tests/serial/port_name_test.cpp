/*
 * Checks the COM names and the device path behind each port number.
 */
#include "serial/port_name.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zr5 {
namespace {

TEST(PortName, NamesThePortsCom1ToCom8) {
    EXPECT_EQ(PortName(1), "COM1");
    EXPECT_EQ(PortName(8), "COM8");
}

TEST(PortDevicePath, TakesTheEnvironmentVariableWhenSet) {
    // Variables inherited from the caller would change the defaults expected here. Those count
    // from 0, so port 3 is ttyS2.
    unsetenv("ZR5_COM3");
    unsetenv("ZR5_COM8");
    EXPECT_EQ(PortDevicePath(3), "/dev/ttyS2");
    EXPECT_EQ(PortDevicePath(8), "/dev/ttyS7");
    setenv("ZR5_COM3", "/dev/pts/7", 1);
    EXPECT_EQ(PortDevicePath(3), "/dev/pts/7");
    // An empty value counts as unset.
    setenv("ZR5_COM3", "", 1);
    EXPECT_EQ(PortDevicePath(3), "/dev/ttyS2");
    unsetenv("ZR5_COM3");
}

}  // namespace
}  // namespace zr5
