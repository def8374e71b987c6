// The real message boxes behind the prompts, as the serial driver's messages show them.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt_prompts.h"
#include "serial/qt_serial_reporter.h"

using namespace zr5;

namespace {

const QString kProgramName = QStringLiteral("T4K2 Editor V1.8E");

// The width a title bar needs for `title` in a bold face, beside an icon and three buttons of
// at least 25 pixels each.
int TitleBarWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 100;
}

struct ShownBox {
    QString title;
    int width = 0;
};

// Once a message box is up, notes what it shows and presses its button.
void NoteAndAnswer(ShownBox& shown) {
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        shown = {box->windowTitle(), box->width()};
        box->accept();
    });
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(kProgramName); }

    // Without a caption the window system titles the box with the program's name; the box is
    // wide enough to show it whole, however short the message.
    void aPortFailureShowsTheWholeTitle() {
        QtPrompts prompts;
        QtSerialReporter reporter(prompts);
        ShownBox shown;
        NoteAndAnswer(shown);
        reporter.ShowMessage("Can't open COM1!", SerialReporter::Icon::Error);
        QCOMPARE(shown.title, QString());
        QVERIFY2(shown.width >= TitleBarWidth(kProgramName),
                 qPrintable(QStringLiteral("%1 pixels wide").arg(shown.width)));
    }

    void aCaptionedBoxFitsItsCaption() {
        QtPrompts prompts;
        const QString caption = QStringLiteral("Error: the line settings are not complete");
        ShownBox shown;
        NoteAndAnswer(shown);
        prompts.message(
            {QStringLiteral("OK?"), caption, Prompts::Buttons::Ok, Prompts::Icon::None});
        QCOMPARE(shown.title, caption);
        QVERIFY2(shown.width >= TitleBarWidth(caption),
                 qPrintable(QStringLiteral("%1 pixels wide").arg(shown.width)));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
