// serial_peer: the far side of the serial driver's tests under wine. It plays two pseudo-
// terminals: the port under test and a control line on which the test, from inside wine, asks
// it to send, receive and report the line settings as the Linux side sees them. It prints
// "COM1 <path>" and "COM2 <path>" and serves until it is stopped.
//
// Requests and answers are lines of text on the control line:
//   LINE        -> "rate=<bits per second> stopb=<0|1> raw=<0|1>"
//   SEND n      -> n bytes of the test sequence on the port, then "SENT"
//   RECV n      -> n bytes read from the port (at most 20 s), "RECV <hexadecimal bytes>"
//   TAKEN       -> once the port's input queue is empty, "TAKEN 1" (or "TAKEN 0" after 20 s)
//   QUEUED n    -> makes the port's line raw, so that bytes count as queued without a line
//                  end, and once its input queue holds n bytes answers "QUEUED 1" (or "QUEUED 0")

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "byte_sequence.h"
#include "kernel_line_linux.h"
#include "pseudo_terminal.h"

namespace {

using zr5::PseudoTerminal;

constexpr std::chrono::seconds kPatience{20};

std::string LineReport(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    const bool raw = (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (t.c_oflag & OPOST) == 0 &&
                     (t.c_iflag & (IXON | IXOFF | ICRNL)) == 0;
    return "rate=" + std::to_string(zr5::ReadKernelLine(fd).outputRate) +
           " stopb=" + ((t.c_cflag & CSTOPB) != 0 ? "1" : "0") + " raw=" + (raw ? "1" : "0");
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(digits);
    }
    return text;
}

// Whether the terminal's input queue came to hold `count` bytes in time.
bool WaitUntilQueued(int fd, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (int queued = 0; ioctl(fd, FIONREAD, &queued) == 0;) {
        if (static_cast<std::size_t>(queued) >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::string Answer(const std::string& request, PseudoTerminal& port) {
    std::istringstream words(request);
    std::string verb;
    std::size_t count = 0;
    words >> verb >> count;
    if (verb == "LINE") {
        return LineReport(port.SlaveFd());
    }
    if (verb == "SEND") {
        port.Send(zr5::Sequence(count));
        return "SENT";
    }
    if (verb == "RECV") {
        return "RECV " + Hex(port.Receive(count, kPatience));
    }
    if (verb == "TAKEN") {
        return std::string("TAKEN ") + (port.WaitUntilTaken(kPatience) ? "1" : "0");
    }
    if (verb == "QUEUED") {
        zr5::MakeRaw(port.SlaveFd());
        return std::string("QUEUED ") + (WaitUntilQueued(port.SlaveFd(), count) ? "1" : "0");
    }
    return "UNKNOWN " + request;
}

}  // namespace

int main() {
    PseudoTerminal port;
    PseudoTerminal control;
    zr5::MakeRaw(control.SlaveFd());
    std::cout << "COM1 " << port.SlavePath() << "\nCOM2 " << control.SlavePath() << std::endl;
    std::string pending;
    for (;;) {
        const std::vector<std::uint8_t> got = control.Receive(1, std::chrono::hours(1));
        if (got.empty()) {
            continue;
        }
        if (got[0] != '\n') {
            pending += static_cast<char>(got[0]);
            continue;
        }
        const std::string answer = Answer(pending, port) + "\n";
        pending.clear();
        control.Send({answer.begin(), answer.end()});
    }
}
