// The download dialog as designed, before any download.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "download/download_dialog.h"

// Builds a fresh TForm5 with no exchange started and checks its fixed size, title-bar buttons,
// label placement, hidden controls and idle timers.
class DownloadDialogTest : public QObject {
    Q_OBJECT

private slots:
    void designedState() {
        zr5::TForm5 dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("Form5"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Message"));
        QCOMPARE(dialog.size(), QSize(272, 126));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));

        QCOMPARE(dialog.Label1->text(), QStringLiteral("Connecting..."));
        QCOMPARE(dialog.Label1->font().pixelSize(), 12);
        QCOMPARE(dialog.Label1->font().family(), QStringLiteral(u"新細明體"));
        // The label's size depends on the font at hand, so its place is worked out from the
        // measured size: centred across, with a third of the spare height above it. Integer
        // division rounds down, so a label 75 wide would sit at 98.
        const QRect label = dialog.Label1->geometry();
        QCOMPARE(label.size(), dialog.Label1->sizeHint());
        QCOMPARE(label.left(), (272 - label.width()) / 2);
        QCOMPARE(label.top(), (126 - label.height()) / 3);

        QCOMPARE(dialog.Button1->text(), QStringLiteral("OK"));
        // The dialog is never shown here, so isVisible() would be false for all its children;
        // isHidden() picks out those hidden on purpose.
        QVERIFY(dialog.Button1->isHidden());
        QVERIFY(dialog.ProgressBar1->isHidden());
        for (const QTimer* timer : {dialog.Timer2, dialog.Timer3}) {
            QVERIFY(!timer->isActive());
            QCOMPARE(timer->interval(), 50);
        }
        QVERIFY(!dialog.Exchanging());
    }
};

QTEST_MAIN(DownloadDialogTest)
#include "download_dialog_test.moc"
