#include "download_command.h"

#include <filesystem>
#include <optional>

#include "commands.h"
#include "configuration.h"
#include "console_reporter.h"
#include "download/download_job.h"
#include "download/serial_link.h"
#include "download_progress.h"
#include "files/config_file.h"
#include "history_command.h"
#include "input_file.h"
#include "interrupt.h"
#include "platform/clock.h"
#include "port_option.h"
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
    "port's device.\n";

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

int Trouble(const std::string& text) {
    PrintError("zr5: " + TerminalSafe(text));
    return kExitTrouble;
}

// A transcript written over the file being downloaded would replace the configuration, and one
// written into the port would go to the panel.
std::optional<std::string> LogClash(const std::string& log, const std::string& path,
                                    const SerialPort& port) {
    if (SameFile(log, path)) {
        return "--log " + log + " is the file being downloaded; nothing done";
    }
    if (SameFile(log, PortDevice(port))) {
        return "--log " + log + " is the port's device; nothing done";
    }
    return std::nullopt;
}

// The job the window would send for this file, with its reading notes on standard error, and
// the file's bytes as the window reads them.
std::optional<DownloadJob> JobForFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        Trouble(path + ": " + result.failure);
        return std::nullopt;
    }
    for (const std::string& note : ReadingNotes(*result.opened)) {
        PrintError("zr5: " + TerminalSafe(path) + ": " + note);
    }
    bytes = EncodeConfigFile(result.opened->file);
    auto job = DownloadJobForOpenedFile(bytes);
    if (!job) {
        Trouble(path + ": the editor does not load a file of another product; nothing sent");
    }
    return job;
}

int ExitCode(DownloadStatus status) {
    switch (status) {
        case DownloadStatus::Succeeded:
            return kExitSuccess;
        case DownloadStatus::NoAnswer:
            return kExitNoAnswer;
        case DownloadStatus::WrongIdentity:
            return kExitOtherIdentity;
        case DownloadStatus::Failed:
            return kExitRejected;
        case DownloadStatus::Connecting:
        case DownloadStatus::Downloading:
            break;
    }
    return kExitStopped;
}

// What standard error says of a download that did not succeed: what went wrong, and whether
// the panel kept its configuration, which it does until the first block goes out.
std::string FailureText(DownloadStatus status, int blocksSent, const DownloadProgress& progress) {
    const std::string taken = std::to_string(progress.Acknowledged()) + " of " +
                              std::to_string(progress.Total()) + " blocks";
    const std::string changed = blocksSent == 0 ? "; the panel was not changed"
                                                : "; the panel holds an incomplete configuration";
    switch (status) {
        case DownloadStatus::NoAnswer:
            return (blocksSent == 0 ? "the panel did not answer the connect request"
                                    : "the panel stopped answering after " + taken) +
                   changed;
        case DownloadStatus::WrongIdentity:
            return "another product answered (\"版本錯誤!!\")" + changed;
        case DownloadStatus::Failed:
            return "the panel rejected a block twice after " + taken + " (\"載入失敗!!\")" +
                   changed;
        case DownloadStatus::Succeeded:
            break;
        case DownloadStatus::Connecting:
        case DownloadStatus::Downloading:
            return (blocksSent == 0 ? "stopped by Ctrl-C or a signal before any block went out"
                                    : "stopped by Ctrl-C or a signal after " + taken) +
                   changed;
    }
    return {};
}

// Where the file will still be found when the history is read from elsewhere.
std::string HistoryFilePath(const std::string& path) {
    std::error_code error;
    return IsStandardStream(path) ? std::string() : std::filesystem::absolute(path, error).string();
}

}  // namespace

int RunDownload(const CommandLine& parser) {
    const std::string path = parser.Positional()[0];
    std::vector<std::uint8_t> bytes;
    const std::optional<DownloadJob> job = JobForFile(path, bytes);
    if (!job) {
        return kExitTrouble;
    }
    ConsoleReporter reporter;
    SerialPort port(reporter);
    if (const auto mistake = SelectPortByName(port, parser.Value("port"))) {
        return Trouble("download: " + *mistake);
    }
    Transcript transcript;
    const bool logging = parser.IsSet("log");
    if (logging) {
        if (const auto clash = LogClash(parser.Value("log"), path, port)) {
            return Trouble("download: " + *clash);
        }
        if (const auto failure = transcript.Create(parser.Value("log"))) {
            return Trouble(parser.Value("log") + ": " + *failure);
        }
        transcript.Note("zr5 download " + path + " to " + PortDescription(port) +
                        "; times in milliseconds since the start");
    }
    const InterruptStop interrupt;
    if (const auto failure = OpenSelectedPort(port, reporter, kEditorPortSettings)) {
        transcript.Note(*failure);
        PrintError("zr5: " + TerminalSafe(*failure));
        return kExitPortError;
    }
    if (logging) {
        port.SetReceiveListener(
            [&transcript](std::span<const std::uint8_t> bytes) { transcript.Received(bytes); });
    }
    SerialLink serial(port);
    TranscribedLink transcribed(serial, transcript);
    SystemClock clock;
    DownloadProgress progress(StandardOutputIsTerminal());
    DownloadExchange exchange(logging ? static_cast<Link&>(transcribed) : serial, clock, progress,
                              interrupt.Token());
    const DownloadStatus status = exchange.Run(*job);
    progress.EndLine();
    const bool lost = port.Lost();
    port.CloseSerial();
    port.SetReceiveListener({});

    int exitCode = ExitCode(status);
    std::string failure = FailureText(status, exchange.BlocksSent(), progress);
    if (lost) {
        failure = PortDescription(port) + " went away during the download";
        exitCode = kExitPortError;
    }
    const std::string outcome = failure.empty() ? std::string(StatusText(status)) : failure;
    transcript.Note(outcome);
    if (!failure.empty()) {
        PrintError("zr5: " + TerminalSafe(failure));
    }
    if (const auto unwritten = transcript.Close()) {
        PrintError("zr5: " + TerminalSafe(parser.Value("log")) +
                   ": cannot be written: " + *unwritten);
        exitCode = exitCode == kExitSuccess ? kExitTrouble : exitCode;
    }
    RecordInHistory({.portName = port.PortLabel(),
                     .portDevice = PortDevice(port),
                     .filePath = HistoryFilePath(path),
                     .statusText = outcome,
                     .exitStatus = exitCode,
                     .blocksAcknowledged = progress.Acknowledged(),
                     .blocksTotal = KeyBlockCount(job->advancedFlag),
                     .configuration = std::move(bytes)});
    return exitCode;
}

}  // namespace zr5::tool
