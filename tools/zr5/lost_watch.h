#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "serial/serial_port.h"

namespace zr5::tool {

// Waits of a command that runs over a port, ended early when the port goes away or Ctrl-C
// asks for a stop. The port must outlive the watch.
class LostWatch {
public:
    explicit LostWatch(SerialPort& port);
    ~LostWatch();
    LostWatch(const LostWatch&) = delete;
    LostWatch& operator=(const LostWatch&) = delete;

    // Waits until `moment`; false when the port was lost or the stop requested first.
    bool WaitUntil(std::chrono::steady_clock::time_point moment, std::stop_token stop);
    // Waits until the port is lost or the stop requested.
    void WaitForEnd(std::stop_token stop);

private:
    SerialPort& port_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool lost_ = false;
};

}  // namespace zr5::tool
