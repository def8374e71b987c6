#pragma once

#include <string>

namespace zr5 {

// A pseudo-terminal whose slave side plays a serial port for the editor. The slave is held
// open here as well, so the master never sees a hang-up while the editor closes and reopens
// the port, and it is set raw so that nothing is echoed or translated.
class PseudoTerminal {
public:
    // Throws std::system_error when the system has no pseudo-terminal to give.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Non-blocking.
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Puts a terminal into raw mode: 8 data bits, no echo, no translation, reads return what has
// arrived. Throws std::system_error on failure.
void MakeRaw(int fd);

}  // namespace zr5
