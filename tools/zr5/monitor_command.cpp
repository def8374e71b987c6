/*
 * Runs the response monitor on a terminal: it opens the port, hands the file's key table to a
 * LEARNING object and prints a line for each burst evaluated. RunMonitor builds the parts, starts
 * the monitor and then blocks until the session ends. ConsoleMonitorScreen is the output side,
 * called back with each result. At the end the monitor is stopped before the port is looked at or
 * restored.
 */
#include "monitor_command.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "editor/key_fields.h"
#include "exit_codes.h"
#include "key_view.h"
#include "line_options.h"
#include "port_option.h"
#include "port_session.h"
#include "serial/serial_link.h"
#include "terminal_text.h"
#include "testing/monitor_port.h"
#include "testing/receive_thread.h"

namespace zr5::tool {

const char* const kMonitorDetails =
    "Plays the equipment on PORT, as the window's response monitor (\"測試\") does: every burst\n"
    "of bytes that comes in is compared with the TX bytes of the file's 64 keys and, when it is\n"
    "a key's command, answered with that key's RX group 1. For one second after an answer,\n"
    "bursts are compared with the follow-up part of keys with option 1 or 2 and not answered.\n"
    "Each burst is one line: the time, the key recognised (its number, 1 to 64, and name) or\n"
    "\"no match\", the bytes received and the bytes answered. Ctrl-C, SIGTERM or a hang-up\n"
    "(SIGHUP) ends it; the port is then closed with the line it had before.\n";

const char* const kMonitorExitCodes =
    "Exit codes of monitor:\n"
    "  0  ended by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n"
    "  2  a wrong command line, a file that cannot be read, or standard output that cannot be\n"
    "     written\n"
    "  3  a port that cannot be opened or went away\n";

void AddMonitorOptions(CLI::App& command, MonitorRequest& request) {
    command.add_option("--port", request.port, kPortOptionHelp)->type_name("PORT")->required();
    AddLineOptions(command, request.line,
                   "9600, as the window's hidden baud list; then no parity, 8 data bits, 1 stop "
                   "bit");
}

namespace {

// The monitor's window on a terminal: a line for every burst evaluated. It has no thread of its
// own, so a synchronized method runs on the receive thread, one at a time.
class ConsoleMonitorScreen final : public MonitorScreen {
public:
    explicit ConsoleMonitorScreen(const KeyTable& table) : table_(table) {}

    void Synchronize(const std::function<void()>& method, std::stop_token stop) override {
        std::lock_guard lock(mutex_);
        // Asked once the lock is held, so a method that was waiting for it while the stop came is
        // dropped, not run late.
        if (!stop.stop_requested()) {
            method();
        }
    }
    // A terminal shows bursts once they are whole.
    void Show(const MonitorShown&) override {}

    void Evaluated(std::span<const std::uint8_t> burst, const BurstOutcome& outcome) override {
        std::string key = "no match";
        // Key indexes count from 0 and the printed numbers from 1: index 4 is shown as "key 5",
        // then its name, and "(follow-up)" when the burst matched that part.
        if (outcome.key) {
            key = "key " + std::to_string(*outcome.key + 1) + " " +
                  QuotedName(KeyName(table_[*outcome.key])) +
                  (outcome.followUp ? " (follow-up)" : "");
        }
        const std::string answer = outcome.answer.empty() ? "nothing" : HexBytes(outcome.answer);
        // The line is put together first and printed in one call, then flushed, so that a burst
        // shows at once even when the output goes to a pipe or a file.
        PrintOut(TimeOfDay() + "  " + key + "  received " + HexBytes(burst) + "  answered " +
                 answer + "\n");
        FlushOut();
    }

private:
    // "14:03:27.415", local time.
    static std::string TimeOfDay() {
        // Seconds and milliseconds come from one reading of the clock; with two readings the
        // second could change in between. The milliseconds are padded to three digits, so 5 is
        // written ".005".
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
        char text[16] = {};
        std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&seconds));
        char withMillis[24] = {};
        std::snprintf(withMillis, sizeof withMillis, "%s.%03d", text,
                      static_cast<int>(millis.count()));
        return withMillis;
    }

    const KeyTable& table_;
    std::mutex mutex_;
};

// These are positions in the window's lists, not the settings themselves. AddMonitorOptions tells
// the user the same defaults in words, so a change here needs one there.
constexpr LineSettingsChoice kMonitorDefaults{
    .baudIndex = 5, .parityIndex = 0, .dataBitsIndex = 0, .stopBitsIndex = 1};

}  // namespace

int RunMonitor(const OpenedConfiguration& opened, const MonitorRequest& request) {
    const SerialSettings settings =
        *SerialSettingsFromChoice(ChooseLine(request.line, kMonitorDefaults));

    PortSession session;
    if (const auto failure = session.Open(request.port, settings)) {
        PrintError("zr5: monitor: " + TerminalSafe(failure->reason));
        return failure->exitCode;
    }
    SerialPort& port = session.Port();
    // The table, screen, clock and link are declared before `learning`, which is given them all;
    // locals are destroyed in reverse order, so they are still there while it is being destroyed.
    KeyTable table;
    table.setImage(opened.file.Image);
    ConsoleMonitorScreen screen(table);
    SystemClock clock;
    SerialLink link(port);
    LEARNING learning(link, screen, clock, table, kHexMode);
    learning.Start();
    PrintOut("monitoring " + PortDescription(port) + ", " + SerialSettingsText(settings) +
             "; Ctrl-C ends\n");
    FlushOut();

    session.WaitForEnd();
    // Terminate and WaitFor come before anything else is done with the port, so that the monitor's
    // thread is finished when the line is restored.
    learning.Terminate();
    learning.WaitFor();
    // A port that went away is reported as an error and its line is not restored; that step is for
    // a port still there.
    if (port.Lost()) {
        PrintError("zr5: monitor: " + PortDescription(port) + " went away");
        return kExitPortError;
    }
    RestorePortAfterMonitor(port);
    PrintOut("stopped\n");
    return kExitSuccess;
}

}  // namespace zr5::tool
