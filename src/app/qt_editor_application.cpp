#include "app/qt_editor_application.h"

#include <exception>

#include "widgets/editor_style.h"
#include "widgets/form_setup.h"

namespace zr5 {

EditorApplication::EditorApplication(int& argc, char** argv, Prompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {
    // The application name, not the display name: the window system would append a
    // display name to every window title.
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    InstallFontSubstitutions();
    setStyle(new EditorStyle(style()));
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    // Showing the exception has dealt with the event.
    return true;
}

void EditorApplication::ShowException(const QString& message) {
    prompts_.message({message, applicationName(), Prompts::Buttons::Ok, Prompts::Icon::Error});
}

}  // namespace zr5
