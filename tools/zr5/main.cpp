// zr5: shows, compares, checks and converts ".zr5" configuration files without a window.

#include <QCoreApplication>

#include "commands.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr5"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR5_VERSION));
    return zr5::tool::RunCommandLine(QCoreApplication::arguments());
}
