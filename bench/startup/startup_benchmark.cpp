// startup_benchmark [RUNS [EDITOR [REFERENCE]]]: starts the editor and the reference, by default
// the one-label window, in turn, RUNS times each, on the X display named by DISPLAY, and prints how
// long each took from the exec to its top-level window being mapped, and how much memory it held
// once idle.
//
// The map is seen from outside, as any X client sees it (MapNotify on the root window), so the
// programs carry no hook for the measure. The editor's COM1 is a pseudo-terminal held here, so
// that it starts as it does beside a panel, without a port error's message box.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the window to have painted and settled: the memory read is the idle one.
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kMapPatience = std::chrono::seconds(30);

struct Sample {
    double startMs;
    double rssMiB;
    double cpuMs;
};

class XWatch {
public:
    XWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            throw std::runtime_error("cannot connect to the X display (is DISPLAY set?)");
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        Settle();
    }
    ~XWatch() { xcb_disconnect(connection_); }
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    // Forgets what earlier programs' windows did.
    void Settle() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            free(event);
        }
    }

    // The moment a top-level window (not a menu or tooltip) was mapped, or nothing when the
    // patience ran out first.
    std::optional<Clock::time_point> WaitForMap(Clock::time_point deadline) {
        pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                free(event);
                if (mapped) {
                    return Clock::now();
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection_)) {
                return std::nullopt;
            }
            poll(&watched, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* connection_;
};

double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    throw std::runtime_error("no VmRSS for process " + std::to_string(pid));
}

// The time the process has spent on a processor, summed over its threads, to the nanosecond:
// unlike the time to the map, it hardly moves with the other work on a busy machine.
double CpuMs(pid_t pid) {
    double onCpuNs = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const std::filesystem::directory_entry& task :
         std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns) {
            onCpuNs += ns;
        }
    }
    return onCpuNs / 1e6;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string text;
    std::getline(file, text);
    return text;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

Sample StartOnce(XWatch& watch, const std::string& program) {
    watch.Settle();
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // The programs' chatter would bury the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point started = Clock::now();
    const int failed = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    const std::optional<Clock::time_point> mapped = watch.WaitForMap(started + kMapPatience);
    if (!mapped) {
        Stop(pid);
        throw std::runtime_error(program + " mapped no window");
    }
    std::this_thread::sleep_for(kSettle);
    const double rss = ResidentMiB(pid);
    const double cpu = CpuMs(pid);
    Stop(pid);
    return {std::chrono::duration<double, std::milli>(*mapped - started).count(), rss, cpu};
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::string Spread(const std::vector<double>& values) {
    char text[160];
    std::snprintf(text, sizeof text, "median %7.1f  (min %7.1f  q1 %7.1f  q3 %7.1f  max %7.1f)",
                  Quantile(values, 0.5), Quantile(values, 0.0), Quantile(values, 0.25),
                  Quantile(values, 0.75), Quantile(values, 1.0));
    return text;
}

// Holds the pseudo-terminal the editor opens as COM1 for the whole run.
int OpenPortStandIn() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("cannot make a pseudo-terminal for COM1");
    }
    setenv("ZR5_COM1", ptsname(master), 1);
    return master;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        const int runs = argc > 1 ? std::stoi(argv[1]) : 20;
        const std::string editor = argc > 2 ? argv[2] : ZR5_EDITOR;
        const std::string reference = argc > 3 ? argv[3] : ZR5_ONE_LABEL_WINDOW;
        if (runs < 1) {
            throw std::runtime_error("RUNS must be at least 1");
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        OpenPortStandIn();
        XWatch watch;
        std::printf("editor:    %s\nreference: %s\n", editor.c_str(), reference.c_str());
        std::printf("load average at start: %s\n", LoadAverage().c_str());
        std::vector<double> editorMs, editorMiB, editorCpu, referenceMs, referenceMiB, referenceCpu;
        for (int run = 0; run < runs; ++run) {
            const Sample a = StartOnce(watch, editor);
            const Sample b = StartOnce(watch, reference);
            editorMs.push_back(a.startMs);
            editorMiB.push_back(a.rssMiB);
            editorCpu.push_back(a.cpuMs);
            referenceMs.push_back(b.startMs);
            referenceMiB.push_back(b.rssMiB);
            referenceCpu.push_back(b.cpuMs);
            std::fprintf(stderr, "run %d: editor %.1f ms %.1f MiB, reference %.1f ms %.1f MiB\n",
                         run + 1, a.startMs, a.rssMiB, b.startMs, b.rssMiB);
        }
        std::printf("load average at end:   %s\n", LoadAverage().c_str());
        std::printf(
            "%d interleaved runs each; exec to window mapped (ms), idle VmRSS (MiB), processor "
            "time to idle (ms)\n",
            runs);
        std::printf("editor     start %s\n", Spread(editorMs).c_str());
        std::printf("reference  start %s\n", Spread(referenceMs).c_str());
        std::printf("editor     RSS   %s\n", Spread(editorMiB).c_str());
        std::printf("reference  RSS   %s\n", Spread(referenceMiB).c_str());
        std::printf("editor     CPU   %s\n", Spread(editorCpu).c_str());
        std::printf("reference  CPU   %s\n", Spread(referenceCpu).c_str());
        std::printf("ratio of medians: start %.3f x, RSS %.3f x, CPU %.3f x\n",
                    Quantile(editorMs, 0.5) / Quantile(referenceMs, 0.5),
                    Quantile(editorMiB, 0.5) / Quantile(referenceMiB, 0.5),
                    Quantile(editorCpu, 0.5) / Quantile(referenceCpu, 0.5));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_benchmark: %s\n", error.what());
        return 1;
    }
}
