#include "virtual_equipment.h"

#include <termios.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "master_reader.h"

namespace zr5 {
namespace {

// The editor's rates that have a constant of their own; 7200 and 14400 are set by number,
// which the C library's view of the line does not show.
constexpr std::array<std::pair<speed_t, std::uint32_t>, 7> kRates{{{B1200, 1200},
                                                                   {B1800, 1800},
                                                                   {B2400, 2400},
                                                                   {B4800, 4800},
                                                                   {B9600, 9600},
                                                                   {B19200, 19200},
                                                                   {B38400, 38400}}};

}  // namespace

TerminalLine ReadTerminalLine(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return {};
    }
    TerminalLine line;
    const speed_t speed = cfgetospeed(&settings);
    for (const auto& [constant, rate] : kRates) {
        if (speed == constant) {
            line.baudRate = rate;
        }
    }
    line.twoStopBits = (settings.c_cflag & CSTOPB) != 0;
    return line;
}

VirtualEquipment::VirtualEquipment(EquipmentBehaviour behaviour)
    : behaviour_(std::move(behaviour)) {
    // Nothing the equipment writes may come back to it as an echo before the editor opens
    // the port.
    MakeRaw(terminal_.SlaveFd());
    thread_ = std::thread(&VirtualEquipment::Serve, this);
}

VirtualEquipment::~VirtualEquipment() {
    stop_.Wake();
    thread_.join();
}

std::vector<std::uint8_t> VirtualEquipment::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

TerminalLine VirtualEquipment::LineAt(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < lines_.size() ? lines_[index] : TerminalLine{};
}

std::size_t VirtualEquipment::AnswersGiven() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

bool VirtualEquipment::WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void VirtualEquipment::Serve() {
    ReadMaster(terminal_, stop_, [this](std::span<const std::uint8_t> bytes, auto arrival) {
        Take(bytes);
        const EquipmentReply* reply = KnownCommandAtEnd();
        if (reply == nullptr) {
            return true;
        }
        unanswered_.clear();
        return AnswerAfterDelay(*reply, arrival);
    });
}

// The line is read as the bytes are taken, while the near side still talks on it.
void VirtualEquipment::Take(std::span<const std::uint8_t> bytes) {
    const TerminalLine line = Line();
    unanswered_.insert(unanswered_.end(), bytes.begin(), bytes.end());
    {
        std::lock_guard lock(mutex_);
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        lines_.insert(lines_.end(), bytes.size(), line);
    }
    changed_.notify_all();
}

const EquipmentReply* VirtualEquipment::KnownCommandAtEnd() const {
    for (const EquipmentReply& reply : behaviour_.replies) {
        if (!reply.command.empty() && unanswered_.size() >= reply.command.size() &&
            std::equal(reply.command.rbegin(), reply.command.rend(), unanswered_.rbegin())) {
            return &reply;
        }
    }
    return nullptr;
}

// False when the equipment is being destroyed or its terminal failed.
bool VirtualEquipment::AnswerAfterDelay(const EquipmentReply& reply,
                                        std::chrono::steady_clock::time_point arrival) {
    if (!PauseUntil(stop_, arrival + std::chrono::milliseconds(behaviour_.answerDelayMs))) {
        return false;
    }
    try {
        terminal_.Send(reply.answer);
    } catch (const std::system_error&) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        ++answers_;
    }
    changed_.notify_all();
    return true;
}

}  // namespace zr5
