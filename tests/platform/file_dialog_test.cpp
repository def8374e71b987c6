// The real file dialogs behind the prompts, driven as a user types a name into them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/qt_prompts.h"
#include "platform/qt_scripted_prompts.h"

using namespace zr5;

namespace {

// What the editor's configuration dialogs are given.
Prompts::FileDialog ConfigDialog(const QString& fileName) {
    return {QStringLiteral("QTN ZR5 File|*.zr5"), QStringLiteral("232"), fileName};
}

// Once the file dialog is up, `answer` runs on it.
void AnswerFileDialog(std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

// Replaces the file name in the dialog's name box by typing, and presses Enter.
void TypeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    // The name is to stay as typed, not be completed from the folder's files.
    edit->setCompleter(nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    // A dialog that refused the name would wait for the user; let the test fail instead.
    if (dialog.isVisible()) {
        dialog.reject();
    }
}

}  // namespace

class FileDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void typedNamesReceiveTheDefaultExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("no extension") << "panel"
                                      << "panel.232";
        QTest::newRow("its own extension") << "panel.zr5"
                                           << "panel.zr5";
        QTest::newRow("a dot in the name") << "site.b"
                                           << "site.b";
    }
    void typedNamesReceiveTheDefaultExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QtPrompts prompts;
        QStringList filters;
        AnswerFileDialog([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            TypeName(dialog, typed);
        });

        const std::optional<QString> path =
            prompts.saveFile(ConfigDialog(dir.filePath(QStringLiteral("old.zr5"))));

        QCOMPARE(filters, QStringList{QStringLiteral("QTN ZR5 File (*.zr5)")});
        QVERIFY(path.has_value());
        QCOMPARE(QFileInfo(*path).absoluteFilePath(), QDir(dir.path()).filePath(chosen));
        ScriptedPrompts scripted;
        scripted.queueFile(dir.filePath(typed));
        QCOMPARE(scripted.saveFile(ConfigDialog(QString())), std::optional(dir.filePath(chosen)));
    }

    // The open dialog completes the name the same way, so "panel" finds "panel.232".
    void theOpenDialogFindsTheCompletedName() {
        QFile file(dir.filePath(QStringLiteral("panel.232")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtPrompts prompts;
        AnswerFileDialog([&](QFileDialog& dialog) {
            dialog.setDirectory(dir.path());
            TypeName(dialog, QStringLiteral("panel"));
        });

        const std::optional<QString> path = prompts.openFile(ConfigDialog(QString()));

        QVERIFY(path.has_value());
        QCOMPARE(QFileInfo(*path).absoluteFilePath(), file.fileName());
    }

    void cancellingChoosesNothing() {
        QtPrompts prompts;
        AnswerFileDialog([](QFileDialog& dialog) { dialog.reject(); });

        QCOMPARE(prompts.saveFile(ConfigDialog(QString())), std::nullopt);
    }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
