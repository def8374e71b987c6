/*
 * Loads one configuration into one panel, or hands the file on when several ports are named. The
 * file is loaded, the port name resolved and the transcript created before LoadPort starts the
 * exchange, so a mistake in any of them ends the command without touching the panel. LoadPort
 * reports to the progress observer while it runs and returns a DownloadOutcome. That outcome then
 * supplies the transcript's last line, the error message, the exit code and the history entry, in
 * that order.
 */
#include "download_command.h"

#include <optional>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "console_reporter.h"
#include "download_progress.h"
#include "exit_codes.h"
#include "history_command.h"
#include "interrupt.h"
#include "port_download.h"
#include "port_option.h"
#include "several_ports.h"
#include "standard_output.h"
#include "terminal_text.h"
#include "transcript.h"

namespace zr5::tool {

const std::string kDownloadDetails =
    "Loads the file into the panel as the editor's Load command does right after opening it\n"
    "in a newly started window: the connect request, the identity check, then one key block\n"
    "for each of keys 1 to 63 (64 for an advanced file), each acknowledged by \"OK\" and sent\n"
    "at most twice, with the same pauses and time-outs. The port is opened at 19200 baud, 8\n"
    "data bits, no parity, one stop bit, as the editor opens it. Keys not in use carry the\n"
    "relay values 255, as the editor's empty relay boxes give them. A file with another\n"
    "product's tag is refused, as the editor refuses to load it.\n"
    "\n"
    "Standard output shows the editor's status texts and the blocks acknowledged (a bar on a\n"
    "terminal, a line per block otherwise), and ends with the editor's final text, such as\n"
    "\"載入成功\". A failure is said on standard error too, with whether the panel was changed.\n"
    "Ctrl-C, SIGTERM or a hang-up (SIGHUP) during the connect step ends it at once, before any\n"
    "block goes out, and the panel is not changed; later it stops after the block under way,\n"
    "closes the port and says how many blocks the panel took, which then holds an incomplete\n"
    "configuration.\n"
    "\n"
    "--log FILE writes a transcript: every frame sent and every byte received, in hexadecimal,\n"
    "each line with its time in milliseconds since the start. It may not name FILE or the\n"
    "port's device.\n"
    "\n"
    "--port given several times loads every port at the same time, each with its own exchange;\n"
    "a port that fails does not disturb the others. A port may be given once, and --log goes\n"
    "with one port only. Standard output keeps a line per port on a terminal, its status and\n"
    "bar redrawn in place; otherwise each status line and each block acknowledged is a line\n"
    "begun with the port's name and \": \". It ends with a summary line per port in the order\n"
    "given: the port, the editor's final text or what went wrong, the blocks acknowledged and\n"
    "the port's exit code. Each failure is said on standard error too, after the port's name.\n"
    "Ctrl-C or a signal stops every port as it stops one. The exit code is 0 when every port\n"
    "succeeded, else that of the first port, in the order given, that did not.\n";

// The numbers are written out by hand and must stay in step with the constants in exit_codes.h.
const std::string kDownloadExitCodes =
    "Exit codes of download:\n"
    "  0  every block acknowledged (\"載入成功\")\n"
    "  2  a wrong command line, a file that cannot be read, a file the editor refuses, or a\n"
    "     transcript or standard output that cannot be written\n"
    "  3  the port cannot be opened, is busy, or went away during the download\n"
    "  4  no answer: to the connect request within 2 seconds, or to a block within 1 second\n"
    "  5  another product answered (\"版本錯誤!!\")\n"
    "  6  a block was rejected twice (\"載入失敗!!\")\n"
    "  7  stopped by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n";

namespace {

// The text can hold paths and port names as the user typed them, so the whole of it passes through
// TerminalSafe. Returning the code lets a caller report and leave in one statement.
int Trouble(const std::string& text) {
    PrintError("zr5: " + TerminalSafe(text));
    return kExitTrouble;
}

// A transcript written over the file being downloaded would replace the configuration, and one
// written into the port would go to the panel.
std::optional<std::string> LogClash(const std::string& log, const std::string& path,
                                    const SerialPort& port) {
    // SameFile looks past the spelling, so "./a.zr5" and "a.zr5" clash when both name one existing
    // file.
    if (SameFile(log, path)) {
        return "--log " + log + " is the file being downloaded; nothing done";
    }
    // The device is known only once SelectPortByName has run on the port, so this check cannot
    // move ahead of it.
    if (SameFile(log, PortDevice(port))) {
        return "--log " + log + " is the port's device; nothing done";
    }
    return std::nullopt;
}

}  // namespace

void AddDownloadOptions(CLI::App& command, DownloadRequest& request) {
    // The options write straight into `request`, which must therefore outlive the parsing. Without
    // allow_extra_args(false) a vector option would also take the words after its value: in
    // "--port A file.zr5" the file would become a second port.
    command
        .add_option("--port", request.ports,
                    std::string(kPortOptionHelp) + "; again for more panels at once")
        ->type_name("PORT")
        ->allow_extra_args(false)
        ->required();
    command.add_option("--log", request.log, "a transcript of every frame sent and byte received")
        ->type_name("FILE");
}

int RunDownload(const std::string& path, const DownloadRequest& request) {
    const std::vector<std::string>& ports = request.ports;
    const bool logging = request.log.has_value();
    // Decided from the command line alone, before the file is read or a port selected.
    if (ports.size() > 1 && logging) {
        return Trouble("download: --log keeps the transcript of one port; give one --port with it");
    }
    const std::optional<LoadedFile> file = LoadFile(path);
    if (!file) {
        return kExitTrouble;
    }
    if (ports.size() > 1) {
        return DownloadToSeveralPorts(*file, ports);
    }
    // Declared before the port that is constructed with it, so it is destroyed after the port.
    ConsoleReporter reporter;
    SerialPort port(reporter);
    // front() needs at least one port. The parser guarantees that through required(); a caller
    // that fills the request itself has to do the same.
    if (const auto mistake = SelectPortByName(port, ports.front())) {
        return Trouble("download: " + *mistake);
    }
    // Exists without --log too, because Note and Close are called on it further down in either
    // case; only Create depends on the option.
    Transcript transcript;
    if (logging) {
        // Has to come before Create, since the point is that no transcript is put on that path at
        // all.
        if (const auto clash = LogClash(*request.log, path, port)) {
            return Trouble("download: " + *clash);
        }
        if (const auto failure = transcript.Create(*request.log)) {
            return Trouble(*request.log + ": " + *failure);
        }
        transcript.Note("zr5 download " + path + " to " + PortDescription(port) +
                        "; times in milliseconds since the start");
    }
    // Its token carries a stop request into LoadPort. The object stays in scope until the function
    // returns, past the transcript and the history entry.
    const InterruptStop interrupt;
    DownloadProgress progress(StandardOutputIsTerminal());
    const DownloadOutcome outcome = LoadPort(port, reporter,
                                             {.file = *file,
                                              .observer = progress,
                                              .stop = interrupt.Token(),
                                              .transcript = logging ? &transcript : nullptr});
    // Closes a bar that is still open, so that an error message on the same terminal starts on its
    // own line.
    progress.EndLine();

    // The last entry is the failure if there is one, else the editor's final text; it must be
    // written before Close.
    transcript.Note(outcome.failure.empty() ? outcome.statusText : outcome.failure);
    if (!outcome.failure.empty()) {
        PrintError("zr5: " + TerminalSafe(outcome.failure));
    }
    int exitCode = outcome.exitCode;
    // The message uses *request.log, which relies on Close reporting nothing for a transcript that
    // was never created. An unwritten transcript only spoils a success: 0 becomes 2, while a 4 for
    // no answer stays 4.
    if (const auto unwritten = transcript.Close()) {
        PrintError("zr5: " + TerminalSafe(*request.log) + ": cannot be written: " + *unwritten);
        exitCode = exitCode == kExitSuccess ? kExitTrouble : exitCode;
    }
    // Comes last so that the entry holds the final exit code, transcript trouble included. A
    // history that cannot be written is mentioned but does not alter the code.
    SayUnrecorded(RecordInHistory(outcome, exitCode));
    return exitCode;
}

}  // namespace zr5::tool
