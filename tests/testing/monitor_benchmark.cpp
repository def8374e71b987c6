// Measures the response monitor as the editor runs it: the real window and receive thread,
// the real driver, and a pseudo-terminal whose far side plays the panel. Prints the process's
// CPU use and wake-ups while the monitor is open and idle, and the delay from the last byte of
// a key's command to the first byte of its answer, next to the floor the receive loop sets.
// Usage: monitor_benchmark [idle-seconds [commands]] [--screenshot FILE]
//   With --screenshot, the screen is saved once the last answer is shown; run it on a display
//   (xvfb-run with QT_QPA_PLATFORM=xcb) to see the window as a user would.
#include <sys/resource.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "pseudo_terminal.h"
#include "support/test_window.h"
#include "testing/response_monitor_window.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;
using Bytes = std::vector<std::uint8_t>;

const Bytes kCommand{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
const Bytes kAnswer{0x02, 0x4F, 0x4B};

struct ProcessUse {
    double cpuSeconds = 0;
    long contextSwitches = 0;  // each one a thread of the process that slept and woke
};

ProcessUse CurrentProcessUse() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

// Runs the window's event loop for `seconds` and prints the share of one core the process
// used and how often its threads woke.
void PrintIdleUse(int seconds) {
    const ProcessUse before = CurrentProcessUse();
    const auto wallBefore = std::chrono::steady_clock::now();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    const ProcessUse after = CurrentProcessUse();
    std::printf(
        "idle with the monitor open, over %d s: %.2f %% of one core, %.1f wake-ups per "
        "second\n",
        seconds, 100.0 * (after.cpuSeconds - before.cpuSeconds) / wall.count(),
        double(after.contextSwitches - before.contextSwitches) / wall.count());
}

void PrintDelays(std::vector<double> delays) {
    if (delays.empty()) {
        std::printf("no answer arrived\n");
        return;
    }
    std::sort(delays.begin(), delays.end());
    const double mean = std::accumulate(delays.begin(), delays.end(), 0.0) / double(delays.size());
    std::printf(
        "answer delay over %zu commands: min %.1f ms, median %.1f ms, mean %.1f ms, "
        "max %.1f ms\n",
        delays.size(), delays.front(), delays[delays.size() / 2], mean, delays.back());
    std::printf(
        "floor of the receive loop: a burst is evaluated once 30 ms pass without a byte, "
        "plus a flush and the hop to the window's thread\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString screenshot;
    if (const qsizetype at = args.indexOf("--screenshot"); at >= 0 && at + 1 < args.size()) {
        screenshot = args.at(at + 1);
        args.remove(at, 2);
    }
    const int idleSeconds = args.size() > 0 ? args.at(0).toInt() : 30;
    const int commands = args.size() > 1 ? args.at(1).toInt() : 20;

    zr5::PseudoTerminal farSide;
    qputenv("ZR5_COM1", QByteArray::fromStdString(farSide.SlavePath()));
    zr5::ScriptedPrompts prompts;
    zr5::testing::TestWindow window(prompts);
    zr5::KeyTable& table = window.state.Table;
    std::copy(kCommand.begin(), kCommand.end(), table[3].begin() + zr5::offset::kData);
    std::copy(kAnswer.begin(), kAnswer.end(), table[3].begin() + zr5::kAnswerFirst);
    window.show();
    zr5::TForm3& monitor = *window.Form3;
    monitor.open();

    if (idleSeconds > 0) {
        PrintIdleUse(idleSeconds);
        std::fflush(stdout);
    }

    // The panel's side runs on a thread of its own while the window's loop answers.
    std::vector<double> delays;
    QEventLoop loop;
    std::thread panel([&] {
        for (int i = 0; i < commands; ++i) {
            farSide.Send(kCommand);
            const auto sent = std::chrono::steady_clock::now();
            const Bytes first = farSide.Receive(1, std::chrono::seconds(5));
            const auto answered = std::chrono::steady_clock::now();
            if (first.size() == 1 && farSide.Receive(2, std::chrono::seconds(5)).size() == 2) {
                delays.push_back(Ms(answered - sent).count());
            }
            // Past the follow-up window, so that the next command is answered again.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    panel.join();
    PrintDelays(delays);

    if (!screenshot.isEmpty()) {
        const bool saved = monitor.screen()->grabWindow(0).save(screenshot);
        std::printf("%s %s\n", saved ? "screenshot saved to" : "could not save",
                    qPrintable(screenshot));
    }
    monitor.close();
    return 0;
}
