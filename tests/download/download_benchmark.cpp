// Times a full download through the editor's serial driver to the virtual panel over a
// pseudo-terminal, on the real clock, and sets it against the least time the exchange's own
// pauses and the panel's answer delay allow.
// Usage: download_benchmark [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "download/download_exchange.h"
#include "download/serial_link.h"
#include "platform/clock.h"
#include "serial/serial_port.h"
#include "virtual_panel.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Marks when the connect step ends and when the last block is acknowledged.
class Stopwatch final : public zr5::DownloadObserver {
public:
    void StatusChanged(zr5::DownloadStatus status) override {
        if (status == zr5::DownloadStatus::Downloading) {
            connected = Clock::now();
        }
    }
    void BlocksAcknowledged(int, int) override { lastAcknowledged = Clock::now(); }

    Clock::time_point connected;
    Clock::time_point lastAcknowledged;
};

// The driver's messages would mean the port did not open or failed; its debug lines are one
// per write and would only slow the run down.
class MessagesToStderr final : public zr5::SerialReporter {
public:
    void ShowMessage(std::string_view text, Icon) override {
        std::fprintf(stderr, "driver: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    void DebugLine(std::string_view) override {}
};

struct Timing {
    double totalMs;
    double connectMs;
    double perBlockMs;
};

Timing TimeOneDownload(const zr5::DownloadJob& job, int blocks) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    setenv("ZR5_COM1", panel.DevicePath().c_str(), 1);
    MessagesToStderr reporter;
    zr5::SerialPort port(reporter);
    port.OpenSerial(19200, 8, zr5::Parity::None, zr5::StopBits::One);
    zr5::SerialLink link(port);
    zr5::SystemClock clock;
    Stopwatch stopwatch;
    zr5::DownloadExchange exchange(link, clock, stopwatch);
    const auto start = Clock::now();
    const zr5::DownloadStatus status = exchange.Run(job);
    const auto end = Clock::now();
    if (status != zr5::DownloadStatus::Succeeded) {
        std::fprintf(stderr, "download did not succeed (status %d)\n", static_cast<int>(status));
        std::exit(1);
    }
    return {Ms(end - start).count(), Ms(stopwatch.connected - start).count(),
            Ms(stopwatch.lastAcknowledged - stopwatch.connected).count() / blocks};
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    zr5::DownloadJob job;
    zr5::ResetAtStartUp(job.table);
    const int blocks = zr5::KeyBlockCount(job.advancedFlag);
    const int answerDelayMs = zr5::PanelBehaviour{}.answerDelayMs;

    constexpr int kSendPauseMs = 30;
    constexpr int kConnectWaitMs = 2000;
    const int connectFloorMs = kSendPauseMs + kConnectWaitMs;
    // The panel answers answerDelayMs after a block arrives, while the exchange pauses 30 ms
    // after sending and then polls: the two run side by side, so a block costs the longer.
    const int blockFloorMs = std::max(kSendPauseMs, answerDelayMs);
    const int floorMs = connectFloorMs + blocks * blockFloorMs;

    std::printf("Floor of a %d-block download:\n", blocks);
    std::printf("  connect step: %d ms pause + %d ms wait for the answer = %d ms (fixed)\n",
                kSendPauseMs, kConnectWaitMs, connectFloorMs);
    std::printf(
        "  per block: the %d ms pause after sending overlaps the panel's %d ms answer\n"
        "  delay, which starts when the block arrives, so max(%d, %d) = %d ms\n",
        kSendPauseMs, answerDelayMs, kSendPauseMs, answerDelayMs, blockFloorMs);
    std::printf("  total: %d + %d x %d = %d ms\n\n", connectFloorMs, blocks, blockFloorMs, floorMs);

    std::vector<double> totals;
    for (int run = 1; run <= runs; ++run) {
        const Timing t = TimeOneDownload(job, blocks);
        totals.push_back(t.totalMs);
        std::printf("run %d: %.1f ms wall (connect %.1f ms, %.2f ms per block), %.3f x floor\n",
                    run, t.totalMs, t.connectMs, t.perBlockMs, t.totalMs / floorMs);
    }
    const double best = *std::min_element(totals.begin(), totals.end());
    std::printf("\nbest of %d: %.1f ms wall against a %d ms floor: ratio %.3f\n", runs, best,
                floorMs, best / floorMs);
    return 0;
}
