/*
 * Checks the application object: its name, the making of the secondary windows, the end of the
 * message loop and the fate of an exception thrown in a handler. main builds one ScriptedPrompts,
 * hands it to EditorApplication and publishes it through gPrompts, and the test windows are made
 * with the same one, so a single recorder holds the messages the tests compare. The test object
 * binds to that recorder when it is constructed, and cleanup empties it after each test.
 */
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "app/qt_editor_application.h"
#include "platform/qt_scripted_prompts.h"
#include "support/every_window.h"
#include "support/test_window.h"

namespace {

zr5::ScriptedPrompts* gPrompts = nullptr;

}  // namespace

class EditorApplicationTest : public QObject {
    Q_OBJECT

private:
    // Dereferenced when the test object is constructed, so main must set gPrompts before that.
    zr5::ScriptedPrompts& prompts = *gPrompts;

private slots:
    void cleanup() { prompts.clear(); }

    void carriesTheApplicationTitle() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("T4K2 Editor V1.8E"));
        const auto form1 = zr5::testing::MakeTestWindow(prompts);
        QCOMPARE(form1->windowTitle(), QStringLiteral("QTN MX40 Editor V2.0 - NU.zr5"));
    }

    // The other windows wait until they are first wanted, then stay: hidden children of the
    // main window, one of each.
    void windowsMadeOnFirstUseAndKept() {
        const auto form1 = zr5::testing::MakeTestWindow(prompts);
        // findChildren searches the whole tree below the window, so 0 means that no dialog has
        // been made yet.
        QCOMPARE(form1->findChildren<QDialog*>().size(), 0);
        const QList<QDialog*> made = zr5::testing::EveryOtherWindow(*form1);
        QStringList names;
        QStringList captions;
        for (QDialog* dialog : made) {
            names << dialog->objectName();
            captions << dialog->windowTitle();
            QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(form1.get()));
            QVERIFY(dialog->isWindow());
            QVERIFY(!dialog->isVisible());
        }
        QCOMPARE(names,
                 (QStringList{"Form5", "Form3", "Form2", "Form6", "Form4", "Form7", "Form8"}));
        QCOMPARE(captions,
                 (QStringList{"Message", u"測試-回傳資料"_qs, "Buad setting", "Buad setting",
                              u"ASCII鍵盤設定"_qs, "Password", "Version"}));
        QCOMPARE(form1->Form5.get(), form1->findChild<zr5::TForm5*>("Form5"));
        QCOMPARE(form1->Form6.get(), form1->findChild<zr5::TForm6*>("Form6"));
        // The count still equals the list, so reaching Form5 and Form6 through their members made
        // no second copy.
        QCOMPARE(form1->findChildren<QDialog*>().size(), made.size());
        // The program entry opens the port, not the window; making the windows says nothing.
        QCOMPARE(prompts.messageTexts(), QStringList());
    }

    // Closing the main window ends the message loop, even while another window is open.
    void closingTheMainWindowEndsTheLoop() {
        const auto form1 = zr5::testing::MakeTestWindow(prompts);
        form1->show();
        // The timer of 0 ms fires once exec() is running, so the close takes place inside the loop
        // it has to end.
        QTimer::singleShot(0, form1.get(), [&] {
            form1->Form4->show();
            form1->close();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form1->isVisible());
    }

    void exceptionInAHandlerIsShownAndTheProgramGoesOn() {
        QPushButton failing;
        QPushButton working;
        int worked = 0;
        connect(&failing, &QPushButton::clicked, this,
                [] { throw std::runtime_error("port gone"); });
        connect(&working, &QPushButton::clicked, this, [&] { ++worked; });

        QTest::mouseClick(&failing, Qt::LeftButton);
        QCOMPARE(prompts.messages().size(), 1);
        const zr5::Prompts::Message& shown = prompts.messages().first();
        QCOMPARE(shown.text, QStringLiteral("port gone"));
        QCOMPARE(shown.caption, QStringLiteral("T4K2 Editor V1.8E"));
        QCOMPARE(shown.buttons, zr5::Prompts::Buttons::Ok);
        QCOMPARE(shown.icon, zr5::Prompts::Icon::Error);

        QTest::mouseClick(&working, Qt::LeftButton);
        QCOMPARE(worked, 1);

        // An int carries no text, so the message is empty. The timer needs the event loop, which
        // QTRY_COMPARE keeps running while it waits for the second message.
        QTimer::singleShot(0, this, [] { throw 42; });
        QTRY_COMPARE(prompts.messages().size(), 2);
        QCOMPARE(prompts.messages().last().text, QString());

        // After both kinds of exception the handlers still run: the third message and the second
        // count come from these two clicks.
        QTest::mouseClick(&failing, Qt::LeftButton);
        QTest::mouseClick(&working, Qt::LeftButton);
        QCOMPARE(prompts.messageTexts(), (QStringList{"port gone", "", "port gone"}));
        QCOMPARE(worked, 2);
        QCOMPARE(prompts.unexpected(), 0);
    }
};

int main(int argc, char* argv[]) {
    zr5::ScriptedPrompts prompts;
    gPrompts = &prompts;
    zr5::EditorApplication application(argc, argv, prompts);
    EditorApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editor_application_test.moc"
