/*
 * Loads one file through several serial ports at once, one thread a port, then reports how each
 * went. All names are resolved and checked for duplicates before the first thread starts, so a bad
 * list loads nothing. Ports, labels, board rows and outcomes share one index, and each thread
 * writes only the outcome at its own. Once the threads have joined, the calling thread records the
 * outcomes and prints the summary.
 */
#include "several_ports.h"

#include <memory>
#include <optional>
#include <thread>

#include "exit_codes.h"
#include "history_command.h"
#include "interrupt.h"
#include "port_board.h"
#include "port_option.h"
#include "standard_output.h"
#include "terminal_text.h"

namespace zr5::tool {
namespace {

// Each port with its own reporter, so that nothing of one download is shared with another's.
struct PanelPort {
    ConsoleReporter reporter;
    // Built from the reporter, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    SerialPort port{reporter};
};

using PanelPorts = std::vector<std::unique_ptr<PanelPort>>;

// Two downloads through one port would mix their blocks at the panel.
std::optional<std::string> PortGivenTwice(const PanelPorts& ports) {
    for (std::size_t later = 1; later < ports.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const SerialPort& one = ports[earlier]->port;
            const SerialPort& other = ports[later]->port;
            // The devices are compared, not the names, so two spellings of one device are caught
            // as well.
            if (!SameFile(PortDevice(one), PortDevice(other))) {
                continue;
            }
            const std::string first = TerminalSafe(SelectedName(one));
            const std::string second = TerminalSafe(SelectedName(other));
            return (first == second
                        ? "--port " + first + " is given twice"
                        : "--port " + first + " and --port " + second + " name the same port") +
                   "; give each port once";
        }
    }
    return std::nullopt;
}

std::string SummaryLine(const DownloadOutcome& outcome) {
    const std::string text =
        outcome.exitCode == kExitSuccess ? outcome.statusText : outcome.failure;
    return TerminalSafe(outcome.port) + ": " + TerminalSafe(text) + " (" +
           std::to_string(outcome.acknowledged) + "/" + std::to_string(outcome.total) +
           " blocks, exit " + std::to_string(outcome.exitCode) + ")\n";
}

// The summary on standard output, each failure on standard error too; the exit code of the
// first port that failed.
int Summarise(const std::vector<DownloadOutcome>& outcomes) {
    std::string summary = "\n";
    for (const DownloadOutcome& outcome : outcomes) {
        summary += SummaryLine(outcome);
    }
    PrintOut(summary);
    int exitCode = kExitSuccess;
    for (const DownloadOutcome& outcome : outcomes) {
        if (outcome.exitCode == kExitSuccess) {
            continue;
        }
        PrintError("zr5: " + TerminalSafe(outcome.port) + ": " + TerminalSafe(outcome.failure));
        // Only the first failure sets the code: outcomes 0, 3, 2 give 3.
        if (exitCode == kExitSuccess) {
            exitCode = outcome.exitCode;
        }
    }
    return exitCode;
}

}  // namespace

int DownloadToSeveralPorts(const LoadedFile& file, const std::vector<std::string>& names) {
    PanelPorts ports;
    std::vector<std::string> labels;
    for (const std::string& name : names) {
        ports.push_back(std::make_unique<PanelPort>());
        if (const auto mistake = SelectPortByName(ports.back()->port, name)) {
            PrintError("zr5: download: " + TerminalSafe(*mistake));
            return kExitTrouble;
        }
        labels.push_back(SelectedName(ports.back()->port));
    }
    // Checked once every port is selected; the text is printed as it is because PortGivenTwice has
    // already escaped both names.
    if (const auto twice = PortGivenTwice(ports)) {
        PrintError("zr5: download: " + *twice);
        return kExitTrouble;
    }
    const InterruptStop interrupt;
    // Sized before the threads start: they assign to elements without a lock, which holds only
    // while the vector never grows.
    std::vector<DownloadOutcome> outcomes(ports.size());
    {
        PortBoard board(labels, TerminalTakesCursorMoves());
        // Declared after the board, so that at the end of this block the jthreads join before the
        // board is destroyed. That join is also what makes the outcomes complete for the code
        // below.
        std::vector<std::jthread> downloads;
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // The index is captured by value because the loop goes on changing it; the rest is
            // captured by reference and outlives the threads.
            downloads.emplace_back([&, i] {
                PanelPort& panel = *ports[i];
                outcomes[i] =
                    LoadPort(panel.port, panel.reporter,
                             {.file = file, .observer = board.Port(i), .stop = interrupt.Token()});
            });
        }
    }
    // Recorded one after another once all have ended, so that a history that cannot be written
    // is said once, not once per port.
    std::optional<std::string> unrecorded;
    for (const DownloadOutcome& outcome : outcomes) {
        // Each outcome is tried even after one could not be recorded; only the first reason is
        // kept.
        if (auto failure = RecordInHistory(outcome, outcome.exitCode); failure && !unrecorded) {
            unrecorded = std::move(failure);
        }
    }
    const int exitCode = Summarise(outcomes);
    SayUnrecorded(unrecorded);
    return exitCode;
}

}  // namespace zr5::tool
