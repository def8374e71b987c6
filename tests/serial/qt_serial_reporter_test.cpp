/*
 * Checks that the reporter turns driver messages into plain prompts, carries messages from another
 * thread over to the user interface thread, and sends debug lines to the log instead of the
 * prompts.
 */
#include <QLoggingCategory>
#include <QTest>

#include <thread>

#include "platform/qt_scripted_prompts.h"
#include "serial/qt_serial_reporter.h"

using namespace zr5;

class QtSerialReporterTest : public QObject {
    Q_OBJECT

private slots:
    void showsPlainMessageBoxesWithTheMappedIcon() {
        ScriptedPrompts prompts;
        QtSerialReporter reporter(prompts);
        reporter.ShowMessage("Can't open COM5!", SerialReporter::Icon::Error);
        reporter.ShowMessage("無法開啟 COM 連接埠", SerialReporter::Icon::Information);
        QCOMPARE(prompts.messageTexts(),
                 (QStringList{"Can't open COM5!", QString::fromUtf8("無法開啟 COM 連接埠")}));
        const Prompts::Message& first = prompts.messages().at(0);
        QVERIFY(first.caption.isEmpty());
        QCOMPARE(first.buttons, Prompts::Buttons::Ok);
        QCOMPARE(first.icon, Prompts::Icon::Error);
        QCOMPARE(prompts.messages().at(1).icon, Prompts::Icon::Information);
    }

    void messageFromTheWatchThreadIsShownOnTheUserInterfaceThread() {
        ScriptedPrompts prompts;
        QtSerialReporter reporter(prompts);
        std::thread watch(
            [&] { reporter.ShowMessage("<CE-5>", SerialReporter::Icon::Information); });
        watch.join();
        // Even with the thread finished nothing is shown yet: the message waits for this thread's
        // event loop, which QTRY_COMPARE runs while it polls.
        QVERIFY(prompts.messages().isEmpty());
        QTRY_COMPARE(prompts.messageTexts(), QStringList{"<CE-5>"});
    }

    void debugLinesGoToTheDebugCategory() {
        QLoggingCategory::setFilterRules(QStringLiteral("zr5.debug=true"));
        ScriptedPrompts prompts;
        QtSerialReporter reporter(prompts);
        // Must come before the line is logged. It also makes the test fail if the message never
        // appears.
        QTest::ignoreMessage(QtDebugMsg, "\n116 bytes written");
        reporter.DebugLine("\n116 bytes written");
        QVERIFY(prompts.messages().isEmpty());
    }
};

// No widgets are made here, but the message from the other thread still needs an application
// object and event loop.
QTEST_GUILESS_MAIN(QtSerialReporterTest)
#include "qt_serial_reporter_test.moc"
