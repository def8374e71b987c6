#pragma once

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "files/config_file.h"
#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"
#include "support/window_as_user.h"

// The main window as the user edits keys in it: shown, active, a configuration of a model
// opened in it, so the cover is put away and the image is in its start-up state.
namespace zr5::testing {

inline std::unique_ptr<TestWindow> MakeEditorWindow(ScriptedPrompts& prompts,
                                                    const ConfigFile& file) {
    auto window = MakeTestWindow(prompts);
    ShowAndActivate(*window);
    QTemporaryDir dir;
    OpenConfig(*window, prompts, dir.filePath(QStringLiteral("opened.zr5")), file);
    if (Named<QFrame>(*window, "Panel1")->isVisible()) {
        qFatal("the configuration did not open: the cover still hides the fields");
    }
    return window;
}

inline std::unique_ptr<TestWindow> MakeEditorWindow(ScriptedPrompts& prompts,
                                                    int model = kModel5170) {
    return MakeEditorWindow(prompts, ConfigurationOf(StartUpTable(), model));
}

// The key table as a save through the menu writes it. The save clears the unsaved-changes
// mark, so a test that asks about the mark asks first.
inline std::optional<KeyTable> SavedTable(TestWindow& window, ScriptedPrompts& prompts) {
    QTemporaryDir dir;
    const std::optional<ConfigFile> saved =
        SavedConfig(window, prompts, dir.filePath(QStringLiteral("saved.zr5")));
    if (!saved) {
        return std::nullopt;
    }
    KeyTable table;
    table.setImage(saved->Image);
    return table;
}

inline void ClickKey(TestWindow& window, int key, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(KeyNameBox(window, key), button);
}

// Types each text into the box that has the focus and ends it with Enter.
inline void TypeEntries(const QStringList& entries) {
    for (const QString& entry : entries) {
        QWidget* box = QApplication::focusWidget();
        QTest::keyClicks(box, entry);
        QTest::keyClick(box, Qt::Key_Return);
    }
}

// Selects `key`, types `entries` from data box 0 on and presses Store.
inline void StoreTypedKey(TestWindow& window, int key, const QStringList& entries) {
    ClickKey(window, key);
    TypeEntries(entries);
    QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);
}

// Enter in a hexadecimal data box that got the focus from the keyboard, as Tab gives it:
// without a mouse press the box does not become the current data field, so typing moves on
// from wherever the current field stood. Box 81 is empty in every test that uses this.
inline void EnterWithoutClicking(TestWindow& window) {
    EditBox* box = DataBox(window, 81);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
}

// Where one more Enter in the focused hexadecimal data box sends the focus: the box after
// the current data field, or the Store button after field 83, so it tells the field. The
// field is left advanced.
inline QWidget* FocusAfterEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return QApplication::focusWidget();
}

// Whether a key press in a data box is on record, as Clear tells: only then does it ask
// "是否儲存變更?" first. The question is answered No, which keeps the key; without a key
// press on record Clear empties the key at once, so a test asks this last. No answer may be
// queued when this is asked.
inline bool ClearAsksFirst(TestWindow& window, ScriptedPrompts& prompts) {
    if (prompts.pendingAnswers() != 0) {
        qFatal("ClearAsksFirst needs a prompt queue without answers");
    }
    const qsizetype asked = prompts.messages().size();
    prompts.queueAnswer(Prompts::Answer::No);
    QTest::mouseClick(Named<PushButton>(window, "Button2"), Qt::LeftButton);
    prompts.dropQueued();
    return prompts.messages().size() > asked &&
           prompts.messages().constLast().text == kUnsavedChangesQuestion;
}

// Chooses `item` in the key menu with the mouse, once the menu is open.
inline bool ChooseFromKeyMenu(TestWindow& window, QAction* item) {
    if (!QTest::qWaitFor([&] { return Named<QMenu>(window, "PopupMenu1")->isVisible(); })) {
        return false;
    }
    const QRect place = Named<QMenu>(window, "PopupMenu1")->actionGeometry(item);
    QTest::mouseClick(Named<QMenu>(window, "PopupMenu1"), Qt::LeftButton, {}, place.center());
    return true;
}

inline QColor BoxColour(const EditBox* box) {
    return box->palette().color(QPalette::Base);
}

inline QColor WindowColour(const EditBox* box) {
    return QApplication::palette(box).color(QPalette::Base);
}

}  // namespace zr5::testing
