/*
 * Builds both port lists by asking the file system about each device, without opening one. The
 * machine's list takes the names in /dev that belong to a known family, drops ttyS entries with no
 * hardware and adds the /dev/serial/by-id names that lead to each device. The editor's list walks
 * the fixed range of port numbers instead. Both pass their entries through the same access check,
 * which fills in mayOpen and state. A directory that can't be opened counts as empty.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "serial/port_list.h"
#include "serial/port_name.h"

namespace zr5 {
namespace {

namespace fs = std::filesystem;

const char* const kDeviceFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

bool InFamily(const std::string& name) {
    return std::any_of(std::begin(kDeviceFamilies), std::end(kDeviceFamilies),
                       [&name](const char* family) {
                           const std::size_t size = std::strlen(family);
                           // A digit must follow the family name: "ttyS0" passes, while "ttyS" and
                           // "ttySAC0" do not.
                           return name.size() > size && name.compare(0, size, family) == 0 &&
                                  std::isdigit(static_cast<unsigned char>(name[size]));
                       });
}

// The kernel keeps a ttyS device for every possible UART; "type" 0 says none is there.
bool HasNoUart(const std::string& name) {
    std::ifstream type("/sys/class/tty/" + name + "/type");
    int value = -1;
    // When the type file is missing or unreadable the extraction fails, and the device stays in
    // the list.
    return name.rfind("ttyS", 0) == 0 && (type >> value) && value == 0;
}

// /dev/serial/by-id names, by the device each one points at.
std::multimap<std::string, std::string> StableNames() {
    std::multimap<std::string, std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", error)) {
        // Resolving the link gives a path such as /dev/ttyUSB0, the form ListSerialDevices looks
        // up. A dangling link sets the error and is skipped.
        const fs::path target = fs::canonical(entry.path(), error);
        if (!error) {
            names.emplace(target.string(), entry.path().string());
        }
    }
    return names;
}

std::string GroupName(gid_t gid) {
    // A group id without an entry has no name, so the number stands in for it.
    if (const group* found = getgrgid(gid)) {
        return found->gr_name;
    }
    return std::to_string(gid);
}

// Whether this user may open the device for reading and writing, and if not why.
void CheckAccess(const std::string& path, ListedPort& port) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        port.state = std::strerror(errno);
        return;
    }
    // AT_EACCESS tests the effective user and group, as opening the device would, rather than the
    // real ones.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0) {
        port.mayOpen = true;
        port.state = "may open";
        return;
    }
    // Saved at once, because later library calls may overwrite errno.
    const int reason = errno;
    // Both bits must be set: with mode 0640 the group can't write, so advice to join it would not
    // help.
    const bool groupMayUse = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (reason != EACCES || !groupMayUse) {
        port.state = std::string("may not open: ") + std::strerror(reason);
        return;
    }
    const std::string group = GroupName(status.st_gid);
    port.state = "may not open: only root and the group " + group +
                 " may; join it with 'sudo usermod -aG " + group + " $USER' and log in again";
}

}  // namespace

std::vector<ListedPort> ListSerialDevices() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (InFamily(name) && !HasNoUart(name)) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified. The sort is by text, so ttyS10 comes before ttyS2.
    std::sort(names.begin(), names.end());
    const auto stable = StableNames();
    std::vector<ListedPort> ports;
    for (const std::string& name : names) {
        ListedPort port{.name = "/dev/" + name, .device = {}, .mayOpen = false, .state = {}};
        const auto [first, last] = stable.equal_range(port.name);
        for (auto it = first; it != last; ++it) {
            port.device += (port.device.empty() ? "" : ", ") + it->second;
        }
        CheckAccess(port.name, port);
        ports.push_back(port);
    }
    return ports;
}

std::vector<ListedPort> ListEditorPorts() {
    std::vector<ListedPort> ports;
    for (int number = kFirstPort; number <= kLastPort; ++number) {
        const std::string name = PortName(number);
        ListedPort port{
            .name = name, .device = PortDevicePath(number), .mayOpen = false, .state = {}};
        const char* mapped = std::getenv(("ZR5_" + name).c_str());
        if (mapped != nullptr && *mapped != '\0') {
            port.device += " (ZR5_" + name + ")";
        }
        // Checks the path itself, since port.device may carry the variable's name by now.
        CheckAccess(PortDevicePath(number), port);
        ports.push_back(port);
    }
    return ports;
}

}  // namespace zr5
