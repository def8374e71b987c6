/*
 * Drives the window's New, Convert and display-mode menu actions and checks what the window shows
 * and what configuration it then writes. Answers to prompts are queued before an action is
 * triggered, because the action uses them up while it runs. Results are read partly from the
 * widgets and partly by saving to a scratch file and comparing image, model number and flag. The
 * New and mode-switch tests share the columns that describe the question about unsaved changes,
 * and the window is rebuilt for each test row.
 */
#include <QtTest>

#include "file_window.h"
#include "support/load_on_port_choice.h"

using namespace zr5;
using namespace zr5::testing;

namespace {

// How the save dialog ends in a data row; None means no dialog is expected. It travels through the
// int column "dialog" and is cast back where it is used.
enum class SaveDialog { None, Chosen, Cancelled };

}  // namespace

class ModelCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FileWindow> f;

    // Queues the answer to "是否儲存變更?" (-1: none expected) and the save dialog's.
    void script(int answer, int dialog, const QString& path) {
        // -1 is not a Prompts::Answer, so it must be filtered out before the cast.
        if (answer >= 0) {
            f->prompts.queueAnswer(static_cast<Prompts::Answer>(answer));
        }
        if (SaveDialog(dialog) == SaveDialog::Chosen) {
            f->prompts.queueFile(path);
        } else if (SaveDialog(dialog) == SaveDialog::Cancelled) {
            // An empty optional stands for a dialog the user dismissed. For None nothing is queued
            // at all, which is a different case.
            f->prompts.queueFile(std::nullopt);
        }
    }

    // The model a save writes, as the window holds it; 0 when nothing was saved.
    int savedModel(const QString& name) {
        // An empty result becomes 0, so a missing save fails the caller's comparison with the
        // model constant instead of dereferencing an empty optional.
        const std::optional<ConfigFile> saved = SavedConfig(*f->window, f->prompts, f->path(name));
        return saved ? saved->ModelNumber : 0;
    }

    // Call this right after the action under test, before the later probes that are handed the
    // same prompts. A failing QCOMPARE returns from this helper only: the test is marked failed,
    // but the caller runs on.
    void verifyAnswersUsed() {
        QCOMPARE(f->prompts.pendingAnswers(), 0);
        QCOMPARE(f->prompts.unexpected(), 0);
    }

    // The order here is the order in which rows must stream their values. modeSwitch_data puts one
    // column before these and one after, so its rows follow that wider order.
    static void addQuestionColumns() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // a Prompts::Answer, or -1 for no question
        QTest::addColumn<int>("dialog");
        QTest::addColumn<bool>("goesOn");
    }

    // The action is called off in two cases only: the question is cancelled, or it is answered Yes
    // and the save dialog is then cancelled. An unmodified file raises no question, hence -1.
    static void addQuestionRows() {
        const int yes = int(Prompts::Answer::Yes);
        const int none = int(SaveDialog::None);
        QTest::newRow("unchanged") << false << -1 << none << true;
        QTest::newRow("yes, saved") << true << yes << int(SaveDialog::Chosen) << true;
        QTest::newRow("yes, save cancelled") << true << yes << int(SaveDialog::Cancelled) << false;
        QTest::newRow("no") << true << int(Prompts::Answer::No) << none << true;
        QTest::newRow("cancel") << true << int(Prompts::Answer::Cancel) << none << false;
    }

private slots:
    // Qt Test runs init and cleanup around every data row, so no row sees the mode, file name or
    // queued answers of the one before.
    void init() { f = std::make_unique<FileWindow>(); }
    void cleanup() { f.reset(); }

    void newFile_data() {
        addQuestionColumns();
        addQuestionRows();
    }

    // New starts from an advanced file with changes: the way out of a covered configuration.
    void newFile() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(int, dialog);
        QFETCH(bool, goesOn);
        TestWindow& w = *f->window;
        // Key 0 is current when the file opens, so the file's record 0 is what shows.
        Named<QAction>(w, "N61701")->trigger();
        QTest::mouseClick(KeyNameBox(w, 0), Qt::LeftButton);
        const QString opened = f->path(QStringLiteral("advanced.zr5"));
        const ConfigFile advanced = SampleConfig(1, kModel6170);
        WriteBytes(opened, Bytes(advanced));
        f->open(opened);
        if (modified) {
            MarkChangedAsItIs(w);
        }
        // Taken from the configuration built here rather than from the window. Marking the file as
        // changed must leave its bytes alone, since both the saved and the kept image are compared
        // with this one.
        const KeyImage image = advanced.Image;
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        script(answer, dialog, saved);

        Named<QAction>(w, "N51701")->trigger();

        verifyAnswersUsed();
        const bool saves = SaveDialog(dialog) == SaveDialog::Chosen;
        const QByteArray savedBytes = ReadBytes(saved);
        // Where no save is due, the expected image is the value-initialised one, so writing the
        // sample to this path anyway would fail here.
        QCOMPARE(ImageOf(savedBytes), saves ? image : KeyImage{});
        if (saves) {
            // The trailer of the configuration that was on screen: advanced flag 1, tag
            // "5170", model 6170 (0x181A), each little-endian.
            QCOMPARE(savedBytes.mid(13724), QByteArray("\x01\0\0\0"
                                                       "5170"
                                                       "\x1A\x18\0\0",
                                                       12));
        }
        // Changes survive only when New was called off: "yes, save cancelled" gives true && !false
        // = true, while "no" drops them and gives false.
        QCOMPARE(HasUnsavedChanges(w, f->prompts), modified && !goesOn);
        // When called off, the advanced file must still be there in full: widgets, file name,
        // image, model and flag. The checks after this block describe a new configuration, hence
        // the return.
        if (!goesOn) {
            QVERIFY(!Named<QFrame>(w, "Panel1")->isHidden());
            QCOMPARE(Named<QLabel>(w, "Label64")->text(), kAdvancedOpened);
            QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
            QCOMPARE(w.files().FileName, opened);
            QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QStringLiteral("03"));
            QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
            QVERIFY(!Named<PictureBox>(w, "Image5")->isHidden());
            const std::optional<ConfigFile> kept =
                SavedOnClosing(w, f->prompts, f->path(QStringLiteral("kept.zr5")));
            QVERIFY(kept);
            QCOMPARE(kept->Image, image);
            QCOMPARE(kept->ModelNumber, kModel6170);
            QCOMPARE(kept->AdvancedFlag, 1);
            return;
        }
        QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());
        QVERIFY(Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
        QVERIFY(Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(ShownKey(w), 0);
        QCOMPARE(Named<EditBox>(w, "Edit1")->text(), QString());
        QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QString());
        // After a save, New keeps the name just saved; otherwise the name is NU.zr5. The mode
        // switch differs: modeSwitch expects NU.zr5 even after a save.
        const QString name = saves ? saved : QStringLiteral("NU.zr5");
        QCOMPARE(w.files().FileName, name);
        QCOMPARE(w.windowTitle(), kHexCaption + name);
        const std::optional<ConfigFile> fresh =
            SavedConfig(w, f->prompts, f->path(QStringLiteral("fresh.zr5")));
        QVERIFY(fresh);
        QCOMPARE(fresh->Image, KeyImage{});
        QCOMPARE(fresh->ModelNumber, kModel5170);
        QCOMPARE(fresh->AdvancedFlag, 0);
        // A configuration that came from no file is saved with the product's own tag.
        QCOMPARE(fresh->FileTag, (FileTagBytes{'5', '1', '7', '0'}));
        QVERIFY(LoadComesBackWithAPort(w));
    }

    // Goes to 6170 first and then to 5170, so the widgets that depend on the model are seen in
    // both states. Neither step may produce a message.
    void newForEachModel() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N61701")->trigger();
        QVERIFY(Named<ComboBox>(w, "ComboBox2")->isHidden());
        QVERIFY(Named<QLabel>(w, "Label3")->isHidden());
        QVERIFY(!Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
        QCOMPARE(savedModel(QStringLiteral("6170.zr5")), kModel6170);

        Named<QAction>(w, "N51701")->trigger();
        QVERIFY(!Named<ComboBox>(w, "ComboBox2")->isHidden());
        QVERIFY(!Named<QLabel>(w, "Label3")->isHidden());
        QVERIFY(Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), kSkyBlue);
        QCOMPARE(savedModel(QStringLiteral("5170.zr5")), kModel5170);
        // These boxes are sky blue here while Edit10 keeps the window colour. Edit9 is the one
        // whose colour depends on the model: sky blue for 5170, window colour for 6170.
        for (EditBox* key :
             {Named<EditBox>(w, "Edit1"), Named<EditBox>(w, "Edit5"), Named<EditBox>(w, "Edit8")}) {
            QCOMPARE(BoxColour(key), kSkyBlue);
        }
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit10")), WindowColour());
        QVERIFY(f->prompts.messages().isEmpty());
    }

    // Convert retargets the configuration: the model, its picture and key colours change and
    // the change counts as unsaved; nothing else moves.
    void convertChangesOnlyTheModel() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        f->storeSomething();
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        f->save(saved);
        // New leaves N3 enabled. Disabling it by hand lets the check below prove that Convert does
        // not touch it.
        Named<QAction>(w, "N3")->setEnabled(false);
        const KeyImage image = ImageOf(ReadBytes(saved));
        // Makes sure the image holds a stored byte, since an empty one would make the later "image
        // unchanged" comparison prove little.
        QCOMPARE(int(image[offset::kData]), 0x02);
        const QString title = w.windowTitle();

        Named<QAction>(w, "N61702")->trigger();

        QVERIFY(Named<ComboBox>(w, "ComboBox2")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit8")), kSkyBlue);
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());
        // The one dialog is that of f->save above, so Convert itself asked for no file. This has
        // to be checked before SavedConfig saves again.
        QCOMPARE(f->prompts.saveDialogs().size(), 1);
        QVERIFY(f->prompts.messages().isEmpty());
        QVERIFY(HasUnsavedChanges(w, f->prompts));
        QVERIFY(LoadComesBackWithAPort(w));
        const std::optional<ConfigFile> converted =
            SavedConfig(w, f->prompts, f->path(QStringLiteral("converted.zr5")));
        QVERIFY(converted);
        QCOMPARE(converted->ModelNumber, kModel6170);
        QCOMPARE(converted->Image, image);
        QCOMPARE(converted->AdvancedFlag, 0);

        // Converting back must restore the 5170 model number, colour and combo box, so the change
        // works in both directions.
        Named<QAction>(w, "N51702")->trigger();
        QCOMPARE(savedModel(QStringLiteral("back.zr5")), kModel5170);
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), kSkyBlue);
        QVERIFY(!Named<ComboBox>(w, "ComboBox2")->isHidden());
    }

    void modeSwitch_data() {
        QTest::addColumn<bool>("toKeyNames");
        addQuestionColumns();
        QTest::addColumn<QString>("caption");  // when the switch goes on
        const QString keyNameCaption = QStringLiteral("ZR5 Editor V2.0 - NU.zr5");
        const QString hexCaption = kHexCaption + QStringLiteral("NU.zr5");
        const int yes = int(Prompts::Answer::Yes);
        const int none = int(SaveDialog::None);
        // With nothing unsaved, the switch to key names is expected to keep the hexadecimal
        // caption although the mode does change. The rows that pass through the question and go on
        // get the key-name caption.
        QTest::newRow("key names, unchanged") << true << false << -1 << none << true << hexCaption;
        QTest::newRow("key names, yes, saved")
            << true << true << yes << int(SaveDialog::Chosen) << true << keyNameCaption;
        // The caption is compared only when the switch goes on, so rows that are called off leave
        // it empty.
        QTest::newRow("key names, yes, save cancelled")
            << true << true << yes << int(SaveDialog::Cancelled) << false << QString();
        QTest::newRow("key names, no")
            << true << true << int(Prompts::Answer::No) << none << true << keyNameCaption;
        QTest::newRow("key names, cancel")
            << true << true << int(Prompts::Answer::Cancel) << none << false << QString();
        QTest::newRow("hexadecimal, no")
            << false << true << int(Prompts::Answer::No) << none << true << hexCaption;
        QTest::newRow("hexadecimal, yes, save cancelled")
            << false << true << yes << int(SaveDialog::Cancelled) << false << QString();
    }

    // The switch starts afresh in the other mode once unsaved changes are saved or dropped;
    // called off, it leaves the mode, its check marks and the changes as they were.
    void modeSwitch() {
        QFETCH(bool, toKeyNames);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(int, dialog);
        QFETCH(bool, goesOn);
        QFETCH(QString, caption);
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        // The window starts in hexadecimal display. Rows that switch to hexadecimal must first
        // enter key-name display, and do so before anything is changed, so that this step raises
        // no question.
        if (!toKeyNames) {
            Named<QAction>(w, "ASCII1")->trigger();
        }
        const QString before = f->path(QStringLiteral("before.zr5"));
        f->save(before);
        // In key-name display "B" is the key B, 0x42; in hexadecimal "02" is 0x02. Either
        // count stays within the 45 bytes a TX group holds.
        const QString count = toKeyNames ? QStringLiteral("02") : QStringLiteral("B");
        const int stored = toKeyNames ? 0x02 : 0x42;
        if (modified) {
            f->storeSomething(count);
        } else {
            // Selecting a key must not count as a change: this row queues no answer, so a question
            // would be caught by verifyAnswersUsed.
            QTest::mouseClick(KeyNameBox(w, 0), Qt::LeftButton);
        }
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        script(answer, dialog, saved);

        (toKeyNames ? Named<QAction>(w, "ASCII1") : Named<QAction>(w, "N161"))->trigger();

        verifyAnswersUsed();
        // The window ends in key-name display if it was switched there, or if a switch away from
        // it was called off. For example, toKeyNames false and goesOn false compare equal, giving
        // true.
        const bool keyNames = toKeyNames == goesOn;
        QCOMPARE(Named<QAction>(w, "ASCII1")->isChecked(), keyNames);
        QCOMPARE(Named<QAction>(w, "N161")->isChecked(), !keyNames);
        QCOMPARE(HasUnsavedChanges(w, f->prompts), modified && !goesOn);
        QCOMPARE(QFile::exists(saved), SaveDialog(dialog) == SaveDialog::Chosen);
        QVERIFY(!Named<ComboBox>(w, "ComboBox2")->isHidden());
        if (goesOn) {
            QCOMPARE(w.files().FileName, QStringLiteral("NU.zr5"));
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QString());
        } else {
            QCOMPARE(Named<EditBox>(w, "Edit33")->text(), count);
            QCOMPARE(w.files().FileName, before);
            // A called-off switch keeps the title that f->save left, and that begins with
            // kHexCaption in both directions, even when the window stays in key-name display.
            QCOMPARE(w.windowTitle(), kHexCaption + before);
        }
        const std::optional<ConfigFile> after =
            SavedConfig(w, f->prompts, f->path(QStringLiteral("after.zr5")));
        QVERIFY(after);
        QCOMPARE(after->ModelNumber, kModel5170);
        if (goesOn) {
            QCOMPARE(after->Image, KeyImage{});
        } else {
            // The stored byte shows in which mode the count was typed: 0x02 from "02" in
            // hexadecimal, 0x42 from "B" in key-name display.
            QCOMPARE(int(after->Image[offset::kInUse]), 1);
            QCOMPARE(int(after->Image[offset::kData]), stored);
        }
        // The mode the window edits in: in key-name display F1 fills a box with its name, in
        // hexadecimal display it types nothing.
        const QString shown = DataBox(w, 1)->text();
        QTest::keyClick(DataBox(w, 1), Qt::Key_F1);
        QCOMPARE(DataBox(w, 1)->text(), keyNames ? QStringLiteral("F1") : shown);
    }

    // Typed letters become upper case in hexadecimal mode only; the last 16 data boxes keep
    // whatever case they had.
    void modeSwitchSetsTheCharacterCase() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Box 90 is set to Upper and box 91 is left Normal to catch either switch reaching too
        // far. A switch to key names that touched box 90 would leave it Normal, and a switch to
        // hexadecimal that touched box 91 would leave it Upper.
        DataBox(w, 90)->setCharCase(EditBox::CharCase::Upper);
        // Without Shift, the key event carries a lower-case "a", so an upper-case result can only
        // come from the edit box. Clearing first keeps the two calls independent.
        const auto typed = [&] {
            Named<EditBox>(w, "Edit33")->clear();
            QTest::keyClick(Named<EditBox>(w, "Edit33"), Qt::Key_A, Qt::NoModifier);
            return Named<EditBox>(w, "Edit33")->text();
        };

        Named<QAction>(w, "ASCII1")->trigger();
        QCOMPARE(typed(), QStringLiteral("a"));
        // The switch covers boxes 0 to 83; the 16 after them are left alone.
        for (int j = 0; j < 84; ++j) {
            QCOMPARE(DataBox(w, j)->charCase(), EditBox::CharCase::Normal);
        }
        Named<QAction>(w, "N161")->trigger();
        QCOMPARE(typed(), QStringLiteral("A"));
        for (int j = 0; j < 84; ++j) {
            QCOMPARE(DataBox(w, j)->charCase(), EditBox::CharCase::Upper);
        }
        QCOMPARE(DataBox(w, 90)->charCase(), EditBox::CharCase::Upper);
        QCOMPARE(DataBox(w, 91)->charCase(), EditBox::CharCase::Normal);
    }
};

// Creates the QApplication that widgets need. The .moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ModelCommandsTest)
#include "model_commands_test.moc"
