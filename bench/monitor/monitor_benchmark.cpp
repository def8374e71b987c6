// Measures the response monitor three ways, each on a pseudo-terminal whose far side plays a
// panel pressing a key: `zr5 monitor` (its own process), the editor's window with its monitor
// open (offscreen, in this process), and the reference, a bare event-driven monitor on a thread
// of this process that answers once 30 ms pass without a byte. The commands go to the three in
// turn, with a random pause between sends (the seed is printed; pass it to repeat a run), and
// each is timed from the command's last byte to the answer's first. Before that, all stay idle
// for a while and their threads' wake-ups are counted from /proc.
// Usage: monitor_benchmark [commands [idle-seconds [seed]]] [--screenshot FILE]
//   With --screenshot, the screen is saved once the last answer is shown; run it on a display
//   (xvfb-run with QT_QPA_PLATFORM=xcb) to see the window as a user would.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "figures.h"
#include "pseudo_terminal.h"
#include "scratch_file.h"
#include "test_window.h"
#include "testing/response_monitor_window.h"
#include "wake_pipe.h"
#include "zr5_fixture.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Key 4 (index 3) sends 05 31 32 33 34 35 and expects 02 4F 4B back.
const Bytes kCommand{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
const Bytes kAnswer{0x02, 0x4F, 0x4B};
constexpr int kQuietMs = 30;
// Between two sends, so each monitor's next command comes well after its one-second follow-up
// window: three gaps of at least 400 ms lie between two commands to the same monitor.
constexpr int kLeastGapMs = 400;
constexpr int kGapJitterMs = 400;
constexpr auto kPatience = 5s;  // reached only when a monitor does not answer

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "monitor_benchmark: %s\n", what.c_str());
    std::exit(1);
}

std::string WriteFixture() {
    zr5::test::FixtureFile fixture;
    fixture.UseKey(4);
    fixture.SetTx(4, {0x31, 0x32, 0x33, 0x34, 0x35});
    fixture.SetRx1(4, {0x4F, 0x4B});
    const std::string file = zr5::bench::WriteScratchFile("monitor.zr5", fixture.bytes);
    if (file.empty()) {
        Fail("cannot write a file under /tmp");
    }
    return file;
}

// What an event-driven monitor needs and nothing more: it sleeps until a byte comes, ends the
// burst once 30 ms pass without another, and answers the key's command.
class ReferenceMonitor {
public:
    explicit ReferenceMonitor(const std::string& path)
        : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
        if (fd_ < 0) {
            Fail("cannot open " + path);
        }
        zr5::MakeRaw(fd_);
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "reference");
            Run();
        });
    }
    ~ReferenceMonitor() {
        stop_.Wake();
        thread_.join();
        close(fd_);
    }

private:
    void Run() {
        Bytes burst;
        int wait = -1;
        for (;;) {
            switch (stop_.Wait(fd_, POLLIN, wait)) {
                case zr5::WakePipe::Outcome::Woken:
                    return;
                case zr5::WakePipe::Outcome::Ready: {
                    std::uint8_t chunk[256];
                    const ssize_t got = read(fd_, chunk, sizeof chunk);
                    if (got > 0) {
                        burst.insert(burst.end(), chunk, chunk + got);
                    }
                    wait = kQuietMs;
                    break;
                }
                case zr5::WakePipe::Outcome::TimedOut:
                    if (burst == kCommand && write(fd_, kAnswer.data(), kAnswer.size()) > 0) {
                        tcdrain(fd_);
                    }
                    burst.clear();
                    wait = -1;
                    break;
            }
        }
    }

    int fd_;
    zr5::WakePipe stop_;
    std::thread thread_;
};

// A monitor under measure and the far side of its line.
struct Subject {
    const char* name;
    zr5::PseudoTerminal line;
    std::vector<double> delaysMs;
};

// Sends the command; the time from its last byte to the answer's first, or nothing when the
// answer did not come whole.
std::optional<double> TimeAnswer(zr5::PseudoTerminal& line) {
    line.Send(kCommand);
    const auto sent = SteadyClock::now();
    if (line.Receive(1, kPatience).size() != 1) {
        return std::nullopt;
    }
    const auto answered = SteadyClock::now();
    if (line.Receive(kAnswer.size() - 1, kPatience).size() != kAnswer.size() - 1) {
        return std::nullopt;
    }
    return Ms(answered - sent).count();
}

// A monitor that is still opening its port misses what comes before; the first answer says it
// listens. Then its follow-up window is left to close.
void AwaitListening(Subject& subject) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (TimeAnswer(subject.line)) {
            std::this_thread::sleep_for(1100ms);
            return;
        }
    }
    Fail(std::string(subject.name) + " never answered");
}

// Context switches of every thread of a process, by thread: each one a sleep and a wake.
using Switches = std::map<std::string, long>;

Switches ThreadSwitches(pid_t pid, pid_t leaveOut) {
    Switches switches;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        if (task.path().filename() == std::to_string(leaveOut)) {
            continue;
        }
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        std::ifstream status(task.path() / "status");
        long total = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
        switches[task.path().filename().string() + " " + name] = total;
    }
    return switches;
}

void PrintWakeUps(const char* who, const Switches& before, const Switches& after, double seconds) {
    long total = 0;
    std::string busy;
    for (const auto& [thread, count] : after) {
        const auto was = before.find(thread);
        const long woke = count - (was == before.end() ? 0 : was->second);
        total += woke;
        if (woke > 0) {
            busy += "  " + thread + ": " + std::to_string(woke);
        }
    }
    std::printf("%-9s %.2f wake-ups per second (%ld over %.1f s, %zu threads)%s\n", who,
                double(total) / seconds, total, seconds, after.size(), busy.c_str());
}

// Both processes at rest, side by side; this measuring thread is left out of the count.
void MeasureIdle(pid_t tool, int seconds) {
    const pid_t self = getpid();
    const pid_t measurer = gettid();
    const Switches toolBefore = ThreadSwitches(tool, 0);
    const Switches selfBefore = ThreadSwitches(self, measurer);
    const auto start = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Switches toolAfter = ThreadSwitches(tool, 0);
    const Switches selfAfter = ThreadSwitches(self, measurer);
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
    std::printf("idle with every monitor open, over %d s:\n", seconds);
    PrintWakeUps("zr5", toolBefore, toolAfter, elapsed);
    PrintWakeUps("window", selfBefore, selfAfter, elapsed);
    std::printf("          (the window's process also holds the reference thread)\n\n");
}

void PrintDelays(const std::vector<Subject*>& subjects, const Subject& reference) {
    using zr5::bench::Describe;
    using zr5::bench::SpreadOf;
    std::printf("last byte of the command to first byte of the answer:\n");
    for (const Subject* subject : subjects) {
        if (subject->delaysMs.empty()) {
            std::printf("%-9s no answer\n", subject->name);
            continue;
        }
        std::printf("%-9s %zu answers, %s\n", subject->name, subject->delaysMs.size(),
                    Describe(SpreadOf(subject->delaysMs), 2, " ms").c_str());
    }
    if (reference.delaysMs.empty()) {
        return;
    }
    const double referenceMedian = SpreadOf(reference.delaysMs).median;
    for (const Subject* subject : subjects) {
        if (subject != &reference && !subject->delaysMs.empty()) {
            std::printf("%s median minus the reference's: %+.2f ms\n", subject->name,
                        SpreadOf(subject->delaysMs).median - referenceMedian);
        }
    }
}

struct Options {
    int commands = 20;
    int idleSeconds = 10;
    std::uint32_t seed = std::random_device{}();
    QString screenshot;
};

Options ReadOptions(QStringList args) {
    Options options;
    if (const qsizetype at = args.indexOf("--screenshot"); at >= 0 && at + 1 < args.size()) {
        options.screenshot = args.at(at + 1);
        args.remove(at, 2);
    }
    const auto number = [&](qsizetype at, auto& into) {
        if (args.size() > at) {
            bool ok = false;
            into = static_cast<std::remove_reference_t<decltype(into)>>(args.at(at).toUInt(&ok));
            if (!ok) {
                Fail("not a number: " + args.at(at).toStdString());
            }
        }
    };
    number(0, options.commands);
    number(1, options.idleSeconds);
    number(2, options.seed);
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const Options options = ReadOptions(app.arguments().mid(1));
    const std::string file = WriteFixture();

    Subject tool{"zr5", {}, {}};
    Subject window{"window", {}, {}};
    Subject reference{"reference", {}, {}};
    zr5::test::ChildProcess zr5Monitor(ZR5_TOOL,
                                       {"monitor", file, "--port", tool.line.SlavePath()});
    ReferenceMonitor referenceMonitor(reference.line.SlavePath());

    qputenv("ZR5_COM1", QByteArray::fromStdString(window.line.SlavePath()));
    zr5::ScriptedPrompts prompts;
    zr5::testing::TestWindow editor(prompts);
    prompts.queueFile(QString::fromStdString(file));
    editor.files().N6Click();
    editor.show();
    zr5::TForm3& monitor = *editor.Form3;
    monitor.open();

    std::printf(
        "%d commands to each of zr5, window, reference in turn; pause between sends "
        "%d ms plus up to %d ms, seed %u\nload average at the start: %s\n\n",
        options.commands, kLeastGapMs, kGapJitterMs, options.seed,
        zr5::bench::LoadAverage().c_str());
    std::fflush(stdout);

    // The panels' side runs on a thread of its own while the window's loop answers.
    const std::vector<Subject*> subjects{&tool, &window, &reference};
    QEventLoop loop;
    std::thread panels([&] {
        for (Subject* subject : subjects) {
            AwaitListening(*subject);
        }
        if (options.idleSeconds > 0) {
            MeasureIdle(zr5Monitor.Pid(), options.idleSeconds);
        }
        std::mt19937 random(options.seed);
        std::uniform_int_distribution<int> jitter(0, kGapJitterMs);
        for (int i = 0; i < options.commands; ++i) {
            for (Subject* subject : subjects) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(kLeastGapMs + jitter(random)));
                if (const std::optional<double> delay = TimeAnswer(subject->line)) {
                    subject->delaysMs.push_back(*delay);
                }
            }
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    panels.join();
    PrintDelays(subjects, reference);
    std::printf("reference: a burst ends after %d ms without a byte\n", kQuietMs);
    std::printf("load average at the end: %s\n", zr5::bench::LoadAverage().c_str());

    if (!options.screenshot.isEmpty()) {
        const bool saved = monitor.screen()->grabWindow(0).save(options.screenshot);
        std::printf("%s %s\n", saved ? "screenshot saved to" : "could not save",
                    qPrintable(options.screenshot));
    }
    monitor.close();
    zr5Monitor.Signal(SIGTERM);
    zr5Monitor.Wait();
    zr5::bench::RemoveScratchFile(file);
    return 0;
}
