/*
 * Plays the panel's side of the line on one serving thread: incoming bytes are stored, cut into
 * frames, and each frame is recorded and answered before the next is looked at. The lists that
 * callers read are guarded by one mutex, and every growth a waiter can wait for is followed by a
 * notification on the shared condition variable. The stop pipe interrupts the thread's waits, so
 * destruction need not sit out an answer's delay or an editor that has stopped reading.
 */
#include "virtual_panel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "frame_log.h"
#include "master_reader.h"
#include "model/key_record.h"

namespace zr5 {

VirtualPanel::VirtualPanel(PanelBehaviour behaviour, const std::string& recordPath)
    : responder_(std::move(behaviour)) {
    // Nothing the panel writes may come back to it as an echo before the editor opens the port.
    MakeRaw(terminal_.SlaveFd());
    if (!recordPath.empty()) {
        record_.open(recordPath, std::ios::out | std::ios::trunc);
        if (!record_) {
            throw std::system_error(errno, std::generic_category(), "open " + recordPath);
        }
    }
    // Started last, because the thread uses the terminal and the record file at once, and a
    // failure to open the file then leaves no running thread behind.
    thread_ = std::thread(&VirtualPanel::Serve, this);
}

VirtualPanel::~VirtualPanel() {
    stop_.Wake();
    thread_.join();
}

std::vector<Frame> VirtualPanel::Frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<std::vector<std::uint8_t>> VirtualPanel::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

std::vector<std::chrono::nanoseconds> VirtualPanel::AnswerLateness() const {
    std::lock_guard lock(mutex_);
    return lateness_;
}

bool VirtualPanel::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
}

bool VirtualPanel::WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
}

std::vector<std::uint8_t> VirtualPanel::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool VirtualPanel::WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool VirtualPanel::PressKey(const KeyRecord& record) {
    const std::vector<std::uint8_t> command = TxCommand(record);
    // A record without a command gives false before the terminal is touched.
    return !command.empty() && WriteAll(command);
}

void VirtualPanel::Serve() {
    ReadMaster(terminal_, stop_, [this](std::span<const std::uint8_t> bytes, auto arrival) {
        {
            // The lock ends with this block: Answer takes the same mutex, which is not recursive.
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), bytes.begin(), bytes.end());
        }
        changed_.notify_all();
        splitter_.Append(bytes);
        while (const std::optional<Frame> frame = splitter_.Next()) {
            // After a hang-up, frames still waiting in the splitter are neither listed nor
            // answered.
            if (!Answer(*frame, arrival)) {
                return false;
            }
        }
        return true;
    });
}

bool VirtualPanel::Answer(const Frame& frame, std::chrono::steady_clock::time_point arrival) {
    {
        std::lock_guard lock(mutex_);
        frames_.push_back(frame);
    }
    changed_.notify_all();
    if (record_.is_open()) {
        // endl flushes every line, so the file can be followed while the panel runs.
        record_ << FrameLine(frame) << std::endl;
    }
    if (responder_.HangsUpAt(frame)) {
        terminal_.HangUp();
        return false;
    }
    std::vector<std::uint8_t> answer = responder_.Respond(frame);
    // The delay runs from the bytes' arrival, not from here, so time spent on recording does not
    // lengthen it. With an arrival at 1000 ms and a delay of 50, the answer is due at 1050;
    // finished at 1052, it is 2 ms late.
    const auto moment = arrival + std::chrono::milliseconds(responder_.AnswerDelayMs(frame));
    // The order matters: a silent frame skips the delay, and nothing is written if the pause is
    // cut short.
    const bool written = !answer.empty() && PauseUntil(stop_, moment) && WriteAll(answer);
    const auto writtenAt = std::chrono::steady_clock::now();
    if (!written) {
        // An answer that was not fully written keeps its place as an empty entry, so answer i
        // still belongs to frame i. Lateness gets no entry for it, so its indexes can fall behind
        // those of the answers.
        answer.clear();
    }
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
        if (written) {
            lateness_.push_back(writtenAt - moment);
        }
    }
    changed_.notify_all();
    return true;
}

// Waits for room while the editor is not reading, but never past the panel's destruction.
bool VirtualPanel::WriteAll(const std::vector<std::uint8_t>& bytes) {
    const int master = terminal_.MasterFd();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(master, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (stop_.Wait(master, POLLOUT, -1) == WakePipe::Outcome::Woken) {
            // Reached when the terminal has no room, the write was interrupted or it took nothing.
            // Once there is room, the loop goes on from the first unwritten byte.
            return false;
        }
    }
    return true;
}

}  // namespace zr5
