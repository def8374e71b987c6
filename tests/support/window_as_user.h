#pragma once

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QtTest>
#include <optional>
#include <vector>

#include "files/config_file.h"
#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"

// What a test sets up in the main window and reads back from it, going only where a user goes:
// files written and opened through the file menu, the menus' commands, and what the window
// shows. The window's own state stays its own.
namespace zr5::testing {

inline const QString kUnsavedChangesQuestion = QString::fromUtf8("是否儲存變更?");

// Shows the window and makes it the active one, as a user's click on it would.
inline void ShowAndActivate(TestWindow& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        qWarning("the main window did not become active");
    }
}

// The configuration a ".zr5" file holds; nullopt when there is no such file.
inline std::optional<ConfigFile> ReadConfig(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = in.readAll();
    ConfigFile file;
    DecodeConfigFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size())),
                     file);
    return file;
}

// The image as a newly started window holds it.
inline KeyTable StartUpTable() {
    KeyTable table;
    ResetAtStartUp(table);
    return table;
}

// A file of this product holding `table` for `model`, its lists as start-up selects them.
inline ConfigFile ConfigurationOf(const KeyTable& table, int model = kModel5170,
                                  std::int32_t advanced = 0,
                                  FileTagBytes tag = {'5', '1', '7', '0'}) {
    ConfigFile file = NewlyStartedConfiguration();
    file.Image = table.image();
    file.AdvancedFlag = advanced;
    file.FileTag = tag;
    file.ModelNumber = model;
    return file;
}

inline void WriteConfigFile(const QString& path, const ConfigFile& file) {
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(file);
    QFile out(path);
    QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
}

// "開啟舊檔" with its dialog answered by `path`. The window must hold no unsaved changes, or
// the test must have queued the answer to the question that comes first.
inline void OpenThroughMenu(TestWindow& window, ScriptedPrompts& prompts, const QString& path) {
    prompts.queueFile(path);
    Named<QAction>(window, "N6")->trigger();
}

// Writes `file` to `path` and opens it as the user does, so the window holds exactly its
// image, model, tag and advanced flag.
inline void OpenConfig(TestWindow& window, ScriptedPrompts& prompts, const QString& path,
                       const ConfigFile& file) {
    WriteConfigFile(path, file);
    OpenThroughMenu(window, prompts, path);
}

// Whether the window holds unsaved changes, as closing it tells: with changes the close asks
// "是否儲存變更?", answered Cancel here, and the window stays as it was; without, it closes,
// and is shown again when it was shown before. No answer may be queued when this is asked.
inline bool HasUnsavedChanges(TestWindow& window, ScriptedPrompts& prompts) {
    if (prompts.pendingAnswers() != 0) {
        qFatal("HasUnsavedChanges needs a prompt queue without answers");
    }
    const bool wasVisible = window.isVisible();
    const qsizetype asked = prompts.messages().size();
    prompts.queueAnswer(Prompts::Answer::Cancel);
    const bool closed = window.close();
    const bool questioned = prompts.messages().size() > asked &&
                            prompts.messages().constLast().text == kUnsavedChangesQuestion;
    prompts.dropQueued();
    if (closed && wasVisible) {
        ShowAndActivate(window);
    }
    if (questioned == closed) {
        qFatal("closing the window neither asked to save nor closed it");
    }
    return questioned;
}

// Saves through "儲存檔案" into `path` and reads the file back: what the window holds, as a
// file. The save names the window after `path` and clears its unsaved-changes mark, as any
// save does; nullopt when no file was written.
inline std::optional<ConfigFile> SavedConfig(TestWindow& window, ScriptedPrompts& prompts,
                                             const QString& path) {
    QFile::remove(path);
    prompts.queueFile(path);
    Named<QAction>(window, "N7")->trigger();
    prompts.dropQueued();
    return ReadConfig(path);
}

// The key the window shows: the number its key captions give, less one; -1 while none is.
inline int ShownKey(const TestWindow& window) {
    bool ok = false;
    const int number = Named<QLabel>(window, "Label7")->text().toInt(&ok);
    return ok ? number - 1 : -1;
}

}  // namespace zr5::testing
