#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <memory>

#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"

// The main window as the user edits keys in it: shown, active, a configuration of a model on
// it and the cover put away, the image still in its start-up state.
namespace zr5::testing {

inline std::unique_ptr<TestWindow> MakeEditorWindow(ScriptedPrompts& prompts,
                                                    int model = kModel5170) {
    auto window = MakeTestWindow(prompts);
    window->state.ModelNumber = model;
    ModelDisplay(ModelDisplayWidgetsOf(*window), model);
    Named<QFrame>(*window, "Panel1")->hide();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("the main window did not become active");
    }
    return window;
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
