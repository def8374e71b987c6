#pragma once

#include <QList>
#include <QQueue>

#include "platform/qt_prompts.h"

namespace zr5 {

// Prompts for tests: answers come from queues the test fills, and every message and dialog
// shown is recorded. A message with only an OK button needs no queued answer; a question or
// a file dialog with nothing queued counts as unexpected and is answered Cancel.
class ScriptedPrompts final : public Prompts {
public:
    void queueAnswer(Answer answer) { answers_.enqueue(answer); }
    void queueFile(std::optional<QString> path) { files_.enqueue(std::move(path)); }

    Answer message(const Message& message) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog) override;

    const QList<Message>& messages() const { return messages_; }
    const QList<FileDialog>& openDialogs() const { return openDialogs_; }
    const QList<FileDialog>& saveDialogs() const { return saveDialogs_; }
    QStringList messageTexts() const;
    int unexpected() const { return unexpected_; }
    int pendingAnswers() const { return answers_.size() + files_.size(); }
    void clear();
    // Forgets the answers and files queued but not yet taken; what was shown stays recorded.
    void dropQueued();

private:
    std::optional<QString> nextFile();

    QQueue<Answer> answers_;
    QQueue<std::optional<QString>> files_;
    QList<Message> messages_;
    QList<FileDialog> openDialogs_;
    QList<FileDialog> saveDialogs_;
    int unexpected_ = 0;
};

}  // namespace zr5
