// The key editor driven the way a technician works: over values that are already there,
// from the keyboard alone, and through the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <optional>

#include "editor/editor_window_fixture.h"
#include "platform/qt_scripted_prompts.h"

using namespace zr5;
using testing::ClickKey;
using testing::DataBox;
using testing::EnterWithoutClicking;
using testing::FocusAfterEnter;
using testing::Named;
using testing::SavedTable;
using testing::ShownKey;
using testing::TestWindow;
using testing::TypeEntries;

namespace {

// Keys count from 0 in the code and from 1 on the panel, so key 3 is index 2 and key 5 is index 4.
constexpr int kKey3 = 2;
constexpr int kKey5 = 4;

// A point inside key 3 on the 5170 picture: its area starts at client point 498, 167.
constexpr QPoint kKey3OnPicture{498 - 464 + 4, 167 + 4};

// Data bytes `first` to `first` + `count` - 1 of a record.
QByteArray DataBytes(const KeyRecord& record, int first, int count) {
    QByteArray bytes;
    for (int j = first; j < first + count; ++j) {
        // QByteArray holds char, so a record byte above 7F, such as FF, may turn negative here.
        // Expected values written as string literals go through the same type and still compare
        // equal.
        bytes.append(static_cast<char>(record[offset::kData + j]));
    }
    return bytes;
}

// A drag that enters the box and is dropped at its right end.
void DropText(QWidget* box, const QString& text) {
    // The events carry a pointer to this local object. That works because sendEvent returns after
    // the box has handled the event, so both are finished before the data goes out of scope.
    QMimeData data;
    data.setText(text);
    const QPoint at(box->width() - 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

}  // namespace

class EditingByHandTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    // Declared after prompts, so it is destroyed first. The window was built with a reference to
    // prompts and must not outlive it.
    std::unique_ptr<TestWindow> owner;

    // Key 3 stored as "03 41 42", and key 5 selected after it.
    TestWindow& OpenWithStoredKey3() {
        owner = testing::MakeEditorWindow(prompts);
        // The first entry lands in data box 0 and the others in boxes 1 and 2, because Enter moves
        // the focus on after each one.
        testing::StoreTypedKey(*owner, kKey3, {"03", "41", "42"});
        // Moving to key 5 takes key 3's values out of the boxes. A test that goes back to key 3
        // then sees them loaded from the record, not left over from typing.
        ClickKey(*owner, kKey5);
        return *owner;
    }

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. The
    // window goes before the recorded messages and answers are cleared, so nothing carries over to
    // the next row.
    void cleanup() {
        owner.reset();
        prompts.clear();
    }

    void typingOverAStoredKeyReplacesItsValues_data() {
        QTest::addColumn<bool>("byPicture");
        QTest::newRow("key chosen by its name box") << false;
        // The focus is already in data box 0, so it does not arrive anew.
        QTest::newRow("key chosen on the panel picture") << true;
    }
    void typingOverAStoredKeyReplacesItsValues() {
        QFETCH(bool, byPicture);
        TestWindow& window = OpenWithStoredKey3();
        if (byPicture) {
            QTest::mouseClick(Named<PictureBox>(window, "Image2"), Qt::LeftButton, {},
                              kKey3OnPicture);
        } else {
            ClickKey(window, kKey3);
        }
        QCOMPARE(ShownKey(window), kKey3);
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QStringLiteral("03"));

        TypeEntries({"02", "51"});
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QStringLiteral("02"));
        QCOMPARE(Named<EditBox>(window, "Edit34")->text(), QStringLiteral("51"));
        QCOMPARE(Named<EditBox>(window, "Edit35")->text(), QStringLiteral("42"));
        QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);

        QVERIFY(prompts.messages().isEmpty());
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE(DataBytes((*saved)[kKey3], 0, 3), QByteArray("\x02\x51\x42", 3));
    }

    // Only a mouse click places the cursor; the value is edited, not replaced.
    void aClickPlacesTheCursorWhereTheUserClicked() {
        TestWindow& window = OpenWithStoredKey3();
        ClickKey(window, kKey3);

        QTest::mouseClick(Named<EditBox>(window, "Edit34"), Qt::LeftButton, {},
                          QPoint(2, Named<EditBox>(window, "Edit34")->height() / 2));
        QVERIFY(!Named<EditBox>(window, "Edit34")->hasSelectedText());
        QCOMPARE(Named<EditBox>(window, "Edit34")->cursorPosition(), 0);
        QTest::keyClicks(Named<EditBox>(window, "Edit34"), QStringLiteral("5"));

        QCOMPARE(Named<EditBox>(window, "Edit34")->text(), QStringLiteral("541"));
        // The click made box 1 the current field.
        QCOMPARE(FocusAfterEnter(), DataBox(window, 2));
    }

    void textPastedOrDroppedIntoAHexBoxBecomesUpperCase() {
        TestWindow& window = OpenWithStoredKey3();
        ClickKey(window, kKey3);
        QGuiApplication::clipboard()->setText(QStringLiteral("0d"));
        QTest::keySequence(Named<EditBox>(window, "Edit33"), QKeySequence::Paste);
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QStringLiteral("0D"));

        QTest::mouseClick(Named<EditBox>(window, "Edit35"), Qt::LeftButton);
        Named<EditBox>(window, "Edit35")->clear();
        DropText(Named<EditBox>(window, "Edit35"), QStringLiteral("4a"));
        QCOMPARE(Named<EditBox>(window, "Edit35")->text(), QStringLiteral("4A"));

        QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE(DataBytes((*saved)[kKey3], 0, 3), QByteArray("\x0D\x41\x4A", 3));
    }

    // Letters the program put in, and those already in the box, keep their case; only what
    // the user enters is converted.
    void onlyEnteredLettersChangeCase() {
        TestWindow& window = OpenWithStoredKey3();
        // This is the program's way of filling a box, and it must not convert. "ab" staying in
        // lower case proves that conversion hangs on user input and not on every text change.
        Named<EditBox>(window, "Edit40")->setBig5Text("ab");
        QCOMPARE(Named<EditBox>(window, "Edit40")->text(), QStringLiteral("ab"));

        Named<EditBox>(window, "Edit40")->setFocus();
        // Puts the cursor after "ab" and drops any selection the focus may have made. With the
        // text still selected, the typed letter would replace it.
        Named<EditBox>(window, "Edit40")->end(false);
        QTest::keyClicks(Named<EditBox>(window, "Edit40"), QStringLiteral("c"));
        QCOMPARE(Named<EditBox>(window, "Edit40")->text(), QStringLiteral("abC"));

        // Switching the mode must not touch what is already there. The C converted earlier stays,
        // and the pasted d keeps its case, which gives "abCd".
        Named<EditBox>(window, "Edit40")->setCharCase(EditBox::CharCase::Normal);
        QGuiApplication::clipboard()->setText(QStringLiteral("d"));
        QTest::keySequence(Named<EditBox>(window, "Edit40"), QKeySequence::Paste);
        QCOMPARE(Named<EditBox>(window, "Edit40")->text(), QStringLiteral("abCd"));
    }

    void enterAloneStoresAKey() {
        owner = testing::MakeEditorWindow(prompts);
        TestWindow& window = *owner;
        ClickKey(window, kKey3);
        TypeEntries({"01", "41"});
        // The chain reaches Store after the last data position it counts, 83. Past 81 the
        // boxes have no key handler, so Enter goes on in a box the keyboard focused.
        QTest::mouseClick(DataBox(window, 81), Qt::LeftButton);
        EnterWithoutClicking(window);
        EnterWithoutClicking(window);
        QVERIFY(DataBox(window, 83)->hasFocus());
        EnterWithoutClicking(window);
        QVERIFY(Named<PushButton>(window, "Button1")->hasFocus());

        QTest::keyClick(Named<PushButton>(window, "Button1"), Qt::Key_Return);

        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE((*saved)[kKey3][offset::kInUse], 1);
        QCOMPARE(DataBytes((*saved)[kKey3], 0, 2), QByteArray("\x01\x41", 2));
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QStringLiteral("OK"));
    }

    void enterOnTheFocusedClearButtonClearsTheKey() {
        TestWindow& window = OpenWithStoredKey3();
        ClickKey(window, kKey3);
        Named<PushButton>(window, "Button2")->setFocus();
        prompts.queueAnswer(Prompts::Answer::Yes);  // the typing earlier asks first

        QTest::keyClick(Named<PushButton>(window, "Button2"), Qt::Key_Enter);

        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QString());
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE((*saved)[kKey3][offset::kInUse], 0);
    }

    void optionBoxesAnswerOnlyTheMouse_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("rxUp");
        QTest::addColumn<bool>("plus");
        // The Space row has no mouse button, so its button column is a filler that the test does
        // not read.
        QTest::newRow("Space ticks RX / UP and leaves 加") << false << Qt::NoButton << true << true;
        QTest::newRow("left release ticks RX / UP, unticks 加")
            << true << Qt::LeftButton << true << false;
        QTest::newRow("right release unticks 加 and toggles nothing")
            << true << Qt::RightButton << false << false;
    }
    // Unticking the other boxes is tied to the mouse release, not to the change of state. Space
    // toggles CheckBox1 by itself and leaves CheckBox4 ticked, so both end up on. A right release
    // unticks CheckBox4 without toggling CheckBox1, so both end up off.
    void optionBoxesAnswerOnlyTheMouse() {
        QFETCH(bool, byMouse);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, rxUp);
        QFETCH(bool, plus);
        owner = testing::MakeEditorWindow(prompts);
        TestWindow& window = *owner;
        // Ticked beforehand so that each row can show whether the action unticks it.
        Named<CheckBox>(window, "CheckBox4")->setChecked(true);
        // A check box reacts to clicks on its mark and its text, not on the empty space beside
        // them. Eight pixels from the left hits the mark whatever the width of the widget.
        const QPoint onTheBox(8, Named<CheckBox>(window, "CheckBox1")->height() / 2);

        if (byMouse) {
            QTest::mouseClick(Named<CheckBox>(window, "CheckBox1"), button, {}, onTheBox);
        } else {
            Named<CheckBox>(window, "CheckBox1")->setFocus();
            QTest::keyClick(Named<CheckBox>(window, "CheckBox1"), Qt::Key_Space);
        }

        QCOMPARE(Named<CheckBox>(window, "CheckBox1")->isChecked(), rxUp);
        QCOMPARE(Named<CheckBox>(window, "CheckBox4")->isChecked(), plus);
    }

    // Ctrl with a letter types a control character, which names no byte: the box stays
    // empty, as for any key that types nothing, and typing moves on.
    void controlCharactersDoNotEnterAKeyNameBox() {
        owner = testing::MakeEditorWindow(prompts);
        TestWindow& window = *owner;
        Named<QAction>(window, "ASCII1")->trigger();
        QVERIFY(Named<QAction>(window, "ASCII1")->isChecked());
        ClickKey(window, kKey3);
        QTest::mouseClick(DataBox(window, 1), Qt::LeftButton);

        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control);
        // As the window system delivers it: the letter's key with the control character.
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QApplication::sendEvent(QApplication::focusWidget(), &ctrlA);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);

        QCOMPARE(DataBox(window, 1)->text(), QStringLiteral("Crtl"));
        QCOMPARE(DataBox(window, 2)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), DataBox(window, 3));
        QTest::mouseClick(Named<PushButton>(window, "Button1"), Qt::LeftButton);
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE(DataBytes((*saved)[kKey3], 1, 2), QByteArray("\x11\xFF", 2));
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditingByHandTest)
#include "editing_by_hand_test.moc"
