/*
 * Stands in for the user: each request is recorded, then answered from the front of a queue, one
 * for messages and one shared by both file dialogs.
 */
#include "platform/qt_scripted_prompts.h"

namespace zr5 {

Prompts::Answer ScriptedPrompts::message(const Message& message) {
    messages_.append(message);
    // Even an OK-only message takes a queued answer, so a Yes meant for a later question would go
    // to it.
    if (!answers_.isEmpty()) {
        return answers_.dequeue();
    }
    if (message.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    ++unexpected_;
    return Answer::Cancel;
}

std::optional<QString> ScriptedPrompts::nextFile() {
    if (files_.isEmpty()) {
        ++unexpected_;
        return std::nullopt;
    }
    // A queued nullopt is a planned cancel and leaves the unexpected count alone.
    return files_.dequeue();
}

std::optional<QString> ScriptedPrompts::openFile(const FileDialog& dialog) {
    openDialogs_.append(dialog);
    return nextFile();
}

std::optional<QString> ScriptedPrompts::saveFile(const FileDialog& dialog) {
    saveDialogs_.append(dialog);
    const std::optional<QString> path = nextFile();
    if (!path) {
        return path;
    }
    // With suffix "txt", "a" becomes "a.txt" unless it is a directory; "a.b" stays.
    return WithDefaultSuffix(*path, dialog.defaultSuffix);
}

QStringList ScriptedPrompts::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages_) {
        texts << m.text;
    }
    return texts;
}

void ScriptedPrompts::dropQueued() {
    answers_.clear();
    files_.clear();
}

void ScriptedPrompts::clear() {
    answers_.clear();
    files_.clear();
    messages_.clear();
    openDialogs_.clear();
    saveDialogs_.clear();
    unexpected_ = 0;
}

}  // namespace zr5
