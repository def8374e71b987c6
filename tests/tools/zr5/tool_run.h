#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built tool run once to its end, as a user's shell runs it; ZR5_TOOL names it.
namespace zr5::test {

struct ToolRun {
    int exitCode;  // -1 when it did not end by itself
    QString out;
    QString err;
};

inline ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZR5_TOOL), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace zr5::test
