/*
 * Logs a serial exchange to a file, with times counted from Create. TranscribedLink passes each
 * frame to the real link and then enters it; entries from different threads take turns on the
 * mutex. Write errors do not stop the exchange: the first is kept until Close returns it.
 */
#include "transcript.h"

#include <cerrno>
#include <cstring>

#include "terminal_text.h"

namespace zr5::tool {

Transcript::~Transcript() {
    Close();
}

std::optional<std::string> Transcript::Close() {
    const std::lock_guard lock(mutex_);
    // Clearing the pointer lets the destructor call Close again without closing twice; a later
    // call returns the same failure.
    if (file_ != nullptr) {
        Written(std::fclose(file_));
        file_ = nullptr;
    }
    return failure_;
}

// Call it with the mutex held, right after the write, while errno still tells the reason.
void Transcript::Written(int result) {
    if (result < 0 && !failure_) {
        failure_ = std::string(std::strerror(errno));
    }
}

std::optional<std::string> Transcript::Create(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        return std::string(std::strerror(errno));
    }
    start_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

void Transcript::Note(std::string_view text) {
    const std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        Written(std::fprintf(file_, "# %.*s\n", static_cast<int>(text.size()), text.data()));
        Written(std::fflush(file_));
    }
}

void Transcript::Sent(std::span<const std::uint8_t> bytes, bool accepted, Moment handedOver) {
    Line(handedOver, accepted ? "sent" : "not sent (write failed)", bytes);
}

void Transcript::Received(std::span<const std::uint8_t> bytes) {
    Line(std::chrono::steady_clock::now(), "received", bytes);
}

void Transcript::Line(Moment moment, std::string_view what, std::span<const std::uint8_t> bytes) {
    const std::chrono::duration<double, std::milli> since = moment - start_;
    const std::string hex = HexBytes(bytes);
    const std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        Written(std::fprintf(file_, "%10.1f %.*s %zu: %s\n", since.count(),
                             static_cast<int>(what.size()), what.data(), bytes.size(),
                             hex.c_str()));
    }
}

bool TranscribedLink::SendBytes(std::span<const std::uint8_t> bytes) {
    // Taken before the send, so a reply arriving while SendBytes still runs does not get an
    // earlier time than its frame.
    const Transcript::Moment handedOver = std::chrono::steady_clock::now();
    const bool accepted = link_.SendBytes(bytes);
    transcript_.Sent(bytes, accepted, handedOver);
    return accepted;
}

}  // namespace zr5::tool
