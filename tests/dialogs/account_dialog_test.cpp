/*
 * Tests the account dialog, TForm7, through the editor window that owns it: which key press opens
 * it, how it is laid out, its tab order, its masked password box and what cancelling and
 * confirming do. Each test starts from a fresh window made by init(). Three of them reach the
 * dialog through ChordOpensAccount, which sends Ctrl+Alt+W to the Clear button. That key press
 * blocks while the dialog is modal, so the test hands in a function that a timer runs inside the
 * modal loop. Those functions only record what they see, and the checks follow once the dialog is
 * closed.
 */
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "dialogs/account_dialog.h"
#include "editor/editor_window_fixture.h"
#include "platform/qt_scripted_prompts.h"

using namespace zr5;
using testing::DataBox;
using testing::Named;
using testing::TestWindow;

namespace {

// Where a key press goes in the main window.
enum class Target { ClearButton, StoreButton, DataBox };

// Table rows carry a Target and not a widget pointer because Qt Test runs the _data function
// before init() has made the window for a row. The widget is therefore looked up here, in the
// window of the running row.
QWidget* TargetWidget(TestWindow& window, Target target) {
    switch (target) {
        case Target::ClearButton:
            return Named<PushButton>(window, "Button2");
        case Target::StoreButton:
            return Named<PushButton>(window, "Button1");
        case Target::DataBox:
            return DataBox(window, 1);
    }
    // Reached only by a value outside the enumeration, since each of the three enumerators returns
    // above.
    return nullptr;
}

}  // namespace

// Lets Target be a column of a test table and be read back with QFETCH. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Target)

class AccountDialogTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    // Declared after `prompts`, from which it is made, so that it is destroyed before them.
    std::unique_ptr<TestWindow> window;

    // Presses `key` with `modifiers` on the focused `target` and reports whether the account
    // dialog came up modal; while it is up, `user` acts in it, and then the dialog is closed
    // with its title bar's close button, as the user ends it.
    bool PressOpensAccount(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers,
                           const std::function<void(TForm7&)>& user = {}) {
        // The form exists before it is first shown, so its visibility can be polled from the
        // start.
        TForm7& dialog = *window->Form7;
        bool shownModal = false;
        // The timer has to be running before the key press: a modal dialog keeps QTest::keyClick
        // from returning, and only events delivered by the dialog's own loop can then act on it.
        auto* poll = new QTimer(window.get());
        connect(poll, &QTimer::timeout, poll, [&] {
            if (!dialog.isVisible()) {
                return;
            }
            // Stopped before `user` runs, so that events handled during its key presses and clicks
            // cannot start this function a second time.
            poll->stop();
            // Visible is not enough: the result is true only if the dialog is the active modal
            // widget at this moment.
            shownModal = QApplication::activeModalWidget() == &dialog;
            if (user) {
                user(dialog);
            }
            // Ends the modal loop, which lets the blocked keyClick below return. Without it the
            // test would hang.
            dialog.close();
        });
        poll->start(10);
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
        // If no dialog came up, the timer is still running here. It has to go before the function
        // returns, because its lambda refers to local variables.
        delete poll;
        return shownModal;
    }

    bool ChordOpensAccount(const std::function<void(TForm7&)>& user = {}) {
        return PressOpensAccount(Named<PushButton>(*window, "Button2"), Qt::Key_W,
                                 Qt::ControlModifier | Qt::AltModifier, user);
    }

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of a table,
    // so text typed into the dialog in one test cannot reach the next.
    void init() { window = testing::MakeEditorWindow(prompts); }
    void cleanup() {
        window.reset();
        prompts.clear();
    }

    void onlyCtrlAltWOnTheClearButtonOpensIt_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        QTest::newRow("Ctrl+Alt+W") << Target::ClearButton << Qt::Key_W << ctrlAlt << true;
        QTest::newRow("Ctrl+Alt+Shift+W")
            << Target::ClearButton << Qt::Key_W << (ctrlAlt | Qt::ShiftModifier) << true;
        // A single modifier is an enum value, while the column holds Qt::KeyboardModifiers, and Qt
        // Test requires a cell to have exactly the column's type. `ctrlAlt` already has it.
        QTest::newRow("Ctrl+W") << Target::ClearButton << Qt::Key_W
                                << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt+W") << Target::ClearButton << Qt::Key_W
                               << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("W") << Target::ClearButton << Qt::Key_W << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Alt+Q") << Target::ClearButton << Qt::Key_Q << ctrlAlt << false;
        QTest::newRow("on the Store button")
            << Target::StoreButton << Qt::Key_W << ctrlAlt << false;
        QTest::newRow("in a data box") << Target::DataBox << Qt::Key_W << ctrlAlt << false;
    }
    void onlyCtrlAltWOnTheClearButtonOpensIt() {
        QFETCH(Target, target);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        // Here a key is clicked before the press. The tests that use ChordOpensAccount send the
        // chord without this step, so the dialog is opened in both situations.
        testing::ClickKey(*window, 2);
        QCOMPARE(PressOpensAccount(TargetWidget(*window, target), key, modifiers), opens);
        // Also catches a dialog shown without a modal loop: PressOpensAccount would return false
        // for it, as the "false" rows expect, but would leave it visible.
        QVERIFY(!window->Form7->isVisible());
    }

    // Reads the form without ever showing it, so these are the values it has from its
    // construction.
    void theDialogAsDesigned() {
        TForm7& dialog = *window->Form7;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(dialog.pos(), QPoint(493, 328));
        QCOMPARE(dialog.Label1->text(), QString::fromUtf8("帳號"));
        QCOMPARE(dialog.Label2->text(), QString::fromUtf8("密碼"));
        QCOMPARE(dialog.Label1->geometry(), QRect(8, 16, 24, 13));
        QCOMPARE(dialog.Label2->geometry(), QRect(8, 40, 24, 13));
        QCOMPARE(dialog.Edit1->geometry(), QRect(40, 16, 153, 21));
        QCOMPARE(dialog.Edit2->geometry(), QRect(40, 40, 153, 21));
        QCOMPARE(dialog.Memo1->geometry(), QRect(40, 240, 153, 41));
        QCOMPARE(dialog.Button1->text(), QString::fromUtf8("確定"));
        QCOMPARE(dialog.Button2->text(), QString::fromUtf8("取消"));
        QCOMPARE(dialog.Button3->text(), QStringLiteral("Button3"));
        QCOMPARE(dialog.Button4->text(), QStringLiteral("Button3"));
        QCOMPARE(dialog.Button5->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.Button1->geometry(), QRect(40, 64, 73, 17));
        QCOMPARE(dialog.Button2->geometry(), QRect(120, 64, 73, 17));
        QCOMPARE(dialog.Button3->geometry(), QRect(40, 288, 73, 17));
        QCOMPARE(dialog.Button4->geometry(), QRect(120, 288, 73, 17));
        QCOMPARE(dialog.Button5->geometry(), QRect(40, 136, 73, 17));
        QVERIFY(dialog.Edit1->text().isEmpty());
        QVERIFY(dialog.Edit2->text().isEmpty());
        QVERIFY(dialog.Memo1->toPlainText().isEmpty());
        // Edit3 to Edit12 form two rows of five, 32 pixels apart. Edit7 has column (7 - 3) % 5 = 4
        // and so x = 168 at y = 88; Edit8 starts the second row with column 0, x = 40, y = 112.
        // All ten hold the same text, "Edit3".
        for (int n = 3; n <= 12; ++n) {
            const auto* box = dialog.findChild<EditBox*>(QStringLiteral("Edit%1").arg(n));
            QVERIFY2(box != nullptr, qPrintable(QString::number(n)));
            const int column = (n - 3) % 5;
            QCOMPARE(box->geometry(), QRect(40 + 32 * column, n < 8 ? 88 : 112, 25, 21));
            QCOMPARE(box->text(), QStringLiteral("Edit3"));
        }
    }

    void tabRunsThroughTheControlsInTheirOrder() {
        QStringList visited;
        ChordOpensAccount([&](TForm7& dialog) {
            dialog.Edit1->setFocus();
            // The dialog has 18 controls in its tab chain, so 19 visits show that the last Tab
            // wraps round to Edit1. Each key goes to whichever widget has the focus by then, which
            // includes Memo1, where Tab has to move on and not be typed as text.
            for (int step = 0; step <= 18; ++step) {
                visited << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        });
        // Compared here and not in the lambda, where a failed QCOMPARE would only leave the lambda
        // and let the test run on. If the dialog never opened, the list is empty and this fails.
        QCOMPARE(visited,
                 (QStringList{"Edit1", "Button1", "Button2", "Edit2", "Memo1", "Button3", "Button4",
                              "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9",
                              "Edit10", "Edit11", "Edit12", "Button5", "Edit1"}));
    }

    void thePasswordShowsAsterisks() {
        QString shown;
        QString kept;
        ChordOpensAccount([&](TForm7& dialog) {
            QTest::keyClicks(dialog.Edit2, QStringLiteral("abc"));
            // displayText() is what the box paints and text() is what was typed, so the pair shows
            // that only the display is masked.
            shown = dialog.Edit2->displayText();
            kept = dialog.Edit2->text();
        });
        QCOMPARE(shown, QStringLiteral("***"));
        QCOMPARE(kept, QStringLiteral("abc"));
    }

    // "取消" empties both boxes, "確定" changes nothing, and neither closes the dialog; what
    // is left in the boxes is there again the next time.
    void cancelEmptiesOkDoesNothingAndTheBoxesKeepTheirText() {
        bool openAfterCancel = false;
        bool emptiedByCancel = false;
        bool openAfterOk = false;
        bool keptByOk = false;
        QVERIFY(ChordOpensAccount([&](TForm7& dialog) {
            QTest::keyClicks(dialog.Edit1, QStringLiteral("tech"));
            QTest::keyClicks(dialog.Edit2, QStringLiteral("1234"));
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
            openAfterCancel = dialog.isVisible();
            emptiedByCancel = dialog.Edit1->text().isEmpty() && dialog.Edit2->text().isEmpty();
            // keyClicks adds to what a box holds, so "admin" alone can be found below only if
            // cancelling really emptied it.
            QTest::keyClicks(dialog.Edit1, QStringLiteral("admin"));
            QTest::keyClicks(dialog.Edit2, QStringLiteral("pw"));
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            openAfterOk = dialog.isVisible();
            keptByOk = dialog.Edit1->text() == QStringLiteral("admin") &&
                       dialog.Edit2->text() == QStringLiteral("pw");
        }));
        QVERIFY(openAfterCancel);
        QVERIFY(emptiedByCancel);
        QVERIFY(openAfterOk);
        QVERIFY(keptByOk);

        QString account;
        QString password;
        // Opens the same form again after the helper has closed it. Nothing is typed this time, so
        // the texts read are those left from the first round.
        QVERIFY(ChordOpensAccount([&](TForm7& dialog) {
            account = dialog.Edit1->text();
            password = dialog.Edit2->text();
        }));
        QCOMPARE(account, QStringLiteral("admin"));
        QCOMPARE(password, QStringLiteral("pw"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(AccountDialogTest)
#include "account_dialog_test.moc"
