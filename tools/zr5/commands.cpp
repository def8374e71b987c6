#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <functional>
#include <map>

#include "check_rules.h"
#include "configuration.h"
#include "diff_lines.h"
#include "files/qt_config_file_io.h"
#include "json_form.h"
#include "show_text.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

const QString kExitCodesText = QStringLiteral(
    "Exit codes:\n"
    "  0  done; diff: the files are equal; check: no errors\n"
    "  1  diff: the files differ; check: at least one error\n"
    "  2  a wrong command line, a file that cannot be read or written, or JSON refused\n");

const QString kFilesText = QStringLiteral(
    "A file is read as the editor's window opens it: a short file fills only what it holds (the\n"
    "rest as a newly started editor holds it), bytes after the first 13,736 are ignored, and a\n"
    "tag other than \"5170\" is reported. Such notes go to standard error.\n");

struct Command {
    QString summary;
    QString arguments;  // for the usage line
    qsizetype files;    // how many file names it takes
    QString details;
    std::function<void(QCommandLineParser&)> options;
    std::function<int(const QCommandLineParser&)> run;
};

int Trouble(const QString& file, const QString& reason) {
    PrintError(file.isEmpty() ? QStringLiteral("zr5: %1").arg(reason)
                              : QStringLiteral("zr5: %1: %2").arg(file, reason));
    return kExitTrouble;
}

std::optional<OpenedConfiguration> Open(const QString& path) {
    OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        Trouble(path, result.failure);
        return std::nullopt;
    }
    for (const QString& note : ReadingNotes(*result.opened)) {
        PrintError(QStringLiteral("zr5: %1: %2").arg(path, note));
    }
    return result.opened;
}

QByteArray JsonText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

int RunShow(const QCommandLineParser& parser) {
    const auto opened = Open(parser.positionalArguments()[0]);
    if (!opened) {
        return kExitTrouble;
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    if (parser.isSet(QStringLiteral("key"))) {
        bool ok = false;
        const int key = parser.value(QStringLiteral("key")).toInt(&ok);
        if (!ok || key < 1 || key > kKeyCount) {
            return Trouble(QString(),
                           QStringLiteral("--key takes a key number from 1 to %1, not \"%2\"")
                               .arg(kKeyCount)
                               .arg(parser.value(QStringLiteral("key"))));
        }
        PrintOut(json ? QString::fromUtf8(JsonText(ShowKeyJson(opened->file, key - 1)))
                      : ShowKeyText(opened->file, key - 1));
        return kExitSuccess;
    }
    PrintOut(json ? QString::fromUtf8(JsonText(ShowJson(*opened))) : ShowText(*opened));
    return kExitSuccess;
}

int RunExport(const QCommandLineParser& parser) {
    const auto opened = Open(parser.positionalArguments()[0]);
    if (!opened) {
        return kExitTrouble;
    }
    const QByteArray json = JsonText(ConfigurationToJson(opened->file));
    if (!parser.isSet(QStringLiteral("output"))) {
        PrintOut(QString::fromUtf8(json));
        return kExitSuccess;
    }
    const QString output = parser.value(QStringLiteral("output"));
    if (const auto failure = WriteAtomically(output, {json.begin(), json.end()})) {
        return Trouble(output, *failure);
    }
    return kExitSuccess;
}

int RunImport(const QCommandLineParser& parser) {
    const QString input = parser.positionalArguments()[0];
    if (!parser.isSet(QStringLiteral("output"))) {
        return Trouble(QString(), QStringLiteral("import needs -o FILE.zr5, the file to write"));
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        return Trouble(input, file.errorString());
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Trouble(input, file.errorString());
    }
    const auto read = ConfigurationFromJson(text);
    if (const auto* refusal = std::get_if<JsonRefusal>(&read)) {
        const QString field =
            refusal->path.isEmpty() ? QString() : refusal->path + QStringLiteral(": ");
        return Trouble(input, field + refusal->reason + QStringLiteral("; nothing written"));
    }
    const QString output = parser.value(QStringLiteral("output"));
    if (const auto failure =
            WriteAtomically(output, EncodeConfigFile(std::get<ConfigFile>(read)))) {
        return Trouble(output, *failure);
    }
    return kExitSuccess;
}

int RunDiff(const QCommandLineParser& parser) {
    const auto before = Open(parser.positionalArguments()[0]);
    const auto after = before ? Open(parser.positionalArguments()[1]) : std::nullopt;
    if (!before || !after) {
        return kExitTrouble;
    }
    const QStringList lines = DiffLines(before->file, after->file);
    for (const QString& line : lines) {
        PrintOut(line + QChar(u'\n'));
    }
    return lines.isEmpty() ? kExitSuccess : kExitFound;
}

int RunCheck(const QCommandLineParser& parser) {
    const QString path = parser.positionalArguments()[0];
    const auto opened = Open(path);
    if (!opened) {
        return kExitTrouble;
    }
    int errors = 0;
    int warnings = 0;
    for (const Finding& finding : CheckConfiguration(opened->file)) {
        const bool error = finding.severity == Severity::Error;
        (error ? errors : warnings) += 1;
        const QString where =
            finding.key == 0 ? QStringLiteral("file") : QStringLiteral("key %1").arg(finding.key);
        PrintOut(QStringLiteral("%1: %2: %3: %4\n")
                     .arg(path, where, error ? QStringLiteral("error") : QStringLiteral("warning"),
                          finding.reason));
    }
    PrintOut(QStringLiteral("%1 error%2, %3 warning%4\n")
                 .arg(errors)
                 .arg(errors == 1 ? QString() : QStringLiteral("s"))
                 .arg(warnings)
                 .arg(warnings == 1 ? QString() : QStringLiteral("s")));
    return errors > 0 ? kExitFound : kExitSuccess;
}

QCommandLineOption OutputOption(const QString& description) {
    return QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")}, description,
                              QStringLiteral("file"));
}

const std::map<QString, Command>& Commands() {
    static const std::map<QString, Command> commands{
        {QStringLiteral("show"),
         {QStringLiteral("the file's model, tag, settings and every key in use"),
          QStringLiteral("FILE"), 1,
          QStringLiteral("Prints the trailer (model, tag, advanced flag), the settings record, the "
                         "relay values and,\nfor every key in use, its name, line settings, relay "
                         "action, send mode, option and\nread value, TX and RX bytes, links, "
                         "schedule and delayed execution. --key shows one key,\nused or not, with "
                         "every data byte. --json prints the same as JSON (docs/zr5-json.md).\n"),
          [](QCommandLineParser& parser) {
              parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("a .zr5 file"));
              parser.addOption({QStringLiteral("json"), QStringLiteral("JSON instead of text")});
              parser.addOption({QStringLiteral("key"),
                                QStringLiteral("only key N (1 to 64), with every data byte"),
                                QStringLiteral("N")});
          },
          RunShow}},
        {QStringLiteral("export"),
         {QStringLiteral("the file as JSON that imports back to the same bytes"),
          QStringLiteral("FILE"), 1,
          QStringLiteral("Writes every one of the file's 13,736 bytes as named JSON fields "
                         "(docs/zr5-json.md),\nto standard output or, atomically, to -o.\n"),
          [](QCommandLineParser& parser) {
              parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("a .zr5 file"));
              parser.addOption(OutputOption(QStringLiteral("the JSON file to write")));
          },
          RunExport}},
        {QStringLiteral("import"),
         {QStringLiteral("a .zr5 file from the JSON that export writes"),
          QStringLiteral("IN.json -o FILE.zr5"), 1,
          QStringLiteral("Reads the JSON form, refuses it with the path of the first wrong field, "
                         "and otherwise\nwrites the .zr5 file atomically: a refused or failed "
                         "import writes nothing.\n"),
          [](QCommandLineParser& parser) {
              parser.addPositionalArgument(QStringLiteral("json"),
                                           QStringLiteral("the JSON form of a configuration"));
              parser.addOption(OutputOption(QStringLiteral("the .zr5 file to write")));
          },
          RunImport}},
        {QStringLiteral("diff"),
         {QStringLiteral("what differs between two files, field by field"), QStringLiteral("A B"),
          2,
          QStringLiteral("One line per difference: trailer and settings, then key by key the "
                         "name and every\nbyte that differs, named by its field and data index.\n"),
          [](QCommandLineParser& parser) {
              parser.addPositionalArgument(QStringLiteral("a"), QStringLiteral("a .zr5 file"));
              parser.addPositionalArgument(QStringLiteral("b"),
                                           QStringLiteral("another .zr5 file"));
          },
          RunDiff}},
        {QStringLiteral("check"),
         {QStringLiteral("what can go wrong on site that the editor never warns about"),
          QStringLiteral("FILE"), 1, CheckRulesText(),
          [](QCommandLineParser& parser) {
              parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("a .zr5 file"));
          },
          RunCheck}},
    };
    return commands;
}

QString MainHelp() {
    QString text = QStringLiteral(
        "Usage: zr5 COMMAND [options] ...\n"
        "Shows, compares, checks and converts ZR5 panel configurations (.zr5 files).\n\n"
        "Commands:\n");
    for (const auto& [name, command] : Commands()) {
        text += QStringLiteral("  %1%2\n").arg(name, -8).arg(command.summary);
    }
    text += QStringLiteral(
        "\n'zr5 COMMAND --help' tells more about a command.\n\n"
        "Options:\n"
        "  -h, --help  this help\n"
        "  --version   the version\n\n");
    return text + kFilesText + QChar(u'\n') + kExitCodesText;
}

QString CommandHelp(const QString& name, const Command& command, const QCommandLineParser& parser) {
    QString options = parser.helpText();
    // The parser's own usage line names the program by its path; ours names the command.
    options = options.mid(options.indexOf(QChar(u'\n')) + 1);
    return QStringLiteral("Usage: zr5 %1 [options] %2\n%3%4\n%5\n%6")
        .arg(name, command.arguments, command.details, options, kFilesText, kExitCodesText);
}

int RunCommand(const QString& name, const Command& command, const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("this help"));
    parser.addOption(help);
    command.options(parser);
    if (!parser.parse(QStringList{QStringLiteral("zr5")} + arguments)) {
        return Trouble(QString(), QStringLiteral("%1: %2").arg(name, parser.errorText()));
    }
    if (parser.isSet(help)) {
        PrintOut(CommandHelp(name, command, parser));
        return kExitSuccess;
    }
    if (parser.positionalArguments().size() != command.files) {
        return Trouble(
            QString(),
            QStringLiteral("%1 takes %2; see 'zr5 %1 --help'").arg(name, command.arguments));
    }
    return command.run(parser);
}

}  // namespace

int RunCommandLine(const QStringList& arguments) {
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        PrintError(MainHelp());
        return kExitTrouble;
    }
    const QString first = rest.first();
    if (first == QStringLiteral("-h") || first == QStringLiteral("--help")) {
        PrintOut(MainHelp());
        return kExitSuccess;
    }
    if (first == QStringLiteral("--version")) {
        PrintOut(QStringLiteral("zr5 %1\n").arg(QCoreApplication::applicationVersion()));
        return kExitSuccess;
    }
    const auto found = Commands().find(first);
    if (found == Commands().end()) {
        return Trouble(QString(), QStringLiteral("no command \"%1\"; see 'zr5 --help'").arg(first));
    }
    return RunCommand(found->first, found->second, rest.mid(1));
}

}  // namespace zr5::tool
