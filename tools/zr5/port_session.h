#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "console_reporter.h"
#include "interrupt.h"
#include "serial/serial_port.h"

namespace zr5::tool {

// A command's time on a port: the driver's messages on the terminal, Ctrl-C as a request to
// stop, and waits that end early when the port goes away or the stop is requested.
class PortSession {
public:
    PortSession();
    ~PortSession();
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    struct Failure {
        int exitCode;
        std::string reason;
    };
    // Opens the port `name` (the PORT option) with `settings`; what went wrong otherwise.
    std::optional<Failure> Open(const std::string& name, const SerialSettings& settings);

    SerialPort& Port() { return port_; }
    ConsoleReporter& Reporter() { return reporter_; }
    std::stop_token StopToken() const { return interrupt_.Token(); }

    // Waits until `moment`; false when the port was lost or the stop requested first.
    bool WaitUntil(std::chrono::steady_clock::time_point moment);
    // Waits until the port is lost or the stop requested.
    void WaitForEnd();

private:
    ConsoleReporter reporter_;
    SerialPort port_{reporter_};
    InterruptStop interrupt_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool lost_ = false;
};

}  // namespace zr5::tool
