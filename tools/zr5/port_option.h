#pragma once

#include <optional>
#include <string>

#include "console_reporter.h"
#include "model/line_settings.h"
#include "serial/serial_port.h"

// The PORT of the commands that talk over a serial port.
namespace zr5::tool {

inline constexpr const char* kPortOptionHelp =
    "COM1 to COM8 (as the editor maps them: ZR5_COMn when set, else /dev/ttyS<n-1>; \\\\.\\COMn "
    "on Windows) or a device path";

// Makes `port` open what `text` names the next time: "COM1" to "COM8" (any case) by their
// number as the editor's port menu selects them, anything else as a device path. An error text
// for an empty name.
std::optional<std::string> SelectPortByName(SerialPort& port, const std::string& text);

// What the port was selected by: "COM1" to "COM8", or the device path given.
std::string SelectedName(const SerialPort& port);

// The device the port opens: the path of COMn's device, or the path given.
std::string PortDevice(const SerialPort& port);

// The port and the device it opens, for messages: "COM1 (/dev/ttyS0)", or the path alone; safe
// to print.
std::string PortDescription(const SerialPort& port);

// Whether two paths name one file: the same text, or one file reached two ways.
bool SameFile(const std::string& one, const std::string& other);

// Opens the selected port with `settings`. On failure an error text naming the port, the
// device and the system's reason; the driver's own messages about it are held back.
std::optional<std::string> OpenSelectedPort(SerialPort& port, ConsoleReporter& reporter,
                                            const SerialSettings& settings);

}  // namespace zr5::tool
