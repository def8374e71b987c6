#pragma once

#include <string>
#include <vector>

namespace zr5 {

// A serial device or port, and whether this user may open it, as the port lists show it.
struct ListedPort {
    std::string name;    // "COM1", or the device's path
    std::string device;  // what it opens, with any other names it has; may be empty
    bool mayOpen = false;
    std::string state;  // why not, and what to do; or what is known of it when it may
};

// The machine's serial devices (on Windows the COM ports the system knows).
std::vector<ListedPort> ListSerialDevices();

// COM1 to COM8 as the editor opens them.
std::vector<ListedPort> ListEditorPorts();

}  // namespace zr5
