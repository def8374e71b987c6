/*
 * Tests which keys click a focused PushButton, and that the program's windows hold no other kind
 * of push button. The first test sends one key per data row to a lone button and counts the
 * clicks; the second builds the main window and the others and casts each button found.
 */
#include <QSignalSpy>
#include <QTest>

#include "platform/qt_scripted_prompts.h"
#include "support/every_window.h"
#include "support/test_window.h"
#include "widgets/push_button.h"

using namespace zr5;
using testing::MakeTestWindow;
using testing::TestWindow;

class PushButtonTest : public QObject {
    Q_OBJECT

private slots:
    void keysThatPressAFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << 1;
        QTest::newRow("keypad Enter")
            << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Ctrl+Enter is another command")
            << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("a letter") << Qt::Key_A << Qt::KeyboardModifiers() << 0;
    }
    void keysThatPressAFocusedButton() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        QWidget window;
        auto* button = new PushButton(QStringLiteral("OK"), &window);
        window.show();
        // setFocus() gives the keyboard focus only in an active window, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QSignalSpy clicked(button, &QPushButton::clicked);

        QTest::keyClick(button, key, modifiers);

        // keyClick() delivers the press and the release before it returns, so the count is final
        // here.
        QCOMPARE(clicked.count(), clicks);
    }

    // Every window of the program answers Enter on its buttons the same way.
    void everyButtonOfTheProgramIsOne() {
        ScriptedPrompts prompts;
        // Declared after the prompts, so the window is destroyed before them.
        const std::unique_ptr<TestWindow> main = MakeTestWindow(prompts);
        // The other windows wait until first wanted; made here, their buttons count too.
        zr5::testing::EveryOtherWindow(*main);
        // The search goes through all descendants and takes any QPushButton, so a plain one is
        // found too and fails the cast below.
        const QList<QPushButton*> buttons = main->findChildren<QPushButton*>();
        QVERIFY(buttons.size() >= 5);  // Store, Clear, transmit, the dialogs' own
        for (QPushButton* button : buttons) {
            QVERIFY2(qobject_cast<PushButton*>(button) != nullptr,
                     qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(PushButtonTest)
#include "push_button_test.moc"
