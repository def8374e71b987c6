#include "app/qt_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace zr5 {

EditorCommandLine ReadEditorCommandLine(int& argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configuration editor for the ZR5 programmable RS-232 key panel."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption service(
        QStringLiteral("service"),
        QStringLiteral("Service view: show the hidden menu items and the controls that lie "
                       "outside the window's usual area."));
    parser.addOption(service);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A \".zr5\" configuration file to open."),
                                 QStringLiteral("[file]"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // A plain start needs no application to read its command line. Help, the version and
    // mistakes are answered by the parser, which needs one: a core application of its own,
    // gone before the editor's would start, so that they work where no window system is.
    if (!parser.parse(arguments) || parser.isSet(QStringLiteral("help")) ||
        parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"))) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zr5-editor"));
        QCoreApplication::setApplicationVersion(QStringLiteral(ZR5_VERSION));
        parser.process(application);
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("zr5-editor: only one file can be opened\n", stderr);
        std::exit(1);
    }
    return {files.value(0), parser.isSet(service)};
}

}  // namespace zr5
