/*
 * Turns the driver's UTF-8 text into Qt message boxes and debug lines. A message from the
 * user-interface thread is shown within the call; one from another thread is queued, and the call
 * returns at once.
 */
#include "serial/qt_serial_reporter.h"

#include <QThread>

#include "platform/qt_debug_log.h"

namespace zr5 {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtSerialReporter::ShowMessage(std::string_view text, Icon icon) {
    const Prompts::Message message{
        .text = FromUtf8(text),
        .caption = QString(),
        .buttons = Prompts::Buttons::Ok,
        .icon = icon == Icon::Error ? Prompts::Icon::Error : Prompts::Icon::Information,
    };
    if (QThread::currentThread() == userInterfaceThread_.thread()) {
        prompts_.message(message);
        return;
    }
    // The lambda carries its own copy of the message, because the caller's text may be gone when
    // it runs.
    QMetaObject::invokeMethod(
        &userInterfaceThread_, [this, message] { prompts_.message(message); },
        Qt::QueuedConnection);
}

void QtSerialReporter::DebugLine(std::string_view line) {
    qCDebug(zr5Debug).noquote() << FromUtf8(line);
}

}  // namespace zr5
