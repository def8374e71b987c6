/*
 * Lists, looks up and exports recorded downloads, and adds an entry after a new one. Reading goes
 * through ReadHistory, which reads the folder afresh on each call, and FindOrSay, which picks one
 * entry from it; both print the reason themselves, so their callers just pass the empty result on.
 * Export and the "@" names of a diff share that lookup. Recording runs the other way:
 * RecordInHistory turns a DownloadOutcome into an entry and returns any failure, which
 * SayUnrecorded prints.
 */
#include "history_command.h"

#include <filesystem>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "exit_codes.h"
#include "input_file.h"
#include "json_text.h"
#include "port_option.h"
#include "terminal_text.h"

namespace zr5::tool {

const std::string kHistoryDetails =
    "Every download that sent the panel at least the connect request, from 'zr5 download' or\n"
    "the editor's Load, is recorded in $XDG_DATA_HOME/zr5/downloads (by default\n"
    "~/.local/share/zr5/downloads; on Windows zr5\\downloads in the local application data\n"
    "folder): its time (UTC), the program, the port and its device, the file, the model and\n"
    "tag, the outcome, the blocks acknowledged, and the configuration as it went out. Entries\n"
    "are only ever added.\n"
    "\n"
    "Without a command it lists the entries, newest first: id, time, port, file, outcome and\n"
    "blocks; --port keeps those of one port, --json prints them as JSON.\n"
    "\n"
    "'zr5 history export ID -o FILE' writes the configuration of entry ID as a .zr5 file (to\n"
    "standard output for \"-o -\"). ID is an id from the list, \"last\" for the newest entry or\n"
    "\"last:PORT\" for the newest of that port. 'zr5 diff FILE @ID' compares a file with an\n"
    "entry.\n";

const std::string kHistoryExitCodes =
    "Exit codes:\n"
    "  0  done\n"
    "  2  a wrong command line, no such entry, a history that cannot be read, or a file or\n"
    "     standard output that cannot be written\n";

namespace {

int Trouble(const std::string& text) {
    PrintError("zr5: " + TerminalSafe(text));
    return kExitTrouble;
}

// u8string gives UTF-8 whatever the platform's own path encoding is, but as char8_t; the
// characters are copied into a plain string for printing.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The history, or nothing once the reason is said; unreadable entries are named and left out.
std::optional<DownloadHistory> ReadHistory() {
    const auto folder = DownloadHistoryFolder();
    // The folder is either a path or the reason there is none, so the string alternative has to be
    // ruled out before the path is taken. Trouble is called for its message here and its return
    // value is dropped.
    if (const auto* reason = std::get_if<std::string>(&folder)) {
        Trouble("history: no folder for the history: " + *reason);
        return std::nullopt;
    }
    const std::filesystem::path& path = std::get<std::filesystem::path>(folder);
    DownloadHistory history = ListDownloads(path);
    if (history.failure) {
        Trouble("history: " + *history.failure);
        return std::nullopt;
    }
    // A bad entry does not fail the command: it is named on standard error, and the listing or
    // lookup goes on with the others.
    for (const std::string& name : history.unreadable) {
        PrintError("zr5: history: " + TerminalSafe(PathText(path / name)) +
                   ": not a readable entry; left out");
    }
    return history;
}

// Expects the selector without the "@" a diff uses. An empty result means that the reason has been
// printed, so callers add no message.
std::optional<DownloadRecord> FindOrSay(const std::string& selector) {
    const auto history = ReadHistory();
    if (!history) {
        return std::nullopt;
    }
    auto record = FindDownload(*history, selector);
    if (!record) {
        Trouble("history: no entry \"" + selector + "\"; 'zr5 history' lists them");
    }
    return record;
}

// The first line: the no-answer text runs over six.
std::string Outcome(const DownloadRecord& record) {
    // Text without a line break is kept whole, because find then returns npos and substr takes
    // everything.
    return record.statusText.substr(0, record.statusText.find('\n'));
}

std::string Blocks(const DownloadRecord& record) {
    return std::to_string(record.blocksAcknowledged) + "/" + std::to_string(record.blocksTotal);
}

std::string EntryLine(const DownloadRecord& record) {
    // The path is empty for a download read from standard input, and "-" keeps the column filled.
    const std::string file = record.filePath.empty() ? "-" : record.filePath;
    // The line break is added after TerminalSafe, so it is not part of the text that function
    // handles.
    return TerminalSafe(record.id + "  " + record.time + "  " + record.portName + "  " + file +
                        "  " + Outcome(record) + "  " + Blocks(record) + " blocks") +
           "\n";
}

Json EntryJson(const DownloadRecord& record) {
    // A view of the record's own tag, not a copy. The span has a fixed length of 4, so the tag
    // must hold at least four bytes.
    const auto tag = std::span<const std::uint8_t, 4>(
        reinterpret_cast<const std::uint8_t*>(record.tag.data()), 4);
    // A missing file path or exit status becomes null instead of dropping its key, so every object
    // has the same keys.
    return Json{{"id", record.id},
                {"time", record.time},
                {"program", TerminalSafe(record.program)},
                {"port", TerminalSafe(record.portName)},
                {"device", TerminalSafe(record.portDevice)},
                {"file", record.filePath.empty() ? Json() : Json(TerminalSafe(record.filePath))},
                {"model", record.model},
                {"tag", TagText(tag)},
                {"status", TerminalSafe(record.statusText)},
                {"exit_status", record.exitStatus ? Json(*record.exitStatus) : Json()},
                {"blocks_acknowledged", record.blocksAcknowledged},
                {"blocks_total", record.blocksTotal}};
}

int ListHistory(const HistoryRequest& request) {
    const auto history = ReadHistory();
    if (!history) {
        return kExitTrouble;
    }

    // Both forms are filled in one pass, so the port filter and the order of the entries are the
    // same for text and JSON.
    Json list = Json::array();
    std::string lines;
    for (const DownloadRecord& record : history->entries) {
        if (request.port && !SamePort(*request.port, record.portName)) {
            continue;
        }
        list.push_back(EntryJson(record));
        lines += EntryLine(record);
    }
    // When no entry matches, the text form prints nothing and the JSON form an empty array; both
    // count as success.
    PrintOut(request.json ? JsonText(list) : lines);
    return kExitSuccess;
}

int ExportEntry(const HistoryRequest& request) {
    // The list's options mean nothing to an export; "last:PORT" picks a port.
    if (request.port || request.json) {
        // These options belong to the parent command, so "history --port A export ..." parses
        // without complaint and has to be turned down here.
        return Trouble("history export takes ID -o FILE only; 'last:PORT' picks a port");
    }
    const auto record = FindOrSay(request.id);
    if (!record) {
        return kExitTrouble;
    }
    const std::string& output = request.output;
    const auto& bytes = record->configuration;
    // The configuration is handed over as a view of the record's bytes, with their length given
    // explicitly because they may contain NULs.
    if (const auto failure =
            WriteOutput(output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
        return Trouble(output + ": " + *failure);
    }
    return kExitSuccess;
}

}  // namespace

// The options and the callback below keep references into `request`, so it must live until parsing
// is done.
void AddHistoryOptions(CLI::App& command, HistoryRequest& request) {
    command.add_option("--port", request.port, "only the downloads to this port")
        ->type_name("PORT");
    command.add_flag("--json", request.json, "JSON instead of text");
    // ID and -o are required only within this subcommand, which leaves a plain "zr5 history" valid
    // without them.
    CLI::App* exporting =
        command.add_subcommand("export", "the configuration of a recorded download");
    exporting->add_option("ID", request.id, "an id from the list, last, or last:PORT")->required();
    exporting
        ->add_option("-o,--output", request.output,
                     "export: the .zr5 file to write; - for standard output")
        ->type_name("file")
        ->required();
    // Runs when the export command has been parsed and sets the flag by which RunHistory chooses
    // between export and list.
    exporting->parse_complete_callback([&request] { request.exporting = true; });
}

int RunHistory(const HistoryRequest& request) {
    return request.exporting ? ExportEntry(request) : ListHistory(request);
}

// A file whose own name begins with "@" is taken for an entry too; written as "./@name" it is read
// as a file.
bool IsRecordedDownload(const std::string& name) {
    return name.starts_with('@');
}

std::optional<OpenedConfiguration> OpenRecordedDownload(const std::string& name) {
    // Drops the "@", so "@last:PORT" is looked up as "last:PORT". The name must not be empty,
    // which IsRecordedDownload establishes.
    const auto record = FindOrSay(name.substr(1));
    if (!record) {
        return std::nullopt;
    }
    // The recorded bytes take the same route as a file's in OpenConfiguration, so a diff compares
    // like with like. The path keeps the "@" name for use in messages.
    return OpenedConfiguration{.path = name,
                               .file = OpenInNewlyStartedWindow(record->configuration),
                               .fileSize = record->configuration.size()};
}

std::optional<std::string> RecordInHistory(const DownloadOutcome& outcome, int exitCode) {
    // A port that never opened sent nothing: there is no download to remember.
    if (outcome.statusText.empty()) {
        // Nothing means no failure, so SayUnrecorded stays silent for a port that never opened.
        return std::nullopt;
    }
    // Passed to absolute so that it does not throw. If it fails it returns an empty path, and the
    // entry is then recorded without a file, as for standard input.
    std::error_code error;
    return RecordDownloadNow(
        {.program = "zr5 " ZR5_VERSION,
         .portName = outcome.port,
         .portDevice = outcome.device,
         // Where the file will still be found when the history is read from elsewhere.
         .filePath = IsStandardStream(outcome.file)
                         ? std::string()
                         : std::filesystem::absolute(outcome.file, error).string(),
         .statusText = outcome.failure.empty() ? outcome.statusText : outcome.failure,
         .exitStatus = exitCode,
         .blocksAcknowledged = outcome.acknowledged,
         .blocksTotal = outcome.total,
         .configuration = outcome.configuration});
}

void SayUnrecorded(const std::optional<std::string>& failure) {
    if (failure) {
        PrintError("zr5: " + TerminalSafe(*failure));
    }
}

}  // namespace zr5::tool
