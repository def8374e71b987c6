// Times a whole download three ways in every round, one after the other, each against a fresh
// virtual panel on a pseudo-terminal that answers 50 ms after a frame arrives:
//   window  the editor's window (offscreen), from the Load command to its result;
//   zr5     `zr5 download`, from its start to its exit;
//   floor   a bare exchange on the terminal that only sends the frames, keeps the protocol's
//           pauses (30 + 2,000 ms after the connect request, 30 ms after each block) and takes
//           each answer the moment it lands: what any program doing the job must pay here.
// The window is set against the floor plus its dialog's first 50 ms timer tick, which it waits
// before the connect step; zr5 against the floor itself. The panel's own lateness, from each
// answer's due moment to its last byte handed to the terminal, is printed beside them.
// Usage: download_benchmark_both [rounds]
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "download/download_dialog.h"
#include "download/download_frames.h"
#include "download/download_job.h"
#include "figures.h"
#include "scratch_file.h"
#include "test_window.h"
#include "virtual_panel.h"
#include "zr5_fixture.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using Us = std::chrono::duration<double, std::micro>;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

constexpr auto kSendPause = 30ms;
constexpr auto kConnectWait = 2000ms;
constexpr auto kDialogFirstTick = 50ms;
constexpr auto kPatience = 60s;  // reached only when a download is stuck

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "download_benchmark_both: %s\n", what.c_str());
    std::exit(1);
}

// One measure's times and the lateness of the panels that served it.
struct Measure {
    std::vector<double> ms;
    std::vector<double> panelLatenessUs;

    void Add(double runMs, const zr5::VirtualPanel& panel) {
        ms.push_back(runMs);
        for (const std::chrono::nanoseconds late : panel.AnswerLateness()) {
            panelLatenessUs.push_back(Us(late).count());
        }
    }
};

// Sends what the driver would: every byte written and drained.
void SendFrame(int fd, const zr5::Frame& frame) {
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t put = write(fd, frame.data() + done, frame.size() - done);
        if (put < 0 && errno != EINTR) {
            Fail("the floor's write failed");
        }
        done += put > 0 ? static_cast<std::size_t>(put) : 0;
    }
    tcdrain(fd);
}

// Everything that arrives until `count` bytes are in.
Bytes ReceiveAtLeast(int fd, std::size_t count) {
    Bytes got;
    std::uint8_t chunk[256];
    while (got.size() < count) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, std::chrono::milliseconds(kPatience).count()) <= 0) {
            Fail("the panel did not answer the floor's exchange");
        }
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            got.insert(got.end(), chunk, chunk + n);
        }
    }
    return got;
}

void Floor(const zr5::DownloadJob& job, Measure& measure) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    const int fd = open(panel.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        Fail("cannot open " + panel.DevicePath());
    }
    zr5::MakeRaw(fd);
    const auto start = SteadyClock::now();
    SendFrame(fd, zr5::BuildConnectRequest());
    std::this_thread::sleep_for(kSendPause + kConnectWait);
    const std::size_t identityEnd = 7 + job.identityString.size();
    if (ReceiveAtLeast(fd, identityEnd).size() != identityEnd) {
        Fail("the floor's connect answer is not the identity alone");
    }
    for (int i = 0; i < zr5::KeyBlockCount(job.advancedFlag); ++i) {
        SendFrame(fd, zr5::BuildKeyBlock(job.table[i], i, job.relay1, job.relay2, job.relay3));
        std::this_thread::sleep_for(kSendPause);
        if (ReceiveAtLeast(fd, 2) != Bytes{'O', 'K'}) {
            Fail("the floor's block " + std::to_string(i) + " was not answered OK");
        }
    }
    const auto end = SteadyClock::now();
    close(fd);
    measure.Add(Ms(end - start).count(), panel);
}

void Tool(const std::string& file, Measure& measure) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    const auto start = SteadyClock::now();
    zr5::test::ChildProcess tool(ZR5_TOOL, {"download", file, "--port", panel.DevicePath()});
    const int exitCode = tool.Wait();
    const auto end = SteadyClock::now();
    if (exitCode != 0) {
        Fail("zr5 download ended with " + std::to_string(exitCode) + ": " + tool.Err());
    }
    measure.Add(Ms(end - start).count(), panel);
}

// Notes the moment the dialog shows its OK button, which it does once the result text is in
// place, and presses it so the modal dialog ends.
class ResultWatch final : public QObject {
public:
    explicit ResultWatch(QAbstractButton& button) : button_(button) {
        button.installEventFilter(this);
    }

    SteadyClock::time_point shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && shown == SteadyClock::time_point{}) {
            shown = SteadyClock::now();
            QTimer::singleShot(0, &button_, [this] { button_.click(); });
        }
        return false;
    }

private:
    QAbstractButton& button_;
};

void Window(const std::string& file, Measure& measure) {
    zr5::VirtualPanel panel(zr5::PanelBehaviour{});
    qputenv("ZR5_COM1", QByteArray::fromStdString(panel.DevicePath()));
    zr5::ScriptedPrompts prompts;
    auto window = zr5::testing::MakeTestWindow(prompts);
    prompts.queueFile(QString::fromStdString(file));
    window->files().N6Click();
    zr5::TForm5& dialog = *window->Form5;
    ResultWatch watch(*dialog.Button1);
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { Fail("the window gave no result"); });
    stuck.start(kPatience);
    const auto start = SteadyClock::now();
    zr5::testing::Named<QAction>(*window, "N3")->trigger();
    if (dialog.Label1->text() != QString::fromUtf8("載入成功")) {
        Fail("the window ended with " + dialog.Label1->text().toStdString());
    }
    measure.Add(Ms(watch.shown - start).count(), panel);
}

std::string WriteFixture() {
    zr5::test::FixtureFile fixture;
    fixture.UseKey(1);
    fixture.SetTx(1, {0x41, 0x42});
    const std::string file = zr5::bench::WriteScratchFile("door.zr5", fixture.bytes);
    if (file.empty()) {
        Fail("cannot write a file under /tmp");
    }
    return file;
}

std::vector<std::uint8_t> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintMeasure(const char* name, const Measure& measure) {
    using zr5::bench::Describe;
    using zr5::bench::SpreadOf;
    std::printf("%-7s %s\n", name, Describe(SpreadOf(measure.ms), 1, " ms").c_str());
    std::printf("        panel's lateness over %zu answers: %s\n", measure.panelLatenessUs.size(),
                Describe(SpreadOf(measure.panelLatenessUs), 0, " us").c_str());
}

// Each round's time over the same round's floor (plus `extra`), so both ran under one load.
std::vector<double> Ratios(const Measure& measure, const Measure& floor, double extraMs) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measure.ms.size(); ++i) {
        ratios.push_back(measure.ms[i] / (floor.ms[i] + extraMs));
    }
    return ratios;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const std::string file = WriteFixture();
    const std::optional<zr5::DownloadJob> job =
        zr5::DownloadJobForOpenedFile(zr5::OpenInNewlyStartedWindow(ReadAll(file)));
    if (!job) {
        Fail("the fixture is not a file the window loads");
    }
    const int blocks = zr5::KeyBlockCount(job->advancedFlag);
    const int answerMs = zr5::PanelBehaviour{}.answerDelayMs;
    std::printf(
        "%d rounds of window, zr5, floor; %d blocks, the panel answering %d ms after a frame\n"
        "nominal floor: zr5 %d + %d x %d = %d ms; window %d ms more for its first tick\n"
        "load average at the start: %s\n\n",
        rounds, blocks, answerMs, int(kSendPause.count() + kConnectWait.count()), blocks, answerMs,
        int(kSendPause.count() + kConnectWait.count()) + blocks * answerMs,
        int(kDialogFirstTick.count()), zr5::bench::LoadAverage().c_str());

    Measure window;
    Measure tool;
    Measure floor;
    for (int round = 1; round <= rounds; ++round) {
        Window(file, window);
        Tool(file, tool);
        Floor(*job, floor);
        std::printf("round %d: window %.1f ms, zr5 %.1f ms, floor %.1f ms\n", round,
                    window.ms.back(), tool.ms.back(), floor.ms.back());
        std::fflush(stdout);
    }
    zr5::bench::RemoveScratchFile(file);

    std::printf("\n");
    PrintMeasure("window", window);
    PrintMeasure("zr5", tool);
    PrintMeasure("floor", floor);
    const double tickMs = Ms(kDialogFirstTick).count();
    using zr5::bench::Describe;
    using zr5::bench::SpreadOf;
    std::printf("\nwindow / (floor + %.0f ms first tick), per round: %s\n", tickMs,
                Describe(SpreadOf(Ratios(window, floor, tickMs)), 4, " x").c_str());
    std::printf("zr5 / floor, per round: %s\n",
                Describe(SpreadOf(Ratios(tool, floor, 0)), 4, " x").c_str());
    std::printf("load average at the end: %s\n", zr5::bench::LoadAverage().c_str());
    return 0;
}
