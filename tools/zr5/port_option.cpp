/*
 * Maps the text of --port to a numbered port or a device path, and gives names for the port
 * selected. The selected device decides everywhere: when it is empty the port number counts,
 * otherwise the device does. OpenSelectedPort relies on a selection made beforehand.
 */
#include "port_option.h"

#include <cctype>
#include <filesystem>

#include "serial/port_name.h"
#include "terminal_text.h"

namespace zr5::tool {
namespace {

// 1 to 8 for "COM1" to "COM8" in any case, else nothing.
std::optional<int> ComNumber(const std::string& text) {
    if (text.size() != 4) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // toupper is undefined for negative values, which a plain char may hold for bytes beyond
        // ASCII, hence the cast.
        if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i]) {
            return std::nullopt;
        }
    }
    // "COM3" gives 3; a character that is no digit lands outside the range, as 'A' does with 17.
    const int number = text[3] - '0';
    if (number < kFirstPort || number > kLastPort) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<std::string> SelectPortByName(SerialPort& port, const std::string& text) {
    if (text.empty()) {
        return "--port names the port: " + std::string(kPortOptionHelp);
    }
    if (const auto number = ComNumber(text)) {
        // The device is cleared because one left from an earlier selection would take precedence
        // over the number.
        port.SelectDevice({});
        port.SelectPort(*number);
    } else {
        port.SelectDevice(text);
    }
    return std::nullopt;
}

// The driver's label names the port it last opened, which before the first open is none.
std::string SelectedName(const SerialPort& port) {
    return port.SelectedDevice().empty() ? PortName(port.SelectedPort()) : port.SelectedDevice();
}

std::string PortDevice(const SerialPort& port) {
    return port.SelectedDevice().empty() ? PortDevicePath(port.SelectedPort())
                                         : port.SelectedDevice();
}

std::string PortDescription(const SerialPort& port) {
    const std::string name = TerminalSafe(SelectedName(port));
    if (!port.SelectedDevice().empty()) {
        return name;
    }
    return name + " (" + TerminalSafe(PortDevice(port)) + ")";
}

bool SameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    // Equal texts match even when no such file exists; with the error code, equivalent returns
    // false on failure instead of throwing.
    return one == other || std::filesystem::equivalent(one, other, error);
}

std::optional<std::string> OpenSelectedPort(SerialPort& port, ConsoleReporter& reporter,
                                            const SerialSettings& settings) {
    // Muted only around the open, as the failure is handed back as text for the caller to report.
    reporter.SetMuted(true);
    port.OpenSerial(settings);
    reporter.SetMuted(false);
    if (port.IsOpen()) {
        return std::nullopt;
    }
    const std::string& reason = port.OpenFailureReason();
    return "cannot open " + PortDescription(port) + ": " +
           (reason.empty() ? std::string("the port did not open") : reason);
}

}  // namespace zr5::tool
