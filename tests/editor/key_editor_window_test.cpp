/*
 * Drives the key editor window with simulated mouse and keyboard events and checks what its
 * widgets show and what a save would hold. A test builds its window through Open, picks a key on
 * the panel picture or in a name box, types into the data boxes, and then reads colours, focus and
 * text or the table that SavedTable returns. Expected records come from the program's own reset
 * functions, so those tests compare two paths through the same code. The scripted prompts outlive
 * each window, and cleanup empties them so that one row's messages cannot reach the next.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>

#include "dialogs/keyboard_picker.h"
#include "editor/editor_window_fixture.h"
#include "editor/key_fields.h"
#include "platform/qt_scripted_prompts.h"

using namespace zr5;
using testing::BoxColour;
using testing::ClearAsksFirst;
using testing::ClickKey;
using testing::DataBox;
using testing::EnterWithoutClicking;
using testing::FocusAfterEnter;
using testing::HasUnsavedChanges;
using testing::KeyNameBox;
using testing::Named;
using testing::SavedTable;
using testing::ShownKey;
using testing::TestWindow;
using testing::TypeEntries;
using testing::WindowColour;

namespace {

// Keys are counted from 0 in the code and from 1 on the screen, so index 2 is the key shown as 3.
constexpr int kKey3 = 2;
// An index into the baud list, not a rate. It has to match what the window starts with, because
// records made by clicking a key are compared byte for byte with FreshRecord.
constexpr int kStartUpBaudListIndex = 5;

// Entry 0 stands for the whole table: the tests compare it with key 9, which works as long as the
// reset gives both entries the same bytes.
KeyRecord StartUpRecord() {
    KeyTable table;
    ResetAtStartUp(table);
    return table[0];
}

// The record expected after a left click on a key that was not stored: start-up bytes first, then
// MakeFresh over them. It is compared with keys 9 and 10 alike, so nothing in it may depend on the
// key's position.
KeyRecord FreshRecord() {
    KeyRecord record = StartUpRecord();
    MakeFresh(record, kStartUpBaudListIndex);
    return record;
}

// The data box a pick of Esc on the keyboard picker writes "1B" into, or -1 when the pick
// writes nowhere: the picker types into the current data field, so this tells the field
// even past the boxes the focus can reach. Any other box changed is a failure.
int PickedBox(TestWindow& window) {
    // The texts are taken before the picker opens, so a change can be told from what a box already
    // held. A box that held "1B" beforehand would look untouched and give -1.
    QStringList before;
    for (const EditBox* box : testing::DataBoxes(window)) {
        before << box->text();
    }
    Named<QAction>(window, "N11")->trigger();
    TForm4& picker = *window.Form4;
    // QVERIFY returns without a value and cannot be used in a function returning int, so this just
    // warns; a pick that wrote nothing then shows up in the caller's comparison.
    if (!QTest::qWaitForWindowExposed(&picker)) {
        qWarning("the keyboard picker did not show");
    }
    // The picker has two pictures, and the one to click depends on which letter case is shown.
    QTest::mouseClick(picker.LowerCaseShown == 0 ? picker.Image2 : picker.Image3, Qt::LeftButton,
                      {}, QPoint(10, 10));
    int written = -1;
    for (int j = 0; j < kDataCount; ++j) {
        if (DataBox(window, j)->text() == before[j]) {
            continue;
        }
        // -2 is neither a field nor the -1 for no change, so a second changed box or a wrong text
        // fails the caller's comparison.
        if (written >= 0 || DataBox(window, j)->text() != QStringLiteral("1B")) {
            return -2;
        }
        written = j;
    }
    return written;
}

}  // namespace

class KeyEditorWindowTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    // Declared after the prompts, so it is destroyed before them should the test object go away
    // with a window still open.
    std::unique_ptr<TestWindow> owner;

    // The reference stays good until cleanup or another call, which would delete the window it
    // refers to.
    TestWindow& Open(int model = kModel5170) {
        owner = testing::MakeEditorWindow(prompts, model);
        return *owner;
    }

private slots:
    // Runs after every test function and every data row, also after a failed one. The window goes
    // first, so anything it might still ask is wiped along with the other prompts.
    void cleanup() {
        owner.reset();
        prompts.clear();
    }

    // Points are relative to the picture. Row names count keys from 1 and the key column from 0,
    // with -1 for no key: at height 90, x = 40 hits key 1 while x = 71 falls in the gap beside it.
    void pressOnThePanelPictureSelectsTheKeyUnderIt_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("key");
        QTest::addColumn<QRect>("marker");
        QTest::newRow("5170 key 1") << kModel5170 << QPoint(40, 90) << 0 << QRect(498, 83, 32, 32);
        QTest::newRow("5170 key 5")
            << kModel5170 << QPoint(80, 130) << 4 << QRect(540, 127, 32, 32);
        QTest::newRow("6170 key 1") << kModel6170 << QPoint(60, 60) << 0 << QRect(492, 76, 56, 27);
        QTest::newRow("5170 between keys") << kModel5170 << QPoint(71, 90) << -1 << QRect();
    }
    void pressOnThePanelPictureSelectsTheKeyUnderIt() {
        QFETCH(int, model);
        QFETCH(QPoint, point);
        QFETCH(int, key);
        QFETCH(QRect, marker);
        TestWindow& window = Open(model);
        // Each model has its own panel picture, and a click sent to the wrong one would test
        // nothing, hence the visibility check.
        PictureBox* panel = model == kModel6170 ? Named<PictureBox>(window, "Image5")
                                                : Named<PictureBox>(window, "Image2");
        QVERIFY(panel->isVisible());

        QTest::mouseClick(panel, Qt::LeftButton, {}, point);

        QCOMPARE(ShownKey(window), key);
        // A miss must leave no trace: the marker stays hidden and no name box takes the highlight
        // colour. The marker checks below do not apply, so the row ends here.
        if (key < 0) {
            QVERIFY(Named<PictureBox>(window, "Image3")->isHidden());
            for (int i = 0; i < kKeyCount; ++i) {
                QVERIFY(BoxColour(KeyNameBox(window, i)) != QColor(0, 255, 255));
            }
            return;
        }
        QVERIFY(Named<PictureBox>(window, "Image3")->isVisible());
        QCOMPARE(Named<PictureBox>(window, "Image3")->geometry(), marker);
        QCOMPARE(BoxColour(KeyNameBox(window, key)), QColor(0, 255, 255));
        QVERIFY(Named<EditBox>(window, "Edit33")->hasFocus());
    }

    // Key 11 has no place on the 5170 picture, so it is picked through its name box. The click
    // also has to bring typing back from field 8 to field 0.
    void aKeyOffThePanelIsMarkedOnlyInItsNameBox() {
        TestWindow& window = Open();
        // Typing was under way further on: field 8 after a click on box 7 and Enter.
        QTest::mouseClick(DataBox(window, 7), Qt::LeftButton);
        QCOMPARE(FocusAfterEnter(), DataBox(window, 8));
        ClickKey(window, 11);

        QCOMPARE(ShownKey(window), 11);
        // The marker is not hidden for such a key but parked outside the window, at its usual 32
        // by 32 size.
        QCOMPARE(Named<PictureBox>(window, "Image3")->geometry(), QRect(-100, -100, 32, 32));
        for (int i = 0; i < kKeyCount; ++i) {
            // Three cases: the picked key is highlighted, keys 0 to 8 have the panel colour, and
            // the others keep the plain window colour.
            const QColor expected = i == 11 ? QColor(0, 255, 255)
                                    : i < 9 ? QColor(166, 202, 240)
                                            : WindowColour(KeyNameBox(window, i));
            QCOMPARE(BoxColour(KeyNameBox(window, i)), expected);
        }
        QCOMPARE(Named<QLabel>(window, "Label7")->text(), QStringLiteral("12"));
        // Focus alone would not prove that the current field was reset, so Enter is pressed as
        // well and must lead to box 1.
        QVERIFY(Named<EditBox>(window, "Edit33")->hasFocus());
        // Typing starts over at field 0.
        QCOMPARE(FocusAfterEnter(), DataBox(window, 1));
    }

    // The two buttons differ while the key is selected, but both rows must end with the same empty
    // record once another key is chosen.
    void aNeverStoredKeyReturnsToZeroWhenLeft_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<KeyRecord>("whileSelected");
        QTest::addColumn<QString>("edit98");
        QTest::newRow("left button makes it fresh")
            << Qt::LeftButton << FreshRecord() << QStringLiteral("05");
        QTest::newRow("right button keeps the start-up bytes")
            << Qt::RightButton << StartUpRecord() << QString();
    }
    void aNeverStoredKeyReturnsToZeroWhenLeft() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(KeyRecord, whileSelected);
        QFETCH(QString, edit98);
        TestWindow& window = Open();

        ClickKey(window, 9, button);
        QCOMPARE(Named<EditBox>(window, "Edit98")->text(), edit98);
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->itemIndex(),
                 button == Qt::LeftButton ? 1 : -1);
        // The right click also opened the key menu. It has to be closed, and seen to be closed,
        // before the next clicks are meant for the window.
        if (button == Qt::RightButton) {
            QTest::keyClick(Named<QMenu>(window, "PopupMenu1"), Qt::Key_Escape);
            QTRY_VERIFY(!Named<QMenu>(window, "PopupMenu1")->isVisible());
        }
        const std::optional<KeyTable> whileOn9 = SavedTable(window, prompts);
        QVERIFY(whileOn9);
        QCOMPARE((*whileOn9)[9], whileSelected);

        // Selecting key 10 is what makes the window drop key 9. The second save shows both effects
        // at once: 9 is empty again and 10 is fresh.
        ClickKey(window, 10);
        const std::optional<KeyTable> afterwards = SavedTable(window, prompts);
        QVERIFY(afterwards);
        QCOMPARE((*afterwards)[9], KeyRecord{});
        QCOMPARE((*afterwards)[10], FreshRecord());
    }

    void keyMenuOffersClearDataAndRenameOnlyForAKeyInUse_data() {
        QTest::addColumn<bool>("inUse");
        QTest::newRow("unused key") << false;
        QTest::newRow("stored key") << true;
    }
    void keyMenuOffersClearDataAndRenameOnlyForAKeyInUse() {
        QFETCH(bool, inUse);
        TestWindow& window = Open();
        if (inUse) {
            // Storing marks the key as used; selecting it by itself would not, as the other row
            // shows.
            testing::StoreTypedKey(window, kKey3, {"01", "41"});
        }

        ClickKey(window, kKey3, Qt::RightButton);

        QVERIFY(Named<QMenu>(window, "PopupMenu1")->isVisible());
        QCOMPARE(Named<QAction>(window, "N4")->isEnabled(), inUse);
        QCOMPARE(Named<QAction>(window, "N12")->isEnabled(), inUse);
        QVERIFY(Named<QAction>(window, "N15")->isEnabled());
        QVERIFY(Named<QAction>(window, "N16")->isEnabled());
        // A right click selects the key as well as opening the menu, so the boxes already show
        // that key's data.
        QCOMPARE(ShownKey(window), kKey3);
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(),
                 inUse ? QStringLiteral("01") : QString());
    }

    // The boxes after 81 have no key handler and a click there sets no field, so typing gets
    // past them only with Enter in a box the keyboard focused.
    void enterMovesTypingToTheNextBox_data() {
        // A row clicks a box, presses Enter entersBefore times and then once more. From 81 with 18
        // presses the loop covers fields 82 to 99, and the last Enter reaches 100.
        QTest::addColumn<int>("clickedBox");
        QTest::addColumn<int>("entersBefore");
        QTest::addColumn<int>("nextField");
        QTest::newRow("from box 45 to the hidden box 46") << 45 << 0 << 46;
        QTest::newRow("from 63 to the hidden decimal box 64") << 63 << 0 << 64;
        QTest::newRow("from 83 to the Store button") << 81 << 2 << 84;
        QTest::newRow("past the last box it rests on Store") << 81 << 18 << 100;
    }
    void enterMovesTypingToTheNextBox() {
        QFETCH(int, clickedBox);
        QFETCH(int, entersBefore);
        QFETCH(int, nextField);
        TestWindow& window = Open();
        // Field 84 and any field past the last box keep the focus on Store.
        const auto focusFor = [&window](int field) -> QWidget* {
            if (field == 84 || field >= kDataCount) {
                return Named<PushButton>(window, "Button1");
            }
            return DataBox(window, field);
        };
        ClickKey(window, kKey3);
        QTest::mouseClick(DataBox(window, clickedBox), Qt::LeftButton);
        // Every step on the way is checked too, so a jump over a field fails where it happens and
        // not at the end.
        for (int field = clickedBox + 1; field <= clickedBox + entersBefore; ++field) {
            EnterWithoutClicking(window);
            QCOMPARE(QApplication::focusWidget(), focusFor(field));
        }

        EnterWithoutClicking(window);

        QCOMPARE(QApplication::focusWidget(), focusFor(nextField));
        // Focus cannot tell field 84 from one past the last box, since both rest on Store. The
        // picker can: it writes into box 84 in the first case and nowhere in the second.
        QCOMPARE(PickedBox(window), nextField < kDataCount ? nextField : -1);
        QVERIFY(ClearAsksFirst(window, prompts));
    }

    // In key-name mode the boxes keep the case of letters.
    void keyNameModeFillsOneBoxPerKeyPress() {
        TestWindow& window = Open();
        Named<QAction>(window, "ASCII1")->trigger();
        QVERIFY(Named<QAction>(window, "ASCII1")->isChecked());
        ClickKey(window, kKey3);
        QTest::mouseClick(DataBox(window, 1), Qt::LeftButton);

        const struct {
            Qt::Key key;
            const char* text;
        } presses[] = {
            {Qt::Key_A, "a"},
            {Qt::Key_F1, "F1"},
            {Qt::Key_1, "1"},
            {Qt::Key_Shift, "Shift"},
        };
        int box = 1;
        // Keys go to whatever has the focus, so a box that failed to pass it on would be
        // overwritten and the next comparison would fail. Shift alone counts as a key press here.
        for (const auto& press : presses) {
            QTest::keyClick(QApplication::focusWidget(), press.key);
            QCOMPARE(DataBox(window, box)->text(), QString::fromLatin1(press.text));
            ++box;
            QCOMPARE(QApplication::focusWidget(), DataBox(window, box));
        }

        // Tab moves the focus as everywhere else and names nothing: the next key pressed in a
        // box names the same field's successor.
        QTest::keyClick(DataBox(window, box), Qt::Key_Tab);
        // Four presses starting at box 1 leave box at 5. Tab must leave that box empty, and after
        // the focus returns to it, B must move on to box 6.
        QCOMPARE(DataBox(window, box)->text(), QString());
        DataBox(window, box)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(DataBox(window, box), Qt::Key_B);
        QCOMPARE(QApplication::focusWidget(), DataBox(window, box + 1));
    }

    // Unlike radio buttons, the ticked box can be clicked again to clear it, which leaves none
    // ticked.
    void optionBoxesTickAtMostOne() {
        TestWindow& window = Open();
        const auto click = [](QCheckBox* box) {
            // Qt takes clicks on a check box only over its mark and label, so the click aims at
            // the mark near the left edge and not at the centre of a wide widget.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        };
        click(Named<CheckBox>(window, "CheckBox1"));
        QVERIFY(Named<CheckBox>(window, "CheckBox1")->isChecked());
        click(Named<CheckBox>(window, "CheckBox4"));
        QVERIFY(Named<CheckBox>(window, "CheckBox4")->isChecked());
        QVERIFY(!Named<CheckBox>(window, "CheckBox1")->isChecked());
        click(Named<CheckBox>(window, "CheckBox4"));
        for (QCheckBox* box :
             {Named<CheckBox>(window, "CheckBox1"), Named<CheckBox>(window, "CheckBox2"),
              Named<CheckBox>(window, "CheckBox3"), Named<CheckBox>(window, "CheckBox4"),
              Named<CheckBox>(window, "CheckBox5")}) {
            QVERIFY(!box->isChecked());
        }
    }

    void aCountAboveItsLimitIsReportedAndNothingStored() {
        TestWindow& window = Open();
        ClickKey(window, kKey3);
        const std::optional<KeyTable> before = SavedTable(window, prompts);
        QVERIFY(before);
        // Boxes hold hexadecimal, so this is a count of 46.
        TypeEntries({"2E"});

        QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);

        QCOMPARE(prompts.messages().size(), 1);
        const Prompts::Message& shown = prompts.messages().first();
        QCOMPARE(shown.text, QString::fromUtf8("總位元組數錯誤，請輸入正確的數值"));
        QCOMPARE(shown.caption, QString::fromUtf8("錯誤"));
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        // The refused store must not count as a change. The typed count stays in its box to be
        // corrected, and the key gets no name.
        QVERIFY(!HasUnsavedChanges(window, prompts));
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QStringLiteral("2E"));
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QString());
        // before is known to hold a table, so a second save that fails compares unequal and is
        // caught as well.
        QVERIFY(SavedTable(window, prompts) == before);
    }

    // Follows one key all the way: select, type, choose a list entry, store, then compare the
    // screen and the saved bytes.
    void selectTypeAndStoreAKey() {
        TestWindow& window = Open();
        ClickKey(window, kKey3);
        TypeEntries({"03", "41", "4a"});
        QTest::mouseClick(Named<ComboBox>(window, "ComboBox2"), Qt::LeftButton);
        // The list opens in a window of its own, so the keys go to its view, and the test waits
        // for it to appear and later to disappear. Two steps down must end on index 2, so the list
        // has to open on its first entry.
        QTRY_VERIFY(Named<ComboBox>(window, "ComboBox2")->view()->isVisible());
        QTest::keyClick(Named<ComboBox>(window, "ComboBox2")->view(), Qt::Key_Down);
        QTest::keyClick(Named<ComboBox>(window, "ComboBox2")->view(), Qt::Key_Down);
        QTest::keyClick(Named<ComboBox>(window, "ComboBox2")->view(), Qt::Key_Return);
        QTRY_VERIFY(!Named<ComboBox>(window, "ComboBox2")->view()->isVisible());
        QCOMPARE(Named<ComboBox>(window, "ComboBox2")->itemIndex(), 2);

        QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);

        QVERIFY(prompts.messages().isEmpty());
        const QStringList shown{
            Named<EditBox>(window, "Edit33")->text(), Named<EditBox>(window, "Edit34")->text(),
            Named<EditBox>(window, "Edit35")->text(), Named<EditBox>(window, "Edit36")->text(),
            Named<EditBox>(window, "Edit37")->text()};
        // The count is 03 but two bytes were typed, so the store fills box 3 with FF and leaves
        // box 4 empty. The small "4a" comes back in capitals.
        QCOMPARE(shown, (QStringList{"03", "41", "4A", "FF", ""}));
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QStringLiteral("OK"));
        QCOMPARE(Named<ComboBox>(window, "ComboBox2")->currentText(), QString::fromUtf8("一 OFF"));
        QVERIFY(HasUnsavedChanges(window, prompts));

        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        const KeyRecord& record = (*saved)[kKey3];
        QCOMPARE(record[offset::kInUse], 1);
        QCOMPARE(record[offset::kKeyIndex], kKey3);
        QCOMPARE(record[offset::kLineSettings], 0x58);  // 9600, None, 8 bits, 1 bit
        // The same number as the list index chosen above.
        QCOMPARE(record[offset::kRelayAction], 2);
        QCOMPARE(record[offset::kSendMode], 1);
        QCOMPARE(record[offset::kData + 0], 0x03);
        QCOMPARE(record[offset::kData + 1], 0x41);
        QCOMPARE(record[offset::kData + 2], 0x4A);
        QCOMPARE(record[offset::kData + 3], 0xFF);
        QCOMPARE(ReadName(record), std::string("OK"));
    }
};

// Supplies main with an application object. The .moc file has to be included after it because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(KeyEditorWindowTest)
#include "key_editor_window_test.moc"
