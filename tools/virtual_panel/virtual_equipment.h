#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "pseudo_terminal.h"
#include "wake_pipe.h"

namespace zr5 {

// A command the equipment knows and what it answers to it.
struct EquipmentReply {
    std::vector<std::uint8_t> command;
    std::vector<std::uint8_t> answer;
};

struct EquipmentBehaviour {
    std::vector<EquipmentReply> replies;
    int answerDelayMs = 50;  // from the arrival of a command's last byte to the answer
};

// The line of the terminal as the near side set it: what a pseudo-terminal keeps of it. It
// keeps no parity and no data bits.
struct TerminalLine {
    std::uint32_t baudRate = 0;  // 0 for a rate other than the editor's nine
    bool twoStopBits = false;
    bool operator==(const TerminalLine&) const = default;
};
TerminalLine ReadTerminalLine(int fd);

// The equipment a key panel talks to, on the far side of a pseudo-terminal: the editor opens
// DevicePath() as its serial port and fires commands at it. A thread of its own keeps every
// byte it receives, with the line it arrived on, and answers a command it knows once the
// bytes received since its last answer end with that command.
class VirtualEquipment {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    explicit VirtualEquipment(EquipmentBehaviour behaviour);
    ~VirtualEquipment();
    VirtualEquipment(const VirtualEquipment&) = delete;
    VirtualEquipment& operator=(const VirtualEquipment&) = delete;

    const std::string& DevicePath() const { return terminal_.SlavePath(); }

    // Every byte received, in order.
    std::vector<std::uint8_t> Received() const;
    // The line that byte `index` of Received() arrived on.
    TerminalLine LineAt(std::size_t index) const;
    // The line as it is now.
    TerminalLine Line() const { return ReadTerminalLine(terminal_.SlaveFd()); }
    // How many answers have been written.
    std::size_t AnswersGiven() const;

    // Waits until at least `count` bytes have been received; false on time-out.
    bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Take(std::span<const std::uint8_t> bytes);
    const EquipmentReply* KnownCommandAtEnd() const;
    bool AnswerAfterDelay(const EquipmentReply& reply,
                          std::chrono::steady_clock::time_point arrival);

    PseudoTerminal terminal_;
    EquipmentBehaviour behaviour_;
    WakePipe stop_;
    // What arrived since the last answer; only the serving thread touches it.
    std::vector<std::uint8_t> unanswered_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::uint8_t> received_;
    std::vector<TerminalLine> lines_;  // one per received byte
    std::size_t answers_ = 0;

    std::thread thread_;
};

}  // namespace zr5
