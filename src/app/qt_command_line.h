#pragma once

#include <QString>

namespace zr5 {

// What the editor's command line asks for.
struct EditorCommandLine {
    QString fileName;  // empty: start without a file
    bool service = false;
};

// Reads the command line. Help, the version and a wrong command line are answered here and
// end the program, before anything needs a display.
EditorCommandLine ReadEditorCommandLine(int& argc, char** argv);

}  // namespace zr5
