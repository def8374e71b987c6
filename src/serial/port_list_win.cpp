#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "serial/port_list.h"
#include "serial/port_name.h"

namespace zr5 {
namespace {

// The system's name for what COMn stands for, or "" when it knows no such device.
std::string DosDevice(const std::string& name) {
    char target[1024];
    if (QueryDosDeviceA(name.c_str(), target, sizeof target) == 0) {
        return {};
    }
    return target;
}

// Whether the port opens now: it may be missing, or held by another program.
void TryOpen(const std::string& device, ListedPort& port) {
    const HANDLE handle = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        port.mayOpen = true;
        port.state = "may open";
        return;
    }
    switch (GetLastError()) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            port.state = "may not open: another program holds it";
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            port.state = "no such port";
            break;
        default:
            port.state = "may not open: error " + std::to_string(GetLastError());
            break;
    }
}

}  // namespace

// Every COM port the system knows that the editor's eight do not reach, from its list of
// device names.
std::vector<ListedPort> ListSerialDevices() {
    std::vector<char> names(65536);
    const DWORD length = QueryDosDeviceA(nullptr, names.data(), static_cast<DWORD>(names.size()));
    std::vector<ListedPort> ports;
    for (DWORD at = 0; at < length && names[at] != '\0';) {
        const std::string name(names.data() + at);
        at += static_cast<DWORD>(name.size()) + 1;
        int number = 0;
        if (name.rfind("COM", 0) == 0 && std::sscanf(name.c_str() + 3, "%d", &number) == 1 &&
            number > kLastPort) {
            ListedPort port{.name = name, .device = DosDevice(name), .mayOpen = false, .state = {}};
            TryOpen("\\\\.\\" + name, port);
            ports.push_back(port);
        }
    }
    return ports;
}

std::vector<ListedPort> ListEditorPorts() {
    std::vector<ListedPort> ports;
    for (int number = kFirstPort; number <= kLastPort; ++number) {
        const std::string name = PortName(number);
        ListedPort port{.name = name, .device = DosDevice(name), .mayOpen = false, .state = {}};
        TryOpen(PortDevicePath(number), port);
        ports.push_back(port);
    }
    return ports;
}

}  // namespace zr5
