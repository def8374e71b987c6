/*
 * Builds the whole port listing as one text, the machine's devices first and then the editor's COM
 * ports, and prints it in one go.
 */
#include "ports_command.h"

#include "exit_codes.h"
#include "serial/port_list.h"
#include "terminal_text.h"

namespace zr5::tool {

const std::string kPortsDetails =
    "Lists the serial devices of this machine (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, with\n"
    "their /dev/serial/by-id names; on Windows the COM ports beyond COM8), then COM1 to COM8\n"
    "as the editor and --port open them, and whether you may open each; when not, why and what\n"
    "to do.\n";

namespace {

std::string Lines(const std::vector<ListedPort>& ports) {
    // The width is the longest name's, so the padding below cannot go negative: beside a
    // 10-character name, "COM1" gets 6 spaces.
    std::size_t width = 0;
    for (const ListedPort& port : ports) {
        width = std::max(width, port.name.size());
    }
    std::string text;
    for (const ListedPort& port : ports) {
        text += "  " + port.name + std::string(width - port.name.size(), ' ');
        if (!port.device.empty()) {
            text += "  " + port.device;
        }
        text += "\n    " + port.state + "\n";
    }
    return text;
}

}  // namespace

int RunPorts() {
    const std::vector<ListedPort> devices = ListSerialDevices();
    std::string text = "Serial devices:\n";
    text += devices.empty() ? "  none found\n" : Lines(devices);
    text += "\nCOM1 to COM8 as the editor opens them:\n" + Lines(ListEditorPorts());
    PrintOut(text);
    // Finding no device, or one that cannot be opened, is a result to list and not a failure.
    return kExitSuccess;
}

}  // namespace zr5::tool
