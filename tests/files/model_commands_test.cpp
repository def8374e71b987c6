/*
 * Drives the menu actions that start a new configuration, convert the model or switch between
 * hexadecimal and key-name mode, and checks what they leave in the window's state, widgets,
 * caption and files. The test slots share one FileWindow, whose scripted prompts stand in for the
 * user. Answers therefore have to be queued before the action is triggered, since the prompts come
 * up while it runs. The data-driven tests carry a flag telling whether the command goes through.
 * They then compare either a fresh configuration or the untouched earlier one.
 */
#include <QtTest>

#include "file_window.h"

using namespace zr5;
using namespace zr5::testing;

namespace {

// Travels through the test data as an int, and script() turns it back. None means that no save
// dialog is expected, which differs from Cancelled, where the dialog comes up and returns no path.
enum class SaveDialog { None, Chosen, Cancelled };

}  // namespace

// Rows put the question's answer and the save dialog's outcome side by side, because a Yes
// followed by a cancelled dialog must stop the command just as Cancel does.
class ModelCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FileWindow> f;

    // Queues the answer to "是否儲存變更?" (-1: none expected) and the save dialog's.
    void script(int answer, int dialog, const QString& path) {
        // Nothing is queued for -1, so a question that comes up all the same finds no answer and
        // shows up in verifyAnswersUsed().
        if (answer >= 0) {
            f->prompts.queueAnswer(static_cast<Prompts::Answer>(answer));
        }
        if (SaveDialog(dialog) == SaveDialog::Chosen) {
            f->prompts.queueFile(path);
        } else if (SaveDialog(dialog) == SaveDialog::Cancelled) {
            // An empty optional is how the prompts report a dialog closed without a choice.
            f->prompts.queueFile(std::nullopt);
        }
    }

    // Checks both directions: an expected question that never came leaves its answer pending, and
    // one that was not scripted counts as unexpected. A failed QCOMPARE returns from this helper
    // only, so the calling test runs on although it is already marked as failed.
    void verifyAnswersUsed() {
        QCOMPARE(f->prompts.pendingAnswers(), 0);
        QCOMPARE(f->prompts.unexpected(), 0);
    }

    // The order here is the order in which rows must stream their values. modeSwitch_data() puts
    // one column before these and one after, so it has to write its own rows.
    static void addQuestionColumns() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // a Prompts::Answer, or -1 for no question
        QTest::addColumn<int>("dialog");
        QTest::addColumn<bool>("goesOn");
    }

    // Only two outcomes keep the command from going on: Cancel at the question, and Yes with the
    // save dialog cancelled. No drops the changes and opens no dialog.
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
    // Qt Test runs init() and cleanup() around every data row too, so each row gets its own window
    // and temporary folder. A saved.zr5 written by one row can't be mistaken for the result of the
    // next.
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
        const QString opened = f->path(QStringLiteral("advanced.zr5"));
        WriteBytes(opened, Bytes(SampleConfig(1, kModel6170)));
        f->open(opened);
        w.state.CurrentKey = 0;
        // Puts record 0 on screen, so Edit33 reads "03" before the command. The later checks can
        // then tell a cleared box from one that was left alone.
        ShowKey(w.state, KeyFieldsWidgetsOf(w));
        w.state.ModifiedFlag = modified;
        // Copied before the trigger, because a New that goes through zeroes the table and would
        // leave nothing to compare the saved bytes with.
        const KeyImage image = w.state.Table.image();
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        script(answer, dialog, saved);

        Named<QAction>(w, "N51701")->trigger();

        verifyAnswersUsed();
        const bool saves = SaveDialog(dialog) == SaveDialog::Chosen;
        const QByteArray savedBytes = ReadBytes(saved);
        // ReadBytes() gives an empty array for a file that does not exist, and ImageOf() turns
        // that into all zeros. The rows without a save therefore compare with an empty KeyImage.
        QCOMPARE(ImageOf(savedBytes), saves ? image : KeyImage{});
        // The model in the trailer shows that saving ran before New changed it to 5170. mid()
        // without a length reads to the end, so the file must also stop at 13724 + 12 = 13736
        // bytes. The literal is split because \0 directly before "5170" would be read as the octal
        // escape \051, and its length is given because it holds zero bytes.
        if (saves) {
            // The trailer of the configuration that was on screen: advanced flag 1, tag
            // "5170", model 6170 (0x181A), each little-endian.
            QCOMPARE(savedBytes.mid(13724), QByteArray("\x01\0\0\0"
                                                       "5170"
                                                       "\x1A\x18\0\0",
                                                       12));
        }
        // Changes stay unsaved only when the command was called off: modified with a cancelled
        // dialog gives true, modified with No gives false.
        QCOMPARE(w.state.ModifiedFlag, modified && !goesOn);
        // Called off, the advanced file must still be there in full: covered by Panel1, not
        // savable through N7, and with the colours of model 6170.
        if (!goesOn) {
            QCOMPARE(w.state.Table.image(), image);
            QCOMPARE(w.state.ModelNumber, kModel6170);
            QCOMPARE(w.state.AdvancedFlag, 1);
            QVERIFY(!Named<QFrame>(w, "Panel1")->isHidden());
            QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
            QCOMPARE(w.files().FileName, opened);
            QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QStringLiteral("03"));
            QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
            return;
        }
        // A new table is filled with zeros, unlike the 0xFF fill left by a file that could not be
        // read.
        QCOMPARE(w.state.Table.image(), KeyImage{});
        QCOMPARE(w.state.ModelNumber, kModel5170);
        QCOMPARE(w.state.AdvancedFlag, 0);
        QCOMPARE(w.state.FileTag, FileTagBytes{});
        QVERIFY(w.state.LoadedFlag);
        QVERIFY(w.state.TagMatchFlag);
        QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());
        QVERIFY(Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
        QVERIFY(Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(w.state.CurrentKey, 0);
        QCOMPARE(Named<EditBox>(w, "Edit1")->text(), QString());
        QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QString());
        // After a save, New keeps the path just saved as the current name; otherwise it falls back
        // to NU.zr5. A mode switch differs here and ends at NU.zr5 even after a save.
        const QString name = saves ? saved : QStringLiteral("NU.zr5");
        QCOMPARE(w.files().FileName, name);
        QCOMPARE(w.windowTitle(), kHexCaption + name);
    }

    // Model 6170 comes first, so the second New has to undo what the first one hid, showed and
    // coloured.
    void newForEachModel() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N61701")->trigger();
        QVERIFY(Named<ComboBox>(w, "ComboBox2")->isHidden());
        QVERIFY(Named<QLabel>(w, "Label3")->isHidden());
        QVERIFY(!Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
        QCOMPARE(w.state.ModelNumber, kModel6170);

        Named<QAction>(w, "N51701")->trigger();
        QVERIFY(!Named<ComboBox>(w, "ComboBox2")->isHidden());
        QVERIFY(!Named<QLabel>(w, "Label3")->isHidden());
        QVERIFY(Named<PictureBox>(w, "Image5")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), kSkyBlue);
        QCOMPARE(w.state.ModelNumber, kModel5170);
        for (EditBox* key :
             {Named<EditBox>(w, "Edit1"), Named<EditBox>(w, "Edit5"), Named<EditBox>(w, "Edit8")}) {
            QCOMPARE(BoxColour(key), kSkyBlue);
        }
        // Edit9 is the box whose colour depends on the model, and Edit10 keeps the window colour
        // even for 5170.
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit10")), WindowColour());
        QVERIFY(f->prompts.messages().isEmpty());
    }

    // Convert retargets the configuration: the model, its picture and key colours change and
    // the change counts as unsaved; nothing else moves.
    void convertChangesOnlyTheModel() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        // Gives the table a few bytes that are not zero, so a conversion that cleared it would
        // fail the image comparison below.
        f->storeSomething();
        f->save(f->path(QStringLiteral("saved.zr5")));
        // New leaves N3 enabled, so it is switched off by hand to reveal a conversion that would
        // enable it again.
        Named<QAction>(w, "N3")->setEnabled(false);
        const KeyImage image = w.state.Table.image();
        const QString title = w.windowTitle();

        Named<QAction>(w, "N61702")->trigger();

        QCOMPARE(w.state.ModelNumber, kModel6170);
        QVERIFY(w.state.ModifiedFlag);
        QVERIFY(Named<ComboBox>(w, "ComboBox2")->isHidden());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), WindowColour());
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit8")), kSkyBlue);
        QCOMPARE(w.state.Table.image(), image);
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(w.state.LoadedFlag);
        QVERIFY(w.state.TagMatchFlag);
        QCOMPARE(w.state.AdvancedFlag, 0);
        QVERIFY(Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());
        // The one dialog is that of the save above; the conversion itself asks for nothing.
        QCOMPARE(f->prompts.saveDialogs().size(), 1);
        QVERIFY(f->prompts.messages().isEmpty());

        Named<QAction>(w, "N51702")->trigger();
        QCOMPARE(w.state.ModelNumber, kModel5170);
        QCOMPARE(BoxColour(Named<EditBox>(w, "Edit9")), kSkyBlue);
        QVERIFY(!Named<ComboBox>(w, "ComboBox2")->isHidden());
    }

    // The caption is empty in rows that are called off, since modeSwitch() reads it only when the
    // switch goes on. With nothing unsaved, the switch to key names is expected to keep the
    // hexadecimal caption, while the rows that answer the question expect the key-name one.
    void modeSwitch_data() {
        QTest::addColumn<bool>("toKeyNames");
        addQuestionColumns();
        QTest::addColumn<QString>("caption");  // when the switch goes on
        const QString keyNameCaption = QStringLiteral("ZR5 Editor V2.0 - NU.zr5");
        const QString hexCaption = kHexCaption + QStringLiteral("NU.zr5");
        const int yes = int(Prompts::Answer::Yes);
        const int none = int(SaveDialog::None);
        QTest::newRow("key names, unchanged") << true << false << -1 << none << true << hexCaption;
        QTest::newRow("key names, yes, saved")
            << true << true << yes << int(SaveDialog::Chosen) << true << keyNameCaption;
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
        // Hexadecimal is the starting mode, so rows that switch to it must first move to key
        // names. This is done before anything is stored, when there is no change to ask about.
        if (!toKeyNames) {
            Named<QAction>(w, "ASCII1")->trigger();
        }
        const QString before = f->path(QStringLiteral("before.zr5"));
        f->save(before);
        // Stored after the save, so these bytes are missing from before.zr5 and the switch has
        // something to ask about.
        if (modified) {
            f->storeSomething();
        }
        w.state.CurrentKey = 0;
        ShowKey(w.state, KeyFieldsWidgetsOf(w));
        const QString saved = f->path(QStringLiteral("saved.zr5"));
        // Queued only now, because the save to before.zr5 above needs its own dialog answer first.
        script(answer, dialog, saved);

        (toKeyNames ? Named<QAction>(w, "ASCII1") : Named<QAction>(w, "N161"))->trigger();

        verifyAnswersUsed();
        // The mode ends as key names when the switch went there, or when a switch away from it was
        // called off: false == false gives true, true == false gives false.
        const bool keyNames = toKeyNames == goesOn;
        QCOMPARE(w.state.AsciiMode, keyNames ? 1 : 0);
        QCOMPARE(Named<QAction>(w, "ASCII1")->isChecked(), keyNames);
        QCOMPARE(Named<QAction>(w, "N161")->isChecked(), !keyNames);
        QCOMPARE(w.state.ModifiedFlag, modified && !goesOn);
        QCOMPARE(QFile::exists(saved), SaveDialog(dialog) == SaveDialog::Chosen);
        QCOMPARE(w.state.ModelNumber, kModel5170);
        if (goesOn) {
            QCOMPARE(w.state.Table.image(), KeyImage{});
            QCOMPARE(w.files().FileName, QStringLiteral("NU.zr5"));
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(Named<EditBox>(w, "Edit33")->text(), QString());
        } else {
            // Each row that is called off has stored changes, so the 0x02 from storeSomething()
            // must still be in record 0.
            QCOMPARE(int(w.state.Table[0][offset::kData]), 0x02);
            QCOMPARE(w.files().FileName, before);
            QCOMPARE(w.windowTitle(), kHexCaption + before);
        }
    }

    // Typed letters become upper case in hexadecimal mode only; the last 16 data boxes keep
    // whatever case they had.
    void modeSwitchSetsTheCharacterCase() {
        TestWindow& w = *f->window;
        Named<QAction>(w, "N51701")->trigger();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Box 90 is made upper case and box 91 is left normal, so that both are checked for being
        // left alone: a switch that forced either case on these boxes would change one of them.
        DataBox(w, 90)->setCharCase(EditBox::CharCase::Upper);
        // Clears the box first, or the second call would return the earlier letter along with the
        // new one. The key is sent without Shift, so a capital can only come from the box's
        // character case.
        const auto typed = [&] {
            Named<EditBox>(w, "Edit33")->clear();
            QTest::keyClick(Named<EditBox>(w, "Edit33"), Qt::Key_A, Qt::NoModifier);
            return Named<EditBox>(w, "Edit33")->text();
        };

        Named<QAction>(w, "ASCII1")->trigger();
        QCOMPARE(typed(), QStringLiteral("a"));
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

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it for the
// meta-object code to be built.
QTEST_MAIN(ModelCommandsTest)
#include "model_commands_test.moc"
