#include "master_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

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

// poll(2) counts whole milliseconds and rounds up, which would make every answer up to a
// millisecond late; it carries the wait, interruptibly, to within a millisecond of the moment,
// and a sleep to the exact moment does the rest.
bool PauseUntil(const WakePipe& stop, std::chrono::steady_clock::time_point moment) {
    using std::chrono::milliseconds;
    for (;;) {
        const auto coarse =
            std::chrono::floor<milliseconds>(moment - std::chrono::steady_clock::now()) -
            milliseconds(1);
        if (coarse.count() <= 0) {
            std::this_thread::sleep_until(moment);
            return true;
        }
        if (stop.Wait(-1, 0, static_cast<int>(coarse.count())) == WakePipe::Outcome::Woken) {
            return false;
        }
    }
}

}  // namespace zr5
