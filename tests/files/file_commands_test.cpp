/*
 * Runs the window's new, convert, open, save and close commands on real files and checks the
 * title, menus, cover, messages and bytes on disk. Each test and data row gets its own FileWindow,
 * whose scripted prompts answer file dialogs and questions from queues, so answers must be queued
 * before the command that asks. A typical test writes a configuration, opens it through the
 * window, changes or saves it, and reads the result back. Two scope guards make saves fail by
 * changing the limits or the user of the whole process, so they must end before the checks that
 * follow.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QtTest>

#include "file_window.h"
#include "support/load_on_port_choice.h"

using namespace zr5;
using namespace zr5::testing;

namespace {

// What a row expects of a file dialog: a usable path, a cancel, a path that cannot be written, or
// no dialog at all. Rows carry it as an int and cast it back.
enum class Dialog { Chosen, Cancelled, Failing, None };

// Caps the size of any file this process writes, which the kernel enforces for root as well:
// a write past the cap fails with "File too large", just as one onto a full disk fails with
// "No space left on device". Restored when it goes out of scope.
class FileSizeCap {
public:
    // The old limits are read first, since the destructor needs them. Lowering just the soft limit
    // keeps the hard one in place, so the process may raise it again without being root.
    explicit FileSizeCap(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The kernel also signals the writer, and the signal would end the test.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    // The limit goes back before the signal handler; the other way round, a write in between could
    // still hit the cap and end the process.
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another cap is
    // in force.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// Root creates files in any folder whatever its bits, so while this lives root acts as nobody.
class AsAnOrdinaryUser {
public:
    // The user is noted before the switch, because afterwards geteuid no longer returns 0 and the
    // destructor could not tell that it has to switch back. Without root nothing changes, as the
    // process is an ordinary user already.
    AsAnOrdinaryUser() : root_(geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        // This changes just the effective user; the real one stays root, which is what permits the
        // way back.
        if (root_ && seteuid(kNobody) != 0) {
            qFatal("could not become nobody");
        }
    }
    ~AsAnOrdinaryUser() {
        if (root_ && seteuid(0) != 0) {
            // Going on as nobody would make later tests fail for reasons of their own, so the
            // whole run stops here.
            qFatal("could not become root again");
        }
    }
    AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
    AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;

private:
    bool root_;
};

}  // namespace

// Helpers for paths and message checks come first, then the tests; a function ending in _data
// supplies the rows for the test of the same name.
class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FileWindow> f;

    // Root may create files in any folder whatever its permission bits, so a failing save
    // needs a place that refuses everyone: nothing can be created below a regular file.
    QString unwritablePath() {
        const QString plain = f->path(QStringLiteral("plain"));
        // The file has to exist before the path is used. Without it "plain" would be a missing
        // folder and not a place that refuses everyone.
        WriteBytes(plain, "not a folder");
        return plain + QStringLiteral("/config.zr5");
    }

    // An empty result stands for a cancelled dialog. None ends up there too, but the callers queue
    // nothing for it.
    std::optional<QString> dialogAnswer(Dialog dialog, const QString& chosen) {
        switch (dialog) {
            case Dialog::Chosen:
                return chosen;
            case Dialog::Failing:
                return unwritablePath();
            default:
                return std::nullopt;
        }
    }

    // Expects a single message in the whole test so far, made of a line with the path and then the
    // reason. A failed check returns from this helper alone, so the caller's later checks still
    // run.
    void verifySaveFailureReported(const QString& path) {
        QCOMPARE(f->prompts.messages().size(), 1);
        const Prompts::Message& shown = f->prompts.messages().first();
        QVERIFY2(shown.text.startsWith(QString::fromUtf8("無法儲存檔案 ") + path + '\n'),
                 qPrintable(shown.text));
        // The system's reason, such as "File too large", not Qt's stand-in for none.
        const QString reason = shown.text.section('\n', 1);
        QVERIFY(!reason.isEmpty());
        QVERIFY2(reason != QStringLiteral("Unknown error"), qPrintable(reason));
        QCOMPARE(shown.caption, QString::fromUtf8("錯誤"));
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        QCOMPARE(shown.icon, Prompts::Icon::Error);
    }

private slots:
    // Called before every test and every data row, so no file, prompt or window setting carries
    // over.
    void init() { f = std::make_unique<FileWindow>(); }
    void cleanup() { f.reset(); }

    // Saves a configuration with changed lists, makes the window look different, then opens the
    // file again. Each value checked at the end differs from the one set just before opening, so
    // it has to come from the file.
    void saveThenOpenRestoresTheConfiguration() {
        TestWindow& w = *f->window;
        // The configuration comes from a file whose list settings differ from those saved.
        ConfigFile sample = SampleConfig(2, kModel6170);
        // None of these may agree by chance with what is chosen below, or an open that ignored the
        // lists could pass.
        sample.Settings = {5, 0, 0, 1, 255, 255, 255};
        const QString source = f->path(QStringLiteral("source.zr5"));
        OpenConfig(w, f->prompts, source, sample);
        Named<ComboBox>(w, "ComboBox8")->setItemIndex(8);
        Named<ComboBox>(w, "ComboBox5")->setItemIndex(2);
        Named<ComboBox>(w, "ComboBox6")->setItemIndex(1);
        Named<ComboBox>(w, "ComboBox7")->setItemIndex(0);
        // Makes sure there is something unsaved, so the later check that the save cleared it has a
        // meaning.
        MarkChangedAsItIs(w);
        QCOMPARE(f->prompts.openDialogs().size(), 1);

        // The name has no extension, so the dialog's default suffix applies and the file becomes
        // panel.232.
        f->save(f->path(QStringLiteral("panel")));

        QCOMPARE(f->prompts.saveDialogs().size(), 1);
        const Prompts::FileDialog& dialog = f->prompts.saveDialogs().first();
        QCOMPARE(dialog.filter, QStringLiteral("QTN ZR5 File|*.zr5"));
        QCOMPARE(dialog.defaultSuffix, QStringLiteral("232"));
        // The dialog suggests the file that is open.
        QCOMPARE(dialog.fileName, source);
        const QString saved = f->path(QStringLiteral("panel.232"));
        QCOMPARE(ReadBytes(saved).size(), 13736);
        QCOMPARE(w.files().FileName, saved);
        QCOMPARE(w.windowTitle(), kHexCaption + saved);
        QVERIFY(!HasUnsavedChanges(w, f->prompts));

        // A new 5170 configuration replaces the 6170 one before the file is opened again, so the
        // model has to be restored as well.
        Named<QAction>(w, "N51701")->trigger();
        Named<ComboBox>(w, "ComboBox8")->setItemIndex(0);
        Named<ComboBox>(w, "ComboBox5")->setItemIndex(0);
        Named<ComboBox>(w, "ComboBox6")->setItemIndex(0);
        Named<ComboBox>(w, "ComboBox7")->setItemIndex(1);
        // This box is not part of the file: the open must leave the 9 standing.
        Named<EditBox>(w, "Edit183")->setText(QStringLiteral("9"));
        f->open(saved);

        // One dialog came from opening the source file and one from opening the saved one.
        QCOMPARE(f->prompts.openDialogs().size(), 2);
        QCOMPARE(f->prompts.openDialogs().last().filter, QStringLiteral("QTN ZR5 File|*.zr5"));
        QCOMPARE(Named<ComboBox>(w, "ComboBox8")->itemIndex(), 8);
        QCOMPARE(Named<ComboBox>(w, "ComboBox5")->itemIndex(), 2);
        QCOMPARE(Named<ComboBox>(w, "ComboBox6")->itemIndex(), 1);
        QCOMPARE(Named<ComboBox>(w, "ComboBox7")->itemIndex(), 0);
        QVERIFY(Named<ComboBox>(w, "ComboBox2")->isHidden());
        QCOMPARE(Named<EditBox>(w, "Edit183")->text(), QStringLiteral("9"));
        QCOMPARE(w.files().FileName, saved);
        QVERIFY(!HasUnsavedChanges(w, f->prompts));
        QVERIFY(f->prompts.messages().isEmpty());
        const std::optional<ConfigFile> reopened =
            SavedConfig(w, f->prompts, f->path(QStringLiteral("reopened.zr5")));
        QVERIFY(reopened);
        QCOMPARE(reopened->Image, sample.Image);
        QCOMPARE(reopened->AdvancedFlag, 2);
        // The tag and the model number are separate: a 6170 configuration still carries the tag
        // 5170.
        QCOMPARE(reopened->FileTag, (FileTagBytes{'5', '1', '7', '0'}));
        QCOMPARE(reopened->ModelNumber, kModel6170);
    }

    // A new configuration carries the product's tag; an opened one keeps the tag it came
    // with, even one this editor would refuse.
    void savedTag() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        const QString fresh = f->path(QStringLiteral("fresh.zr5"));
        f->save(fresh);
        // The file ends with the four tag bytes at 13728 and the four bytes of the model number at
        // 13732, which makes 13,736 in all.
        QCOMPARE(ReadBytes(fresh).mid(13728, 4), QByteArray("5170"));

        ConfigFile foreign = SampleConfig();
        foreign.FileTag = {'9', '9', '9', '9'};
        const QString foreignPath = f->path(QStringLiteral("foreign.zr5"));
        WriteBytes(foreignPath, Bytes(foreign));
        f->open(foreignPath);
        // The menu's save is disabled for a foreign tag, so the save function is called directly
        // below. Its dialog answer must be in the queue by then.
        QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
        f->prompts.queueFile(f->path(QStringLiteral("again.zr5")));
        QVERIFY(w.files().SaveConfigFile());
        QCOMPARE(ReadBytes(f->path(QStringLiteral("again.zr5"))).mid(13728, 4), QByteArray("9999"));
    }

    void convertingAnOpenedFileKeepsItsKeysAndTag() {
        TestWindow& w = *f->window;
        const QString original = f->path(QStringLiteral("original.zr5"));
        WriteBytes(original, Bytes(SampleConfig()));
        f->open(original);
        // Converting changes the model number alone, while the new-configuration commands start
        // from empty keys.
        Named<QAction>(w, "N61702")->trigger();
        const QString converted = f->path(QStringLiteral("converted.zr5"));
        f->save(converted);
        const QByteArray bytes = ReadBytes(converted);
        QCOMPARE(ImageOf(bytes), SampleConfig().Image);
        QCOMPARE(bytes.mid(13728, 4), QByteArray("5170"));
        // The model number is stored low byte first: 0x1A + 0x18 * 256 = 26 + 6144 = 6170. The
        // length is given because the literal contains zero bytes, where it would otherwise end.
        QCOMPARE(bytes.right(4), QByteArray("\x1A\x18\0\0", 4));  // 6170
    }

    // Usable means the content is accepted and can be loaded to the device; saveEnabled is
    // separate, since an advanced file is usable but cannot be saved from the menu.
    void openedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("cover");  // empty: no cover
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<QString>("shownCount");

        const QByteArray whole = Bytes(SampleConfig());
        ConfigFile foreign = SampleConfig();
        foreign.FileTag = {'6', '1', '7', '0'};
        QTest::newRow("13,736 bytes") << whole << 5170 << true << "" << true << "03";
        // Cutting off the last four bytes removes the model number, and the window then shows a
        // 6170.
        QTest::newRow("13,732 bytes, no model number")
            << whole.left(13732) << 6170 << true << "" << true << "03";
        // Bytes after the 13,736th are ignored.
        QTest::newRow("20,000 bytes")
            << whole + QByteArray(20000 - whole.size(), 'Z') << 5170 << true << "" << true << "03";
        QTest::newRow("advanced") << Bytes(SampleConfig(1)) << 5170 << true << kAdvancedOpened
                                  << false << "03";
        // Just flag 1 brings up the cover; 2 is opened like an ordinary file.
        QTest::newRow("advanced flag 2")
            << Bytes(SampleConfig(2)) << 5170 << true << "" << true << "03";
        QTest::newRow("foreign tag")
            << Bytes(foreign) << 5170 << false << kVersionError << false << "03";
        // Too short to reach the tag, so it counts as a wrong one. The first key's count lies
        // within the 100 bytes and is still shown.
        QTest::newRow("100 bytes")
            << whole.left(100) << 6170 << false << kVersionError << false << "03";
        QTest::newRow("0 bytes") << QByteArray() << 6170 << false << kVersionError << false << "";
    }

    // Each kind of file gives its own state of the window; the current key is shown from
    // what was read, also under the cover of a wrong tag.
    void openedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, model);
        QFETCH(bool, usable);
        QFETCH(QString, cover);
        QFETCH(bool, saveEnabled);
        QFETCH(QString, shownCount);
        TestWindow& w = *f->window;
        // The window starts as a 6170, so the rows expecting a 5170 show that the model came from
        // the file. Key 0 is selected so that the count box has something to show.
        Named<QAction>(w, "N61701")->trigger();
        QTest::mouseClick(KeyNameBox(w, 0), Qt::LeftButton);
        const QString path = f->path(QStringLiteral("opened.zr5"));
        WriteBytes(path, bytes);

        f->open(path);

        QCOMPARE(Named<PictureBox>(w, "Image5")->isHidden(), model != kModel6170);
        QCOMPARE(Named<ComboBox>(w, "ComboBox2")->isHidden(), model == kModel6170);
        QCOMPARE(Named<QAction>(w, "N7")->isEnabled(), saveEnabled);
        QCOMPARE(Named<QAction>(w, "N3")->isEnabled(),
                 usable);  // the port menu's "Close" is not checked
        QCOMPARE(Named<QFrame>(w, "Panel1")->isHidden(), cover.isEmpty());
        if (!cover.isEmpty()) {
            QCOMPARE(Named<QLabel>(w, "Label64")->text(), cover);
            // The label must have been resized to its new text before it was centred; with the old
            // size the position below would be off.
            QCOMPARE(Named<QLabel>(w, "Label64")->size(), Named<QLabel>(w, "Label64")->sizeHint());
            QCOMPARE(
                Named<QLabel>(w, "Label64")->x(),
                (Named<QFrame>(w, "Panel1")->width() - Named<QLabel>(w, "Label64")->width()) / 2);
            QCOMPARE(
                Named<QLabel>(w, "Label64")->y(),
                (Named<QFrame>(w, "Panel1")->height() - Named<QLabel>(w, "Label64")->height()) / 2);
        }
        QCOMPARE(Named<EditBox>(w, "Edit33")->text(), shownCount);
        QCOMPARE(w.files().FileName, path);
        QCOMPARE(w.windowTitle(), kHexCaption + path);
        QVERIFY(!HasUnsavedChanges(w, f->prompts));
        QVERIFY(f->prompts.messages().isEmpty());
        QCOMPARE(LoadComesBackWithAPort(w), usable);
        // SavedConfig needs the save command, so files that block it are checked through closing
        // instead.
        if (saveEnabled) {
            const std::optional<ConfigFile> saved =
                SavedConfig(w, f->prompts, f->path(QStringLiteral("saved.zr5")));
            QVERIFY(saved);
            QCOMPARE(saved->ModelNumber, model);
        }
        // Closing asks about unsaved changes, and answering that question with a save gives access
        // to the contents even where the menu's save is disabled.
        MarkChangedAsItIs(w);
        const std::optional<ConfigFile> kept =
            SavedOnClosing(w, f->prompts, f->path(QStringLiteral("kept.zr5")));
        QVERIFY(kept);
        if (usable) {
            QCOMPARE(kept->Image, ImageOf(bytes));
        } else {
            // The keys of a refused file were shown but are not kept: what the window would write
            // is an image filled with 0xFF.
            KeyImage empty;
            empty.fill(0xFF);
            QCOMPARE(kept->Image, empty);
        }
    }

    // A file that cannot be read gives no bytes and so a wrong tag; the message that says why
    // is pinned with the other hostile paths.
    void unreadableFileIsAWrongTag() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        // One path that does not exist and one that is a folder. Both go through the same window,
        // and each adds one message, which gives the two counted at the end.
        for (const QString& path : {f->path(QStringLiteral("missing.zr5")), f->dir.path()}) {
            f->open(path);
            QCOMPARE(Named<QLabel>(w, "Label64")->text(), kVersionError);
            QVERIFY(!Named<QFrame>(w, "Panel1")->isHidden());
            QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
            QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
            QVERIFY(!LoadComesBackWithAPort(w));
        }
        QCOMPARE(f->prompts.messages().size(), 2);
    }

    void loadNeedsAnOpenPort() {
        TestWindow& w = *f->window;
        const QString path = f->path(QStringLiteral("opened.zr5"));
        WriteBytes(path, Bytes(SampleConfig()));
        // With this entry checked there is no open port, so an accepted file enables saving but
        // not loading.
        Named<QAction>(w, "N14")->setChecked(true);
        f->open(path);
        QVERIFY(Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        Named<QAction>(w, "N14")->setChecked(false);
        // Unchecking the entry is followed by a new configuration, and the load command is checked
        // after that.
        Named<QAction>(w, "N51701")->trigger();
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
    }

    // Cancelling the open dialog leaves the image, title, menus and cover, but the
    // configuration no longer counts as opened, and its unsaved changes stay unsaved.
    void cancelledOpenDialog() {
        TestWindow& w = *f->window;
        const QString path = f->path(QStringLiteral("advanced.zr5"));
        const ConfigFile advanced = SampleConfig(1);
        WriteBytes(path, Bytes(advanced));
        f->open(path);
        // The conversion leaves the opened advanced file with an unsaved change, which is what
        // makes the next open ask.
        Named<QAction>(w, "N61702")->trigger();
        QVERIFY(HasUnsavedChanges(w, f->prompts));
        // Earlier checks may have put up messages of their own, so only those after this point are
        // compared.
        const qsizetype asked = f->prompts.messages().size();

        f->prompts.queueAnswer(Prompts::Answer::No);
        f->open(std::nullopt);

        QCOMPARE(f->prompts.messageTexts().mid(asked), QStringList{kSaveChanges});
        // Answering No gives up the changes just for an open that goes through; after the cancel
        // they are still there to be saved.
        QVERIFY(HasUnsavedChanges(w, f->prompts));
        QCOMPARE(w.files().FileName, path);
        QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
        QCOMPARE(Named<QLabel>(w, "Label64")->text(), kAdvancedOpened);
        QVERIFY(!Named<QFrame>(w, "Panel1")->isHidden());
        QVERIFY(!LoadComesBackWithAPort(w));
        const std::optional<ConfigFile> kept =
            SavedOnClosing(w, f->prompts, f->path(QStringLiteral("kept.zr5")));
        QVERIFY(kept);
        QCOMPARE(kept->Image, advanced.Image);
        // The opened file had flag 1. The image survives the cancel, but the flag falls back to 0.
        QCOMPARE(kept->AdvancedFlag, 0);
        // With the opened file's tag forgotten, the save writes the product's own.
        QCOMPARE(kept->FileTag, (FileTagBytes{'5', '1', '7', '0'}));
        // The model chosen by the conversion survives as well.
        QCOMPARE(kept->ModelNumber, kModel6170);
    }

    // The number picks the branch in failedSaves that prepares the place and saves to it.
    void failedSaves_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("below a regular file") << 0;
        // procfs lets nobody, root included, create a file in it.
        QTest::newRow("in /proc") << 1;
        QTest::newRow("device full while writing") << 2;
        QTest::newRow("in a folder that cannot be written") << 3;
    }

    // A save that cannot finish says why, keeps the changes marked unsaved and leaves the
    // file that was there before, and nothing else, in its folder.
    void failedSaves() {
        QFETCH(int, place);
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        f->storeSomething();
        const QByteArray before("an older configuration");
        QString path;
        if (place == 0) {
            path = unwritablePath();
            f->save(path);
        } else if (place == 1) {
            path = QStringLiteral("/proc/zr5-editor-test.zr5");
            f->save(path);
        } else if (place == 2) {
            path = f->path(QStringLiteral("existing.zr5"));
            WriteBytes(path, before);
            // The configuration needs 13,736 bytes, so the write stops part of the way. The older
            // file is written before the cap, and the cap ends with this branch.
            FileSizeCap cap(4096);
            f->save(path);
        } else {
            const QString folder = f->path(QStringLiteral("locked"));
            QVERIFY(QDir().mkdir(folder));
            const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther;
            // Nobody has to pass through the outer folder to reach the locked one, so others get
            // read and enter rights on it.
            QVERIFY(QFile::setPermissions(f->dir.path(), readAndEnter | QFileDevice::WriteOwner));
            // The owner loses the write bit too, because without root the test runs as that owner.
            QVERIFY(QFile::setPermissions(folder, readAndEnter));
            path = folder + QStringLiteral("/new.zr5");
            {
                const AsAnOrdinaryUser nobody;
                f->save(path);
            }
            // value(0) gives an empty message when there is none, so the comparison fails where
            // first() would stop the program.
            QCOMPARE(f->prompts.messages().value(0).text.section('\n', 1),
                     QStringLiteral("the folder ") + folder +
                         QStringLiteral(" cannot be written: Permission denied"));
        }

        verifySaveFailureReported(path);
        // A failed save must not take over the chosen path: the window keeps the name of a new
        // configuration.
        QCOMPARE(w.files().FileName, QStringLiteral("NU.zr5"));
        if (place == 2) {
            QCOMPARE(ReadBytes(path), before);
            // Hidden files are listed as well, since a leftover temporary copy could have a name
            // starting with a dot.
            QCOMPARE(QDir(f->dir.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("existing.zr5")});
        }
        QVERIFY(HasUnsavedChanges(w, f->prompts));
    }

    // The window stays open in every row where the changes were neither saved nor given up: a
    // cancelled dialog, a failed save, or Cancel itself.
    void closing_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // a Prompts::Answer, or -1 for no question
        QTest::addColumn<int>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged") << false << -1 << int(Dialog::None) << true;
        QTest::newRow("yes, saved")
            << true << int(Prompts::Answer::Yes) << int(Dialog::Chosen) << true;
        QTest::newRow("yes, dialog cancelled")
            << true << int(Prompts::Answer::Yes) << int(Dialog::Cancelled) << false;
        QTest::newRow("yes, save failed")
            << true << int(Prompts::Answer::Yes) << int(Dialog::Failing) << false;
        QTest::newRow("no") << true << int(Prompts::Answer::No) << int(Dialog::None) << true;
        QTest::newRow("cancel") << true << int(Prompts::Answer::Cancel) << int(Dialog::None)
                                << false;
    }

    void closing() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(int, dialog);
        QFETCH(bool, closes);
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        if (modified) {
            f->storeSomething();
        }
        if (answer >= 0) {
            f->prompts.queueAnswer(static_cast<Prompts::Answer>(answer));
        }
        const QString path = f->path(QStringLiteral("closing.zr5"));
        // Nothing is queued when no dialog is expected, so a dialog that appears anyway is counted
        // as unexpected below.
        if (Dialog(dialog) != Dialog::None) {
            f->prompts.queueFile(dialogAnswer(Dialog(dialog), path));
        }
        // Shown first, because a window that was not visible to begin with would pass the check
        // that closing hid it.
        w.show();

        QCOMPARE(w.close(), closes);

        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(f->prompts.messageTexts().contains(kSaveChanges), answer >= 0);
        QCOMPARE(f->prompts.saveDialogs().size(), Dialog(dialog) == Dialog::None ? 0 : 1);
        QCOMPARE(QFile::exists(path), Dialog(dialog) == Dialog::Chosen);
        // The queue must be used up and nothing asked beyond it, which pins the exact number of
        // questions.
        QCOMPARE(f->prompts.pendingAnswers(), 0);
        QCOMPARE(f->prompts.unexpected(), 0);
    }

    // The open dialog may follow only if the changes were saved or given up. A save that is
    // cancelled or fails ends the command, and so does Cancel.
    void openCommand_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // a Prompts::Answer, or -1 for no question
        QTest::addColumn<int>("saveDialog");
        QTest::addColumn<int>("openDialog");
        QTest::addColumn<bool>("modifiedAfter");
        const int yes = int(Prompts::Answer::Yes);
        const int chosen = int(Dialog::Chosen);
        const int cancelled = int(Dialog::Cancelled);
        const int none = int(Dialog::None);
        QTest::newRow("unchanged") << false << -1 << none << chosen << false;
        QTest::newRow("yes, saved") << true << yes << chosen << chosen << false;
        QTest::newRow("yes, save cancelled") << true << yes << cancelled << none << true;
        QTest::newRow("yes, save failed") << true << yes << int(Dialog::Failing) << none << true;
        QTest::newRow("no") << true << int(Prompts::Answer::No) << none << chosen << false;
        QTest::newRow("no, open cancelled")
            << true << int(Prompts::Answer::No) << none << cancelled << true;
        QTest::newRow("cancel") << true << int(Prompts::Answer::Cancel) << none << none << true;
    }

    void openCommand() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(int, saveDialog);
        QFETCH(int, openDialog);
        QFETCH(bool, modifiedAfter);
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        if (modified) {
            f->storeSomething();
        }
        const QString opened = f->path(QStringLiteral("opened.zr5"));
        WriteBytes(opened, Bytes(SampleConfig()));
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        if (answer >= 0) {
            f->prompts.queueAnswer(static_cast<Prompts::Answer>(answer));
        }
        // When both dialogs appear, the save comes before the open, so its answer has to be queued
        // first.
        if (Dialog(saveDialog) != Dialog::None) {
            f->prompts.queueFile(dialogAnswer(Dialog(saveDialog), saved));
        }
        if (Dialog(openDialog) != Dialog::None) {
            f->prompts.queueFile(dialogAnswer(Dialog(openDialog), opened));
        }

        Named<QAction>(w, "N6")->trigger();

        QCOMPARE(f->prompts.saveDialogs().size(), Dialog(saveDialog) == Dialog::None ? 0 : 1);
        QCOMPARE(f->prompts.openDialogs().size(), Dialog(openDialog) == Dialog::None ? 0 : 1);
        QCOMPARE(f->prompts.pendingAnswers(), 0);
        QCOMPARE(f->prompts.unexpected(), 0);
        QCOMPARE(HasUnsavedChanges(w, f->prompts), modifiedAfter);
        const bool savesFile = Dialog(saveDialog) == Dialog::Chosen;
        // The first data byte tells the contents apart: 0x02 is what storeSomething left, 0x03
        // comes from the sample file. The path was not written in the other rows, which gives 0.
        QCOMPARE(int(ImageOf(ReadBytes(saved))[offset::kData]), savesFile ? 0x02 : 0);
        const bool opensFile = Dialog(openDialog) == Dialog::Chosen;
        QCOMPARE(w.files().FileName, opensFile ? opened : QStringLiteral("NU.zr5"));
        // Saving again clears the unsaved mark and changes the file name, so this has to come
        // after the checks of both.
        const std::optional<ConfigFile> held =
            SavedConfig(w, f->prompts, f->path(QStringLiteral("held.zr5")));
        QVERIFY(held);
        QCOMPARE(int(held->Image[offset::kData]), opensFile ? 0x03 : 0x02);
    }
};

// The .moc file below must be included in this source, as the Q_OBJECT class has no header of its
// own.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
