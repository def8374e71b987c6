/*
 * Two waits that a WakePipe can cut short: one hands the bytes arriving on the master to a
 * handler, the other sleeps until a given moment.
 */
#include "master_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zr5 {
namespace {

constexpr std::size_t kChunkSize = 512;

}  // namespace

void ReadMaster(const PseudoTerminal& terminal, const WakePipe& stop,
                const MasterChunkHandler& take) {
    const int master = terminal.MasterFd();
    std::array<std::uint8_t, kChunkSize> chunk;
    while (stop.Wait(master, POLLIN, -1) == WakePipe::Outcome::Ready) {
        const ssize_t got = read(master, chunk.data(), chunk.size());
        // An empty non-blocking read or an interrupted one is no failure and leads to another
        // wait; other errors end the reading.
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        if (got <= 0) {
            continue;
        }
        if (!take(std::span(chunk.data(), static_cast<std::size_t>(got)),
                  std::chrono::steady_clock::now())) {
            return;
        }
    }
}

bool PauseUntil(const WakePipe& stop, std::chrono::steady_clock::time_point moment) {
    for (;;) {
        // Rounded up, since 0.4 ms cut down to 0 would end the pause before its moment; it waits 1
        // ms instead.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(moment - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return true;
        }
        if (stop.Wait(-1, 0, static_cast<int>(left.count())) == WakePipe::Outcome::Woken) {
            return false;
        }
    }
}

}  // namespace zr5
