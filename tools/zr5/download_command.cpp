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
    "\"載入成功\". Ctrl-C stops after the block under way, closes the port and says how many\n"
    "blocks the panel took; the panel then holds an incomplete configuration.\n"
    "\n"
    "--log FILE writes a transcript: every frame sent and every byte received, in hexadecimal,\n"
    "each line with its time in milliseconds since the start. It may not name FILE or the\n"
    "port's device.\n"
    "\n"
    "Exit codes of a download:\n"
    "  0  every block acknowledged (\"載入成功\")\n"
    "  2  a wrong command line, a file that cannot be read, or a file the editor refuses\n"
    "  3  the port cannot be opened, is busy, or went away during the download\n"
    "  4  no answer: to the connect request within 2 seconds, or to a block within 1 second\n"
    "  5  another product answered (\"版本錯誤!!\")\n"
    "  6  a block was rejected twice (\"載入失敗!!\")\n"
    "  7  stopped by Ctrl-C\n";

namespace {

int Trouble(const std::string& text) {
    PrintError("zr5: " + TerminalSafe(text));
    return kExitTrouble;
}

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    std::error_code error;
    return one == other || std::filesystem::equivalent(one, other, error);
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

// The job the window would send for this file, with its reading notes on standard error.
std::optional<DownloadJob> JobForFile(const std::string& path) {
    const OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        Trouble(path + ": " + result.failure);
        return std::nullopt;
    }
    for (const std::string& note : ReadingNotes(*result.opened)) {
        PrintError("zr5: " + TerminalSafe(path) + ": " + note);
    }
    auto job = DownloadJobForOpenedFile(EncodeConfigFile(result.opened->file));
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

}  // namespace

int RunDownload(const CommandLine& parser) {
    const std::string path = parser.Positional()[0];
    const std::optional<DownloadJob> job = JobForFile(path);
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

    std::string ending = std::string(StatusText(status));
    int exitCode = ExitCode(status);
    if (lost) {
        ending = PortDescription(port) + " went away during the download";
        exitCode = kExitPortError;
    } else if (exitCode == kExitStopped) {
        ending = "stopped by Ctrl-C after " + std::to_string(progress.Acknowledged()) + " of " +
                 std::to_string(progress.Total()) +
                 " blocks; the panel holds an incomplete configuration";
    }
    transcript.Note(ending);
    if (exitCode == kExitPortError || exitCode == kExitStopped) {
        PrintError("zr5: " + TerminalSafe(ending));
    }
    return exitCode;
}

}  // namespace zr5::tool
