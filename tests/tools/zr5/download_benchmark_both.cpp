// Times a whole download two ways against the virtual panel on a pseudo-terminal, on the real
// clock: the zr5 executable from its start to its exit, and the editor's window (offscreen)
// from the Load command to its final text, after opening the same file. Each is set against
// the least time the exchange's pauses and the panel's answer delay allow.
// Usage: download_benchmark_both [runs]
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "child_process.h"
#include "download/download_dialog.h"
#include "test_window.h"
#include "virtual_panel.h"
#include "zr5_fixture.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kSendPauseMs = 30;
constexpr int kConnectWaitMs = 2000;
constexpr int kBlocks = 63;
// The dialog's connect step runs at the first tick of its 50 ms timer.
constexpr int kDialogFirstTickMs = 50;

int FloorMs() {
    const int blockFloorMs = std::max(kSendPauseMs, zr5::PanelBehaviour{}.answerDelayMs);
    return kSendPauseMs + kConnectWaitMs + kBlocks * blockFloorMs;
}

double TimeTool(const std::string& file) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    const auto start = SteadyClock::now();
    zr5::test::ChildProcess tool(ZR5_TOOL, {"download", file, "--port", panel.DevicePath()});
    const int exitCode = tool.Wait();
    const auto end = SteadyClock::now();
    if (exitCode != 0) {
        std::fprintf(stderr, "zr5 download ended with %d: %s\n", exitCode, tool.Err().c_str());
        std::exit(1);
    }
    return Ms(end - start).count();
}

double TimeWindow(const std::string& file) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    qputenv("ZR5_COM1", QByteArray::fromStdString(panel.DevicePath()));
    zr5::ScriptedPrompts prompts;
    auto window = zr5::testing::MakeTestWindow(prompts);
    prompts.queueFile(QString::fromStdString(file));
    window->files().N6Click();
    zr5::TForm5& dialog = *window->Form5;
    SteadyClock::time_point start;
    SteadyClock::time_point end;
    QTimer::singleShot(0, &dialog, [&] {
        // Looks every millisecond for the final text, so the measure is not coarser than that.
        QTimer look;
        look.setTimerType(Qt::PreciseTimer);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (end == SteadyClock::time_point{} && dialog.Button1->isVisible() &&
                !dialog.Exchanging()) {
                end = SteadyClock::now();
            }
        });
        look.start(1);
        if (!QTest::qWaitFor([&] { return end != SteadyClock::time_point{}; }, 60000)) {
            std::fprintf(stderr, "the window gave no final text within a minute\n");
        }
        dialog.Button1->click();
    });
    start = SteadyClock::now();
    window->ui.N3->trigger();
    if (dialog.Label1->text() != QString::fromUtf8("載入成功")) {
        std::fprintf(stderr, "the window ended with %s\n", qPrintable(dialog.Label1->text()));
        std::exit(1);
    }
    return Ms(end - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    zr5::test::FixtureFile fixture;
    fixture.UseKey(1);
    fixture.SetTx(1, {0x41, 0x42});
    char directory[] = "/tmp/zr5-benchmark-XXXXXX";
    const std::string file = std::string(mkdtemp(directory)) + "/door.zr5";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(fixture.bytes.data()),
               static_cast<std::streamsize>(fixture.bytes.size()));

    const int floorMs = FloorMs();
    std::printf(
        "Floor of a %d-block download: %d ms (the window's dialog adds its first %d ms "
        "timer tick)\n\n",
        kBlocks, floorMs, kDialogFirstTickMs);
    std::vector<double> tool;
    std::vector<double> window;
    for (int run = 1; run <= runs; ++run) {
        tool.push_back(TimeTool(file));
        window.push_back(TimeWindow(file));
        std::printf("run %d: zr5 download %.1f ms (%.4f x floor), window %.1f ms (%.4f x floor)\n",
                    run, tool.back(), tool.back() / floorMs, window.back(),
                    window.back() / floorMs);
    }
    const double bestTool = *std::min_element(tool.begin(), tool.end());
    const double bestWindow = *std::min_element(window.begin(), window.end());
    std::printf(
        "\nbest of %d against a %d ms floor: zr5 download %.1f ms, ratio %.4f; window "
        "%.1f ms, ratio %.4f (%.4f without its first timer tick)\n",
        runs, floorMs, bestTool, bestTool / floorMs, bestWindow, bestWindow / floorMs,
        (bestWindow - kDialogFirstTickMs) / floorMs);
    std::remove(file.c_str());
    return 0;
}
