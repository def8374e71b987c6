#include "virtual_equipment.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace zr5 {
namespace {

constexpr std::size_t kChunkSize = 512;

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
    const int master = terminal_.MasterFd();
    std::array<std::uint8_t, kChunkSize> chunk;
    while (stop_.Wait(master, POLLIN, -1) == WakePipe::Outcome::Ready) {
        const ssize_t got = read(master, chunk.data(), chunk.size());
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        if (got <= 0) {
            continue;
        }
        const auto arrival = std::chrono::steady_clock::now();
        Take(chunk.data(), static_cast<std::size_t>(got));
        if (const EquipmentReply* reply = KnownCommandAtEnd()) {
            unanswered_.clear();
            if (!AnswerAfterDelay(*reply, arrival)) {
                return;
            }
        }
    }
}

// The line is read as the bytes are taken, while the near side still talks on it.
void VirtualEquipment::Take(const std::uint8_t* bytes, std::size_t count) {
    const TerminalLine line = Line();
    unanswered_.insert(unanswered_.end(), bytes, bytes + count);
    {
        std::lock_guard lock(mutex_);
        received_.insert(received_.end(), bytes, bytes + count);
        lines_.insert(lines_.end(), count, line);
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
    const auto moment = arrival + std::chrono::milliseconds(behaviour_.answerDelayMs);
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(moment - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        if (stop_.Wait(-1, 0, static_cast<int>(left.count())) == WakePipe::Outcome::Woken) {
            return false;
        }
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
