#include "commands.h"

#include <functional>
#include <map>

#include "check_rules.h"
#include "command_line.h"
#include "configuration.h"
#include "diff_lines.h"
#include "download_command.h"
#include "exit_codes.h"
#include "files/config_file_io.h"
#include "history_command.h"
#include "input_file.h"
#include "json_form.h"
#include "monitor_command.h"
#include "port_option.h"
#include "ports_command.h"
#include "report_sheet.h"
#include "send_command.h"
#include "show_text.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

const std::string kExitCodesText =
    "Exit codes:\n"
    "  0  done; diff: the files are equal; check: no errors\n"
    "  1  diff: the files differ; check: at least one error\n"
    "  2  a wrong command line, a file or standard output that cannot be read or written, or\n"
    "     JSON refused\n"
    "  3  download, send, monitor: the port cannot be opened, is busy or went away\n"
    "  4  download, send: the panel or the equipment answered nothing\n"
    "  5  download: another product answered\n"
    "  6  download: a block was rejected twice\n"
    "  7  download: stopped by Ctrl-C, SIGTERM or a hang-up (SIGHUP)\n"
    "'zr5 COMMAND --help' tells each command's own.\n";

// The exit codes of a command on files: `done` for 0, `found` for 1 when it has it, and what
// goes wrong for 2.
std::string FileExitCodes(const std::string& done, const std::string& found,
                          const std::string& trouble) {
    return "Exit codes:\n  0  " + done + "\n" + (found.empty() ? "" : "  1  " + found + "\n") +
           "  2  " + trouble + "\n";
}

const std::string kCannotRead =
    "a wrong command line, a file that cannot be read, or standard output that cannot be\n"
    "     written";
const std::string kCannotReadOrWrite =
    "a wrong command line, a file that cannot be read or written, or\n"
    "     standard output that cannot be written";

// A JSON form is about 90 KB; a text far beyond that is a mistake, and refused before parsing
// it costs memory and time many times its size.
constexpr std::uint64_t kMostJsonBytes = 16 * 1024 * 1024;

const std::string kFilesText =
    "A file is read as the editor's window opens it: a short file fills only what it holds (the\n"
    "rest as a newly started editor holds it), bytes after the first 13,736 are ignored, and a\n"
    "tag other than \"5170\" is reported. Such notes go to standard error.\n";

const std::string kStreamsText =
    "Every command that reads a file (show, export, import, diff, check, download, send,\n"
    "monitor) reads standard input for the name \"-\" (diff for one of its two files); export\n"
    "and import write to standard output for \"-o -\". A file named \"-\" is \"./-\".\n";

struct Command {
    std::string summary;
    std::string arguments;  // for the usage line
    std::size_t files;      // how many file names it takes
    std::string details;
    std::vector<OptionSpec> options;
    std::vector<ArgumentSpec> fileArguments;
    std::function<int(const CommandLine&)> run;
    std::string exitCodes;
    bool readsConfiguration = true;   // whether the reading notes of kFilesText apply
    bool checksOwnArguments = false;  // takes words of its own in place of `files` file names
};

int Trouble(const std::string& file, const std::string& reason) {
    PrintError("zr5: " + TerminalSafe(file.empty() ? reason : file + ": " + reason));
    return kExitTrouble;
}

std::optional<OpenedConfiguration> Open(const std::string& path) {
    OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        Trouble(path, result.failure);
        return std::nullopt;
    }
    for (const std::string& note : ReadingNotes(*result.opened)) {
        PrintError("zr5: " + TerminalSafe(path) + ": " + note);
    }
    return result.opened;
}

std::optional<OpenedConfiguration> OpenFileOrRecord(const std::string& name) {
    return IsRecordedDownload(name) ? OpenRecordedDownload(name) : Open(name);
}

int RunShow(const CommandLine& parser) {
    const auto opened = Open(parser.Positional()[0]);
    if (!opened) {
        return kExitTrouble;
    }
    const bool json = parser.IsSet("json");
    if (parser.IsSet("key")) {
        const auto key = KeyNumber(parser.Value("key"));
        if (!key || *key < 1 || *key > kKeyCount) {
            return Trouble(std::string(), "--key takes a key number from 1 to " +
                                              std::to_string(kKeyCount) + ", not \"" +
                                              parser.Value("key") + "\"");
        }
        PrintOut(json ? JsonText(ShowKeyJson(opened->file, *key - 1))
                      : ShowKeyText(opened->file, *key - 1));
        return kExitSuccess;
    }
    PrintOut(json ? JsonText(ShowJson(*opened)) : ShowText(*opened));
    return kExitSuccess;
}

int WriteOutputOrSay(const std::string& output, std::string_view bytes) {
    if (const auto failure = WriteOutput(output, bytes)) {
        return Trouble(output, *failure);
    }
    return kExitSuccess;
}

int RunExport(const CommandLine& parser) {
    const auto opened = Open(parser.Positional()[0]);
    if (!opened) {
        return kExitTrouble;
    }
    const std::string json = JsonText(ConfigurationToJson(opened->file));
    return WriteOutputOrSay(parser.IsSet("output") ? parser.Value("output") : "-", json);
}

int RunImport(const CommandLine& parser) {
    const std::string input = parser.Positional()[0];
    if (!parser.IsSet("output")) {
        return Trouble(std::string(), "import needs -o FILE.zr5, the file to write");
    }
    const FileBytes file = ReadInput(input, kMostJsonBytes);
    if (file.failure) {
        return Trouble(input, *file.failure);
    }
    if (file.fileSize > kMostJsonBytes) {
        return Trouble(input, std::to_string(file.fileSize) + " bytes, more than the 16 MiB (" +
                                  std::to_string(kMostJsonBytes) +
                                  " bytes) a JSON form may have; nothing written");
    }
    const auto read = ConfigurationFromJson(
        {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()});
    if (const auto* refusal = std::get_if<JsonRefusal>(&read)) {
        const std::string field = refusal->path.empty() ? std::string() : refusal->path + ": ";
        return Trouble(input, field + refusal->reason + "; nothing written");
    }
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(std::get<ConfigFile>(read));
    return WriteOutputOrSay(parser.Value("output"),
                            {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

int RunReport(const CommandLine& parser) {
    if (!parser.IsSet("output")) {
        return Trouble(std::string(), "report needs -o SHEET.html, the page to write");
    }
    // The page written over the file it describes would lose the configuration.
    const std::string& input = parser.Positional()[0];
    if (!IsStandardStream(input) && !IsStandardStream(parser.Value("output")) &&
        SameFile(input, parser.Value("output"))) {
        return Trouble(std::string(), "-o " + parser.Value("output") +
                                          " is the file to describe; nothing written");
    }
    const auto opened = Open(input);
    if (!opened) {
        return kExitTrouble;
    }
    const std::string page = ReportSheet(*opened);
    return WriteOutputOrSay(parser.Value("output"), page);
}

int RunDiff(const CommandLine& parser) {
    if (IsStandardStream(parser.Positional()[0]) && IsStandardStream(parser.Positional()[1])) {
        return Trouble(std::string(), "diff reads standard input (\"-\") for one file only");
    }
    const auto before = OpenFileOrRecord(parser.Positional()[0]);
    const auto after = before ? OpenFileOrRecord(parser.Positional()[1]) : std::nullopt;
    if (!before || !after) {
        return kExitTrouble;
    }
    const std::vector<std::string> lines = DiffLines(before->file, after->file);
    for (const std::string& line : lines) {
        PrintOut(line + "\n");
    }
    return lines.empty() ? kExitSuccess : kExitFound;
}

int RunCheck(const CommandLine& parser) {
    const std::string path = parser.Positional()[0];
    const auto opened = Open(path);
    if (!opened) {
        return kExitTrouble;
    }
    int errors = 0;
    int warnings = 0;
    for (const Finding& finding : CheckConfiguration(opened->file)) {
        const bool error = finding.severity == Severity::Error;
        (error ? errors : warnings) += 1;
        const std::string where = finding.key == 0 ? "file" : "key " + std::to_string(finding.key);
        PrintOut(TerminalSafe(path) + ": " + where + ": " + (error ? "error" : "warning") + ": " +
                 finding.reason + "\n");
    }
    PrintOut(std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + ", " +
             std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + "\n");
    return errors > 0 ? kExitFound : kExitSuccess;
}

// A command that works on the file once it is open.
std::function<int(const CommandLine&)> OnOpened(int (*run)(const OpenedConfiguration&,
                                                           const CommandLine&)) {
    return [run](const CommandLine& parser) {
        const auto opened = Open(parser.Positional()[0]);
        return opened ? run(*opened, parser) : kExitTrouble;
    };
}

OptionSpec OutputOption(const std::string& description) {
    return {{"o", "output"}, description, "file"};
}

const ArgumentSpec kFileArgument{"file", "a .zr5 file"};

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands{
        {"show",
         {"the file's model, tag, settings and every key in use",
          "FILE",
          1,
          "Prints the trailer (model, tag, advanced flag), the settings record, the relay values "
          "and,\nfor every key in use, its name, line settings, relay action, send mode, option "
          "and\nread value, TX and RX bytes, links, schedule and delayed execution. --key shows "
          "one key,\nused or not, with every data byte. --json prints the same as JSON "
          "(docs/zr5-json.md).\n",
          {{{"json"}, "JSON instead of text", ""},
           {{"key"}, "only key N (1 to 64), with every data byte", "N"}},
          {kFileArgument},
          RunShow,
          FileExitCodes("done", "", kCannotRead)}},
        {"export",
         {"the file as JSON that imports back to the same bytes",
          "FILE",
          1,
          "Writes every one of the file's 13,736 bytes as named JSON fields "
          "(docs/zr5-json.md),\nto standard output or, atomically, to -o.\n",
          {OutputOption("the JSON file to write; - for standard output")},
          {kFileArgument},
          RunExport,
          FileExitCodes("done", "", kCannotReadOrWrite)}},
        {"import",
         {"a .zr5 file from the JSON that export writes",
          "IN.json -o FILE.zr5",
          1,
          "Reads the JSON form, refuses it with the path of the first wrong field, and "
          "otherwise\nwrites the .zr5 file atomically: a refused or failed import writes "
          "nothing. A field\ngiven twice is refused, and so is a text above 16 MiB (16,777,216 "
          "bytes), before it is read.\n",
          {OutputOption("the .zr5 file to write; - for standard output")},
          {{"json", "the JSON form of a configuration"}},
          RunImport,
          FileExitCodes("done", "",
                        "a wrong command line, JSON that cannot be read or is refused, or a\n"
                        "     file or standard output that cannot be written"),
          false}},
        {"diff",
         {"what differs between two files, field by field",
          "A B",
          2,
          "One line per difference: trailer and settings, then key by key the name and every\n"
          "byte that differs, named by its field and data index. \"@ID\" in place of a file is\n"
          "the configuration of a recorded download (see 'zr5 history'): \"@last\" the newest,\n"
          "\"@last:PORT\" the newest to that port. A file named \"@...\" is \"./@...\".\n",
          {},
          {{"a", "a .zr5 file, or @ID"}, {"b", "another .zr5 file, or @ID"}},
          RunDiff,
          FileExitCodes("the files are equal", "the files differ", kCannotRead)}},
        {"report",
         {"a printable sheet of the file: one HTML page, laid out for A4",
          "FILE -o SHEET.html",
          1,
          "Writes one self-contained HTML page (UTF-8; the panel's front drawn in it as SVG, "
          "nothing\nfetched from elsewhere) that a browser prints on A4: the file's name, model, "
          "tag and\nsettings, the panel's front with each key's number and name, and a table of "
          "every key in\nuse with its command in hexadecimal and as text, line settings, send "
          "mode, relay action,\noption and read value, both answers with their links and the "
          "schedule, worded as\n'zr5 show' words them. The page is written atomically.\n",
          {OutputOption("the HTML page to write; - for standard output")},
          {kFileArgument},
          RunReport,
          FileExitCodes("done", "", kCannotReadOrWrite)}},
        {"download",
         {"loads the file into the panel over a serial port, as the editor's Load does",
          "FILE --port PORT [--port PORT ...]",
          1,
          kDownloadDetails,
          {{{"port"}, std::string(kPortOptionHelp) + "; again for more panels at once", "PORT"},
           {{"log"}, "a transcript of every frame sent and byte received", "FILE"}},
          {kFileArgument},
          RunDownload,
          kDownloadExitCodes}},
        {"history",
         {"the record of every download: lists it, exports a recorded configuration",
          "[export ID -o FILE]",
          0,
          kHistoryDetails,
          HistoryOptions(),
          {},
          RunHistory,
          kHistoryExitCodes,
          false,
          true}},
        {"ports",
         {"the serial ports and whether you may open them",
          "",
          0,
          kPortsDetails,
          {},
          {},
          RunPorts,
          FileExitCodes("listed", "",
                        "a wrong command line, or standard output that cannot be written"),
          false}},
        {"check",
         {"what can go wrong on site that the editor never warns about",
          "FILE",
          1,
          CheckRulesText(),
          {},
          {kFileArgument},
          RunCheck,
          FileExitCodes("no errors", "at least one error", kCannotRead)}},
        {"send",
         {"the test transmission of a stored key: its command out, the answer in",
          "FILE --key N --port PORT",
          1,
          kSendDetails,
          SendOptions(),
          {kFileArgument},
          OnOpened(RunSend),
          kSendExitCodes}},
        {"monitor",
         {"the response monitor: answers the panel's key commands, one line each",
          "FILE --port PORT",
          1,
          kMonitorDetails,
          MonitorOptions(),
          {kFileArgument},
          OnOpened(RunMonitor),
          kMonitorExitCodes}},
    };
    return commands;
}

std::string MainHelp() {
    std::string text =
        "Usage: zr5 COMMAND [options] ...\n"
        "Shows, compares, checks and converts ZR5 panel configurations (.zr5 files).\n\n"
        "Commands:\n";
    for (const auto& [name, command] : Commands()) {
        text += "  " + name + std::string(10 - std::min<std::size_t>(8, name.size()), ' ') +
                command.summary + "\n";
    }
    text +=
        "\n'zr5 COMMAND --help' tells more about a command.\n\n"
        "Options:\n"
        "  -h, --help  this help\n"
        "  --version   the version\n\n";
    return text + kFilesText + "\n" + kStreamsText + "\n" + kExitCodesText;
}

int RunCommand(const std::string& name, const Command& command,
               const std::vector<std::string>& arguments) {
    std::vector<OptionSpec> options{{{"h", "help"}, "this help", ""}};
    options.insert(options.end(), command.options.begin(), command.options.end());
    CommandLine parser(std::move(options), command.fileArguments);
    if (!parser.Parse(arguments)) {
        return Trouble(std::string(), name + ": " + parser.ErrorText());
    }
    if (parser.IsSet("help")) {
        const std::string files = command.files == 0 ? std::string()
                                  : command.readsConfiguration
                                      ? kFilesText + "\n" + kStreamsText + "\n"
                                      : kStreamsText + "\n";
        PrintOut("Usage: zr5 " + name + " [options] " + command.arguments + "\n" + command.details +
                 parser.OptionsHelp() + "\n" + files + command.exitCodes);
        return kExitSuccess;
    }
    if (command.checksOwnArguments) {
        return command.run(parser);
    }
    if (command.files == 0 && !parser.Positional().empty()) {
        return Trouble(std::string(), name + " takes no file or other argument, not \"" +
                                          parser.Positional().front() + "\"; see 'zr5 " + name +
                                          " --help'");
    }
    if (parser.Positional().size() != command.files) {
        return Trouble(std::string(),
                       name + " takes " + command.arguments + "; see 'zr5 " + name + " --help'");
    }
    return command.run(parser);
}

int RunArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        PrintError(MainHelp());
        return kExitTrouble;
    }
    const std::string& first = arguments[1];
    if (first == "-h" || first == "--help") {
        PrintOut(MainHelp());
        return kExitSuccess;
    }
    if (first == "--version") {
        PrintOut("zr5 " + std::string(ZR5_VERSION) + "\n");
        return kExitSuccess;
    }
    const auto found = Commands().find(first);
    if (found == Commands().end()) {
        return Trouble(std::string(), "no command \"" + first + "\"; see 'zr5 --help'");
    }
    return RunCommand(found->first, found->second, {arguments.begin() + 2, arguments.end()});
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
    const int exitCode = RunArguments(arguments);
    if (const auto failure = StandardOutputFailure()) {
        PrintError("zr5: standard output cannot be written: " + *failure);
        // A command's own failure says more than the output's.
        return exitCode <= kExitFound ? kExitTrouble : exitCode;
    }
    return exitCode;
}

}  // namespace zr5::tool
