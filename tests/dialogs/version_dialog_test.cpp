#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/new_configuration_window.h"
#include "dialogs/version_dialog.h"
#include "platform/qt_scripted_prompts.h"
#include "support/window_as_user.h"

using namespace zr5;
using testing::Named;
using testing::TestWindow;

class VersionDialogTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    std::unique_ptr<TestWindow> window;
    bool shownModal = false;

    // Chooses "版本" and, once the dialog is up, lets `user` act in it; the dialog is closed
    // afterwards if the user left it open, so a failed check cannot leave the test waiting.
    void ChooseVersion(const std::function<void(TForm8&)>& user) {
        shownModal = false;
        TForm8& dialog = *window->Form8;
        QTimer::singleShot(0, window.get(), [this, &dialog, user] {
            shownModal = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            user(dialog);
            if (dialog.isVisible()) {
                dialog.close();
            }
        });
        Named<QAction>(*window, "N13")->trigger();
    }

    static QStringList Lines(const TForm8& dialog) { return dialog.Label1->text().split('\n'); }

private slots:
    void cleanup() {
        window.reset();
        prompts.clear();
    }

    void versionOpensModalAndOkClosesIt() {
        window = testing::MakeWindowWithNewConfiguration(prompts);
        // Where the whole window fits on the screen, which a dialog is kept on.
        window->move(0, 0);
        QVERIFY(Named<QAction>(*window, "N13")->isVisible());
        QCOMPARE(Named<QAction>(*window, "N13")->text(), QString::fromUtf8("版本"));
        bool closedByOk = false;
        QRect placed;
        ChooseVersion([&](TForm8& dialog) {
            placed = dialog.frameGeometry();
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            closedByOk = !dialog.isVisible();
        });
        QVERIFY(shownModal);
        QVERIFY(closedByOk);
        QVERIFY(!window->Form8->isVisible());
        // Centred over the main window.
        QVERIFY2((placed.center() - window->frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("dialog at %1, %2")
                                .arg(placed.center().x())
                                .arg(placed.center().y())));
    }

    void theDialogAsDesigned() {
        window = testing::MakeTestWindow(prompts);
        const TForm8& dialog = *window->Form8;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Version"));
        QCOMPARE(dialog.size(), QSize(247, 160));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog.Label1->pos(), QPoint(16, 16));
        QCOMPARE(dialog.Label1->font().pixelSize(), 12);
        QCOMPARE(dialog.Label1->font().families().first(), QString::fromUtf8("新細明體"));
        QCOMPARE(dialog.Button1->geometry(), QRect(88, 136, 73, 17));
        QCOMPARE(dialog.Button1->text(), QStringLiteral("OK"));
    }

    void theVersionText() {
        window = testing::MakeTestWindow(prompts);
        const QString text = window->Form8->Label1->text();
        QVERIFY(!text.endsWith('\n'));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QStringLiteral("QTN MX40 Editor V2.0"));
        // The notice: a line, an empty line, two lines on the web site, an empty line and the
        // line naming the maker.
        for (const int notice : {1, 3, 4, 6}) {
            QVERIFY2(!lines[notice].isEmpty(), qPrintable(QString::number(notice)));
        }
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines.last(), QString::fromUtf8("軟體序號 : 5170"));
    }

    void theTagIsCharactersSevenToTenOfTheIdentity() {
        QCOMPARE(VersionText("ABCDEFGHIJKL").split('\n').last(),
                 QString::fromUtf8("軟體序號 : GHIJ"));
        QCOMPARE(VersionText("ABCDEFGH").split('\n').last(), QString::fromUtf8("軟體序號 : GH"));
        QCOMPARE(VersionText("ABC").split('\n').last(), QString::fromUtf8("軟體序號 : "));
    }

    // The text is built at start-up: whatever model the open file is for, and however often
    // the dialog opens, it ends with 5170.
    void theTagStaysWhateverModelIsOpen() {
        window = testing::MakeTestWindow(prompts);
        Named<QAction>(*window, "N61701")->trigger();
        QTemporaryDir dir;
        const std::optional<ConfigFile> saved =
            testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("6170.zr5")));
        QVERIFY(saved);
        QCOMPARE(saved->ModelNumber, kModel6170);
        for (int opening = 0; opening < 2; ++opening) {
            QString last;
            ChooseVersion([&](TForm8& dialog) { last = Lines(dialog).last(); });
            QVERIFY(shownModal);
            QCOMPARE(last, QString::fromUtf8("軟體序號 : 5170"));
        }
    }
};

QTEST_MAIN(VersionDialogTest)
#include "version_dialog_test.moc"
