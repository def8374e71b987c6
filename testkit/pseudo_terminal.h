#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zr5 {

// A pseudo-terminal whose slave plays a serial port: the near side (the editor, or a test's
// link) opens SlavePath(), and the far side (the virtual panel, or a test) works the master.
// The slave is held open here as well, so the master never sees a hang-up while the near side
// closes and reopens the port, and so that the line the near side set can be read back. The
// slave's line stays as the system made it until someone sets it.
class PseudoTerminal {
public:
    // Throws std::system_error when the system has no pseudo-terminal to give.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Non-blocking; -1 once the far side has hung up.
    int MasterFd() const { return master_; }
    int SlaveFd() const { return slave_; }
    const std::string& SlavePath() const { return slavePath_; }

    // The far side writes every byte, waiting for room while the near side does not read.
    // Throws std::system_error when the terminal fails.
    void Send(const std::vector<std::uint8_t>& bytes);
    // The far side reads exactly `count` bytes, or what came before `patience` ran out.
    std::vector<std::uint8_t> Receive(std::size_t count, std::chrono::milliseconds patience);
    // Waits until the slave's input queue is empty, so the near side has read every byte that
    // reached it; false when `patience` ran out first. The kernel may still be moving bytes
    // from the master towards that queue.
    bool WaitUntilTaken(std::chrono::milliseconds patience) const;
    // The far side hangs up.
    void HangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Puts a terminal into raw mode: 8 data bits, no echo, no translation, reads return what has
// arrived. Throws std::system_error on failure.
void MakeRaw(int fd);

}  // namespace zr5
