#pragma once

#include <stdexcept>
#include <string>

#include "recording_reporter.h"
#include "serial/serial_link.h"
#include "serial/serial_port.h"

namespace zr5 {

// The editor's own driver on a terminal device, opened as the editor opens its port, for a test
// that talks to the far side through the same link the download uses.
class PortOnDevice {
public:
    // Throws std::runtime_error when the device does not open.
    explicit PortOnDevice(const std::string& devicePath) {
        port_.SelectDevice(devicePath);
        port_.OpenSerial(kEditorPortSettings);
        if (!port_.IsOpen()) {
            throw std::runtime_error(devicePath + " did not open: " + port_.OpenFailureReason());
        }
    }

    Link& Near() { return link_; }

private:
    RecordingReporter reporter_;
    SerialPort port_{reporter_};
    SerialLink link_{port_};
};

}  // namespace zr5
