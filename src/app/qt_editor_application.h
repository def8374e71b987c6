#pragma once

#include <QApplication>

#include "platform/qt_prompts.h"

namespace zr5 {

// The application title; message boxes of the application carry it as their caption.
inline constexpr const char* kApplicationTitle = "T4K2 Editor V1.8E";

// The editor's application object: it carries the application title, maps the designed
// fonts to installed ones, and shows an exception that escapes an event handler in a message
// box, after which the program goes on.
class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv, Prompts& prompts);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowException(const QString& message);

    Prompts& prompts_;
};

}  // namespace zr5
