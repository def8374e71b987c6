#pragma once

#include <string>

namespace zr5 {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 8;

// "COM1" to "COM8": the name the user sees and the messages use.
std::string PortName(int portNumber);

// The device that opens for COMn. On Windows `\\.\COMn`; elsewhere the path in the environment
// variable ZR5_COMn when it is set, so that a pseudo-terminal or a USB adapter can stand in for
// a port, and /dev/ttyS<n-1> otherwise.
std::string PortDevicePath(int portNumber);

}  // namespace zr5
