#include "app/main_window.h"
#include "app/qt_command_line.h"
#include "app/qt_editor_application.h"
#include "app/stop_signals.h"
#include "model/line_settings.h"
#include "serial/qt_serial_reporter.h"
#include "serial/serial_port.h"

int main(int argc, char* argv[]) {
    const zr5::EditorCommandLine commandLine = zr5::ReadEditorCommandLine(argc, argv);
    zr5::QtPrompts prompts;
    zr5::EditorApplication application(argc, argv, prompts);
    // Asked by the system to stop, the editor ends as a close does but asks nothing: what is
    // unsaved was not asked for. Leaving the event loops, then the window's end, ends any
    // exchange over the port; the port goes last and is given back as it was found, unlocked.
    // Heard from before the port opens, so that no moment leaves it behind changed.
    const zr5::StopSignals stopSignals([] { QCoreApplication::exit(0); });
    // The port is declared before the window, so it goes after it: the window ends any
    // exchange over the port as it goes.
    zr5::QtSerialReporter serialReporter{prompts};
    zr5::SerialPort port{serialReporter};
    // A failure is reported by the driver and start-up goes on; the window then shows the port
    // as closed.
    port.OpenSerial(zr5::kEditorPortSettings);
    zr5::TForm1 form1(prompts, port);
    prompts.setParent(&form1);
    if (commandLine.service) {
        form1.ShowServiceView();
    }
    form1.show();
    if (!commandLine.fileName.isEmpty()) {
        form1.OpenFileAtStartUp(commandLine.fileName);
    }
    return application.exec();
}
