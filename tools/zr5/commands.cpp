/*
 * Turns the words of a zr5 command line into one command run and its exit code. A table built on
 * first use holds, for every command, its help texts, its file arguments and a function that adds
 * its options to a CLI11 parser and gives back what runs it. RunArguments defines the commands the
 * first word allows, parses, then calls the chosen command's runner with the file names; options
 * reach the runner through storage it shares with the parser. Results go to standard output, and
 * mistakes and notes to standard error. RunCommandLine looks for a standard output failure last,
 * once the command has written all it has to write.
 */
#include "commands.h"

#include <functional>
#include <map>
#include <memory>

#include <CLI/CLI.hpp>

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

// The summary across all commands, printed at the end of the main help. Each command's own list is
// kept in its Command entry, so a code that changes meaning has to be changed in both places.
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
    // With an empty `found` the line for 1 is left out: ("done", "", t) gives only the lines for 0
    // and 2.
    return "Exit codes:\n  0  " + done + "\n" + (found.empty() ? "" : "  1  " + found + "\n") +
           "  2  " + trouble + "\n";
}

// The text follows a five-character lead, "  2  ", so each line break inside it carries five
// spaces to keep the second line under the first. The same holds for the other texts given to
// FileExitCodes.
const std::string kCannotRead =
    "a wrong command line, a file that cannot be read, or standard output that cannot be\n"
    "     written";
const std::string kCannotReadOrWrite =
    "a wrong command line, a file that cannot be read or written, or\n"
    "     standard output that cannot be written";

// A JSON form is about 90 KB; a text far beyond that is a mistake, and refused before parsing
// it costs memory and time many times its size.
constexpr std::uint64_t kMostJsonBytes = 16 * 1024 * 1024;

// Printed in the main help, and in the help of a command that has file arguments and reads
// configurations; CommandHelp makes that choice.
const std::string kFilesText =
    "A file is read as the editor's window opens it: a short file fills only what it holds (the\n"
    "rest as a newly started editor holds it), bytes after the first 13,736 are ignored, and a\n"
    "tag other than \"5170\" is reported. Such notes go to standard error.\n";

// Unlike kFilesText this is also shown for import, whose file is JSON but may still be "-".
const std::string kStreamsText =
    "Every command that reads a file (show, export, import, diff, check, download, send,\n"
    "monitor) reads standard input for the name \"-\" (diff for one of its two files); export\n"
    "and import write to standard output for \"-o -\". A file named \"-\" is \"./-\".\n";

// What runs a command once its words are read, given its file arguments in order.
using Runner = std::function<int(const std::vector<std::string>& files)>;

// A positional argument as CLI11 gets it: a name without leading dashes makes it one, and the name
// is what the help shows.
struct FileArgument {
    std::string name;
    std::string description;
};

// One row of the command table. `arguments` is only text for the usage line; what is parsed comes
// from `files` and from what `define` adds, so the three have to be kept in step by hand.
struct Command {
    std::string summary;
    std::string arguments;  // for the usage line
    std::string details;
    // Each of these is required, and the runner gets the words in this same order: files[0] is the
    // first one listed here.
    std::vector<FileArgument> files;
    // Adds the command's own options to it, and gives what then runs it.
    std::function<Runner(CLI::App& command)> define;
    // The whole section with its heading, as FileExitCodes builds it or as the command's own file
    // supplies it.
    std::string exitCodes;
    bool readsConfiguration = true;  // whether the reading notes of kFilesText apply
};

// Says what went wrong on standard error and gives the exit code for it, so that a caller can
// report and leave in one statement. With an empty `file` the message stands alone; otherwise it
// reads "zr5: FILE: reason".
int Trouble(const std::string& file, const std::string& reason) {
    PrintError("zr5: " + TerminalSafe(file.empty() ? reason : file + ": " + reason));
    return kExitTrouble;
}

// An empty result means the reason has already been printed, so callers just return kExitTrouble
// without a message of their own. Notes about an odd file do not stop it from being opened.
std::optional<OpenedConfiguration> Open(const std::string& path) {
    OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        Trouble(path, result.failure);
        return std::nullopt;
    }
    // Notes go to standard error because standard output may be carrying the command's result, as
    // with "export -o -".
    for (const std::string& note : ReadingNotes(*result.opened)) {
        PrintError("zr5: " + TerminalSafe(path) + ": " + note);
    }
    return result.opened;
}

// Only diff takes recorded downloads by name; the other commands here open their file with Open,
// where a name such as "@last" is an ordinary path.
std::optional<OpenedConfiguration> OpenFileOrRecord(const std::string& name) {
    return IsRecordedDownload(name) ? OpenRecordedDownload(name) : Open(name);
}

// `key` stays empty unless --key was given, and that is how RunShow tells one key from the whole
// file.
struct ShowRequest {
    bool json = false;
    std::optional<int> key;
};

void AddShowOptions(CLI::App& command, ShowRequest& request) {
    command.add_flag("--json", request.json, "JSON instead of text");
    AddKeyOption(command, request.key, "only key N (1 to 64), with every data byte");
}

int RunShow(const OpenedConfiguration& opened, const ShowRequest& request) {
    if (request.key) {
        // Keys are counted from 1 on the command line and from 0 in the file: --key 1 is index 0
        // and --key 64 is index 63. AddKeyOption has already refused anything outside 1 to 64, so
        // the index needs no further check.
        const int index = *request.key - 1;
        PrintOut(request.json ? JsonText(ShowKeyJson(opened.file, index))
                              : ShowKeyText(opened.file, index));
        return kExitSuccess;
    }
    PrintOut(request.json ? JsonText(ShowJson(opened)) : ShowText(opened));
    return kExitSuccess;
}

// Gives the exit code of a command whose last step is writing its output; a failure is reported
// under the output's name rather than the input's.
int WriteOutputOrSay(const std::string& output, std::string_view bytes) {
    if (const auto failure = WriteOutput(output, bytes)) {
        return Trouble(output, *failure);
    }
    return kExitSuccess;
}

int RunExport(const std::string& input, const std::string& output) {
    const auto opened = Open(input);
    if (!opened) {
        return kExitTrouble;
    }
    return WriteOutputOrSay(output, ConfigurationText(opened->file));
}

// Each check returns before WriteOutputOrSay is reached, so JSON that is unreadable, too large or
// refused leaves an existing output file as it was.
int RunImport(const std::string& input, const std::string& output) {
    const FileBytes file = ReadInput(input, kMostJsonBytes);
    if (file.failure) {
        return Trouble(input, *file.failure);
    }
    // Exactly 16,777,216 bytes are still accepted; one more is refused here, before the parser
    // sees the text.
    if (file.fileSize > kMostJsonBytes) {
        return Trouble(input, std::to_string(file.fileSize) + " bytes, more than the 16 MiB (" +
                                  std::to_string(kMostJsonBytes) +
                                  " bytes) a JSON form may have; nothing written");
    }
    const auto read = ConfigurationFromJson(
        {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()});
    // get_if gives null when the result holds a configuration. The std::get further down relies on
    // this branch having returned, since it throws when the result holds something else.
    if (const auto* refusal = std::get_if<JsonRefusal>(&read)) {
        // A refusal that belongs to no single field has an empty path, and then the message starts
        // with the reason itself.
        const std::string field = refusal->path.empty() ? std::string() : refusal->path + ": ";
        return Trouble(input, field + refusal->reason + "; nothing written");
    }
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(std::get<ConfigFile>(read));
    return WriteOutputOrSay(output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

int RunReport(const std::string& input, const std::string& output) {
    // The page written over the file it describes would lose the configuration.
    if (!IsStandardStream(input) && !IsStandardStream(output) && SameFile(input, output)) {
        // The file name is passed empty because the message already names the file after -o. The
        // standard streams are exempt from this test, as "-" is not a path to compare.
        return Trouble(std::string(), "-o " + output + " is the file to describe; nothing written");
    }
    const auto opened = Open(input);
    if (!opened) {
        return kExitTrouble;
    }
    const std::string page = ReportSheet(*opened);
    return WriteOutputOrSay(output, page);
}

int RunDiff(const std::vector<std::string>& files) {
    // Standard input can be read through only once, so a second "-" would find nothing left. This
    // is refused before either side is opened.
    if (IsStandardStream(files[0]) && IsStandardStream(files[1])) {
        return Trouble(std::string(), "diff reads standard input (\"-\") for one file only");
    }
    const auto before = OpenFileOrRecord(files[0]);
    // The second file is opened only when the first one was, so a command line with two bad files
    // reports the first alone.
    const auto after = before ? OpenFileOrRecord(files[1]) : std::nullopt;
    if (!before || !after) {
        return kExitTrouble;
    }
    const std::vector<std::string> lines = DiffLines(before->file, after->file);
    for (const std::string& line : lines) {
        PrintOut(line + "\n");
    }
    // Equality is decided by the lines: DiffLines gives none only when all the bytes are equal, so
    // an empty list means exit code 0.
    return lines.empty() ? kExitSuccess : kExitFound;
}

// Prints one line per finding and then the totals, which appear even when there are no findings.
// Warnings are counted and shown but leave the exit code at 0; a single error makes it 1.
int RunCheck(const std::vector<std::string>& files) {
    const std::string& path = files[0];
    const auto opened = Open(path);
    if (!opened) {
        return kExitTrouble;
    }
    int errors = 0;
    int warnings = 0;
    for (const Finding& finding : CheckConfiguration(opened->file)) {
        const bool error = finding.severity == Severity::Error;
        (error ? errors : warnings) += 1;
        // Key 0 stands for the file as a whole, so it is worded "file" and not "key 0".
        const std::string where = finding.key == 0 ? "file" : "key " + std::to_string(finding.key);
        PrintOut(TerminalSafe(path) + ": " + where + ": " + (error ? "error" : "warning") + ": " +
                 finding.reason + "\n");
    }
    // Only a count of one is singular: one error and no warnings print as "1 error, 0 warnings".
    PrintOut(std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + ", " +
             std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + "\n");
    return errors > 0 ? kExitFound : kExitSuccess;
}

template <typename Request>
using RequestRun = std::function<int(const std::vector<std::string>& files, const Request&)>;

// A command whose options fill a `Request`, run with it.
template <typename Request>
std::function<Runner(CLI::App&)> WithOptions(void (*add)(CLI::App&, Request&),
                                             RequestRun<Request> run) {
    // Called while the command line is being set up. The request is created here, filled by the
    // parser and read by the runner only after parsing.
    return [add, run](CLI::App& command) -> Runner {
        auto request = std::make_shared<Request>();
        // The options are bound to the request's fields by reference, so the request has to stay
        // at the same address until parsing is over.
        add(command, *request);
        // The runner holds a share of the request, which keeps it alive after this function
        // returns; a local variable would be gone before the parser wrote to it.
        return
            [run, request](const std::vector<std::string>& files) { return run(files, *request); };
    };
}

// A command that works on its file once it is open.
template <typename Request>
RequestRun<Request> OnOpened(int (*run)(const OpenedConfiguration&, const Request&)) {
    // Uses files[0], so a command built with this must list at least one file argument. When the
    // file cannot be opened, `run` is not called and Open has already said why.
    return [run](const std::vector<std::string>& files, const Request& request) {
        const auto opened = Open(files[0]);
        return opened ? run(*opened, request) : kExitTrouble;
    };
}

// A command on one file that writes the file -o names (standard output when it names none and
// none is `required`).
std::function<Runner(CLI::App&)> Writing(int (*run)(const std::string& input,
                                                    const std::string& output),
                                         const std::string& description, bool required) {
    // Binds -o in the same way as WithOptions binds a request: the parser writes to a shared
    // string that the runner keeps alive.
    return [run, description, required](CLI::App& command) -> Runner {
        // "-" is the name for standard output, so leaving out an optional -o and giving "-o -"
        // come to the same thing.
        auto output = std::make_shared<std::string>("-");
        CLI::Option* option =
            command.add_option("-o,--output", *output, description)->type_name("file");
        // With `required`, as for import and report, a missing -o is a parse error and the default
        // above goes unused; export leaves it optional.
        option->required(required);
        return
            [run, output](const std::vector<std::string>& files) { return run(files[0], *output); };
    };
}

// A command with no options of its own.
std::function<Runner(CLI::App&)> Plain(int (*run)(const std::vector<std::string>& files)) {
    // The parser is left untouched, so the command accepts its file arguments and the help flag
    // and nothing more.
    return [run](CLI::App&) -> Runner { return run; };
}

const FileArgument kFileArgument{"FILE", "a .zr5 file"};

const std::map<std::string, Command>& Commands() {
    // Built on the first call and not at program start. The table copies texts such as
    // kDownloadDetails that are defined in other source files, and C++ does not fix the order in
    // which globals of different files are initialised.
    static const std::map<std::string, Command> commands{
        {"show",
         {"the file's model, tag, settings and every key in use",
          "FILE",
          "Prints the trailer (model, tag, advanced flag), the settings record, the relay values "
          "and,\nfor every key in use, its name, line settings, relay action, send mode, option "
          "and\nread value, TX and RX bytes, links, schedule and delayed execution. --key shows "
          "one key,\nused or not, with every data byte. --json prints the same as JSON "
          "(docs/zr5-json.md).\n",
          {kFileArgument},
          WithOptions<ShowRequest>(AddShowOptions, OnOpened<ShowRequest>(RunShow)),
          FileExitCodes("done", "", kCannotRead)}},
        {"export",
         {"the file as JSON that imports back to the same bytes",
          "FILE",
          "Writes every one of the file's 13,736 bytes as named JSON fields "
          "(docs/zr5-json.md),\nto standard output or, atomically, to -o.\n",
          {kFileArgument},
          Writing(RunExport, "the JSON file to write; - for standard output", false),
          FileExitCodes("done", "", kCannotReadOrWrite)}},
        {"import",
         {"a .zr5 file from the JSON that export writes",
          "IN.json -o FILE.zr5",
          "Reads the JSON form, refuses it with the path of the first wrong field, and "
          "otherwise\nwrites the .zr5 file atomically: a refused or failed import writes "
          "nothing. A field\ngiven twice is refused, and so is a text above 16 MiB (16,777,216 "
          "bytes), before it is read.\n",
          {{"IN.json", "the JSON form of a configuration"}},
          Writing(RunImport, "the .zr5 file to write; - for standard output", true),
          FileExitCodes("done", "",
                        "a wrong command line, JSON that cannot be read or is refused, or a\n"
                        "     file or standard output that cannot be written"),
          false}},
        {"diff",
         {"what differs between two files, field by field",
          "A B",
          "One line per difference: trailer and settings, then key by key the name and every\n"
          "byte that differs, named by its field and data index. \"@ID\" in place of a file is\n"
          "the configuration of a recorded download (see 'zr5 history'): \"@last\" the newest,\n"
          "\"@last:PORT\" the newest to that port. A file named \"@...\" is \"./@...\".\n",
          {{"A", "a .zr5 file, or @ID"}, {"B", "another .zr5 file, or @ID"}},
          Plain(RunDiff),
          FileExitCodes("the files are equal", "the files differ", kCannotRead)}},
        {"report",
         {"a printable sheet of the file: one HTML page, laid out for A4",
          "FILE -o SHEET.html",
          "Writes one self-contained HTML page (UTF-8; the panel's front drawn in it as SVG, "
          "nothing\nfetched from elsewhere) that a browser prints on A4: the file's name, model, "
          "tag and\nsettings, the panel's front with each key's number and name, and a table of "
          "every key in\nuse with its command in hexadecimal and as text, line settings, send "
          "mode, relay action,\noption and read value, both answers with their links and the "
          "schedule, worded as\n'zr5 show' words them. The page is written atomically.\n",
          {kFileArgument},
          Writing(RunReport, "the HTML page to write; - for standard output", true),
          FileExitCodes("done", "", kCannotReadOrWrite)}},
        {"download",
         {"loads the file into the panel over a serial port, as the editor's Load does",
          "FILE --port PORT [--port PORT ...]",
          kDownloadDetails,
          {kFileArgument},
          WithOptions<DownloadRequest>(
              AddDownloadOptions,
              [](const std::vector<std::string>& files, const DownloadRequest& request) {
                  return RunDownload(files[0], request);
              }),
          kDownloadExitCodes}},
        {"history",
         {"the record of every download: lists it, exports a recorded configuration",
          "[export ID -o FILE]",
          kHistoryDetails,
          {},
          WithOptions<HistoryRequest>(
              AddHistoryOptions, [](const std::vector<std::string>&,
                                    const HistoryRequest& request) { return RunHistory(request); }),
          kHistoryExitCodes,
          false}},
        {"ports",
         {"the serial ports and whether you may open them",
          "",
          kPortsDetails,
          {},
          Plain([](const std::vector<std::string>&) { return RunPorts(); }),
          FileExitCodes("listed", "",
                        "a wrong command line, or standard output that cannot be written"),
          false}},
        {"check",
         {"what can go wrong on site that the editor never warns about",
          "FILE",
          CheckRulesText(),
          {kFileArgument},
          Plain(RunCheck),
          FileExitCodes("no errors", "at least one error", kCannotRead)}},
        {"send",
         {"the test transmission of a stored key: its command out, the answer in",
          "FILE --key N --port PORT",
          kSendDetails,
          {kFileArgument},
          WithOptions<SendRequest>(AddSendOptions, OnOpened<SendRequest>(RunSend)),
          kSendExitCodes}},
        {"monitor",
         {"the response monitor: answers the panel's key commands, one line each",
          "FILE --port PORT",
          kMonitorDetails,
          {kFileArgument},
          WithOptions<MonitorRequest>(AddMonitorOptions, OnOpened<MonitorRequest>(RunMonitor)),
          kMonitorExitCodes}},
    };
    return commands;
}

std::string MainHelp() {
    std::string text =
        "Usage: zr5 COMMAND [options] ...\n"
        "Shows, compares, checks and converts ZR5 panel configurations (.zr5 files).\n\n"
        "Commands:\n";
    // The map is sorted by name, so the commands are listed alphabetically whatever their order in
    // the table.
    for (const auto& [name, command] : Commands()) {
        // Summaries line up in one column, as names of up to eight letters are padded to ten
        // characters: "show" gets six spaces and "download" two. A longer name would still get two
        // spaces but push its summary to the right.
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

// `options` is the command's parser with its options already added, since OptionsHelp describes
// what it finds there.
int CommandHelp(const std::string& name, const Command& command, const CLI::App& options) {
    // There are three cases: history and ports list no files and get no reading notes, import gets
    // only the note on standard streams, and the commands that read a configuration get both
    // notes.
    const std::string files = command.files.empty()        ? std::string()
                              : command.readsConfiguration ? kFilesText + "\n" + kStreamsText + "\n"
                                                           : kStreamsText + "\n";
    PrintOut("Usage: zr5 " + name + " [options] " + command.arguments + "\n" + command.details +
             OptionsHelp(options) + "\n" + files + command.exitCodes);
    return kExitSuccess;
}

// The command's name the words chose, "history export" for a command of a command; empty for
// none.
std::string ChosenPath(const CLI::App& program) {
    std::string path;
    // Goes down from the program through the chosen command at each level until one has no chosen
    // command below it. For "history export" the path grows from "history" to "history export".
    for (const CLI::App* command = &program; !command->get_subcommands().empty();) {
        command = command->get_subcommands().front();
        path += (path.empty() ? "" : " ") + command->get_name();
    }
    return path;
}

// Looks for a near match among all the names in the table; when none is close, the message just
// points to the help.
int UnknownCommand(const std::string& word) {
    std::vector<std::string> names;
    for (const auto& [name, command] : Commands()) {
        names.push_back(name);
    }
    const auto nearest = NearestName(word, names);
    return Trouble(std::string(), "no command \"" + word + "\"" +
                                      (nearest ? " (did you mean \"" + *nearest + "\"?)" : "") +
                                      "; see 'zr5 --help'");
}

int RunArguments(const std::vector<std::string>& arguments) {
    // The program's own name is the first element, so fewer than two means no words were given.
    // The help then goes to standard error with exit code 2, unlike the help asked for with
    // --help.
    if (arguments.size() < 2) {
        PrintError(MainHelp());
        return kExitTrouble;
    }
    const std::string& first = arguments[1];
    // Handled before the parser exists, because the loop below would define no command at all for
    // an unknown name. A first word starting with a dash is left for the parser to judge.
    if (!first.starts_with('-') && !Commands().contains(first)) {
        return UnknownCommand(first);
    }
    CLI::App program("zr5");
    // A path such as /tmp/door.zr5 is a file on every system, never a Windows-style option.
    program.allow_windows_style_options(false);
    // CLI11 hands the help flag and the option style down to a subcommand at the moment it is
    // added, so both are set before the loop that adds them.
    program.set_help_flag("-h,--help", "this help");
    bool version = false;
    // An ordinary flag, which parsing only records; it is acted on after parse returns, so the
    // rest of the line has to be valid for the version to be printed.
    program.add_flag("--version", version, "the version");
    // No command at all is allowed too, otherwise "zr5 --version" on its own would be a parse
    // error.
    program.require_subcommand(0, 1);
    // Each command's file arguments, each vector sized before its elements are bound.
    std::map<std::string, std::vector<std::string>> files;
    std::map<std::string, Runner> runners;
    // Setting up every command's options took longer than a file command's own work; a first
    // word that names a command can only choose that one. Only words that start with options
    // (--help, --version) need them all.
    for (const auto& [name, command] : Commands()) {
        if (!first.starts_with('-') && name != first) {
            continue;
        }
        CLI::App* options = program.add_subcommand(name, command.summary);
        // A reference into a std::map stays valid while other entries are added, so the words
        // bound here for one command are not moved by the next one. The entry is made even for a
        // command without files, which the lookup at the end needs.
        std::vector<std::string>& words = files[name];
        words.resize(command.files.size());
        for (std::size_t i = 0; i < command.files.size(); ++i) {
            options->add_option(command.files[i].name, words[i], command.files[i].description)
                ->required();
        }
        // Runs the command's `define`, which adds its options now and returns the runner for
        // later; only the chosen command's runner is called.
        runners[name] = command.define(*options);
    }
    // Kept in the order typed, because MistakeText needs the words as the user wrote them while
    // the parser gets its own list.
    const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    // CLI11's parse for a vector takes the words from the back, so they are handed over last
    // first: "show a.zr5" becomes "a.zr5", "show".
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        program.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CLI11 signals a help request by an exception that is itself a kind of ParseError, so
        // this handler has to stand before the general one.
        if (program.get_subcommands().empty()) {
            PrintOut(MainHelp());
            return kExitSuccess;
        }
        // Takes the top-level command even when a nested one was chosen, because the table knows
        // only top-level names: help for "history export" is that of "history".
        const CLI::App& chosen = *program.get_subcommands().front();
        return CommandHelp(chosen.get_name(), Commands().at(chosen.get_name()), chosen);
    } catch (const CLI::ParseError& error) {
        // Here the full path is used, so a mistake in a nested command is reported under both
        // names. With no command chosen, the message points to the main help instead.
        const std::string path = ChosenPath(program);
        const std::string help = path.empty() ? "zr5 --help" : "zr5 " + path + " --help";
        return Trouble(std::string(), (path.empty() ? "" : path + ": ") +
                                          MistakeText(error, program, words) + "; see '" + help +
                                          "'");
    }
    // Tested before the command is run, so a valid command given along with --version is not
    // carried out.
    if (version) {
        PrintOut("zr5 " + std::string(ZR5_VERSION) + "\n");
        return kExitSuccess;
    }
    // Reached when the words start with an option but neither choose a command nor ask for help or
    // the version; it is treated like an empty command line.
    if (program.get_subcommands().empty()) {
        PrintError(MainHelp());
        return kExitTrouble;
    }
    const std::string& name = program.get_subcommands().front()->get_name();
    // Both lookups succeed because every command added to the parser got an entry in each map
    // under the same name.
    return runners.at(name)(files.at(name));
}

}  // namespace

// Checks standard output once, after the run, because PrintOut's callers do not look for failures
// themselves. This covers help and version texts as well.
int RunCommandLine(const std::vector<std::string>& arguments) {
    const int exitCode = RunArguments(arguments);
    // Exit codes 0 and 1 are results the user may not have received in full, so both become 2: a
    // diff that found differences but could not print them ends with 2. Higher codes stay, such as
    // 4 from a download that got no answer.
    if (const auto failure = StandardOutputFailure()) {
        PrintError("zr5: standard output cannot be written: " + *failure);
        // A command's own failure says more than the output's.
        return exitCode <= kExitFound ? kExitTrouble : exitCode;
    }
    return exitCode;
}

}  // namespace zr5::tool
