/*
 * Drives the Clear button and the key menu's clear, rename, copy and paste commands with simulated
 * mouse and key events, then checks the result both in the window's fields and in the key table
 * that a save writes. Each test keeps its window in `owner` and queues any answers in `prompts`;
 * cleanup empties both. Because a save drops the unsaved-changes mark, tests ask about the mark
 * before they read the saved table, and save first when a command's own effect on the mark is in
 * question.
 */
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "editor/editor_window_fixture.h"
#include "platform/qt_scripted_prompts.h"

using namespace zr5;
using testing::BoxColour;
using testing::ChooseFromKeyMenu;
using testing::ClearAsksFirst;
using testing::ClickKey;
using testing::DataBox;
using testing::FocusAfterEnter;
using testing::HasUnsavedChanges;
using testing::Named;
using testing::SavedConfig;
using testing::SavedTable;
using testing::StoreTypedKey;
using testing::TestWindow;
using testing::WindowColour;

namespace {

// Keys count from 0 here, so key 3 is record 2. The same number selects the key's name box in
// ClickKey and its record in a saved table.
constexpr int kKey3 = 2;
constexpr int kKey5 = 4;
constexpr int kKey7 = 6;

const QString kQuestionCaption = QString::fromUtf8("訊息");

// A record carries its own key's index, so a pasted record equals its source except for that byte:
// key 3's record pasted into key 7 must hold 6 there. The record is taken by value, which leaves
// the source as it was for later comparisons.
KeyRecord WithKeyIndex(KeyRecord record, int key) {
    record[offset::kKeyIndex] = static_cast<std::uint8_t>(key);
    return record;
}

// The two answers to a question, as the column "answer".
void AddAnswerRows() {
    // The answer travels as an int, which Qt's meta-type system already knows, and each test casts
    // it back to Prompts::Answer.
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(Prompts::Answer::Yes);
    QTest::newRow("No") << int(Prompts::Answer::No);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows.
class KeyCommandsWindowTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    // Declared after `prompts`, which the window is built with, so that the window is destroyed
    // first.
    std::unique_ptr<TestWindow> owner;

    // A window with key 3 stored from typed bytes: TX count 2, data 41 42.
    TestWindow& OpenWithKey3() {
        owner = testing::MakeEditorWindow(prompts);
        StoreTypedKey(*owner, kKey3, {"02", "41", "42"});
        return *owner;
    }

    // The question must be the only message since the test began, so call this before any other
    // step that could prompt. A failed QCOMPARE by default returns from this helper only, and the
    // calling test runs on.
    void ExpectQuestion(const char* text) {
        QCOMPARE(prompts.messages().size(), 1);
        const Prompts::Message& asked = prompts.messages().first();
        QCOMPARE(asked.text, QString::fromUtf8(text));
        QCOMPARE(asked.caption, kQuestionCaption);
        QCOMPARE(asked.buttons, Prompts::Buttons::YesNo);
    }

private slots:
    // Runs after every test and every data row, so no window or recorded message carries over to
    // the next one.
    void cleanup() {
        owner.reset();
        prompts.clear();
    }

    void clearButton_data() {
        QTest::addColumn<bool>("keyPressed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        // -1 stands for no answer; it is never queued, because only the rows with a key press
        // queue one.
        QTest::newRow("no key press: cleared without a question") << false << -1 << true;
        QTest::newRow("key press, No: kept") << true << int(Prompts::Answer::No) << false;
        QTest::newRow("key press, Yes: cleared") << true << int(Prompts::Answer::Yes) << true;
    }
    void clearButton() {
        QFETCH(bool, keyPressed);
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        // A file with key 3 in it, stored with a timed send mode, opened in a window where
        // nothing has been typed yet.
        OpenWithKey3();
        QTemporaryDir dir;
        std::optional<ConfigFile> file =
            SavedConfig(*owner, prompts, dir.filePath(QStringLiteral("key3.zr5")));
        QVERIFY(file);
        // The image is one flat run of records, so key 3's send mode lies two whole records in,
        // plus the field's offset. Mode 0 shows as DBCLICK, which differs from the mode the box
        // shows after Clear.
        file->Image[kKey3 * kRecordSize + offset::kSendMode] = 0;
        KeyTable opened;
        opened.setImage(file->Image);
        // Taken from the edited image, so the record expected after No includes the changed send
        // mode.
        const KeyRecord before = opened[kKey3];
        owner = testing::MakeEditorWindow(prompts, *file);
        TestWindow& window = *owner;
        ClickKey(window, kKey3);
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->currentText(), QStringLiteral("DBCLICK"));
        if (keyPressed) {
            // End types nothing, so a key press goes on record while the box still holds "02", the
            // value the No row expects to find.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            prompts.queueAnswer(Prompts::Answer(answer));
        }

        QTest::mouseClick(Named<PushButton>(window, "Button2"), Qt::LeftButton);

        if (keyPressed) {
            ExpectQuestion("是否儲存變更?");
        } else {
            QVERIFY(prompts.messages().isEmpty());
        }
        KeyRecord expected = before;
        if (cleared) {
            expected = KeyRecord{};
            // Only the answered question leaves the send mode "一次碼" in the record.
            expected[offset::kSendMode] = keyPressed ? 1 : 0;
        }
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(),
                 cleared ? QString() : QStringLiteral("OK"));
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(),
                 cleared ? QString() : QStringLiteral("02"));
        // Holds in all three rows: even after No, when the record keeps send mode 0, the box no
        // longer shows DBCLICK.
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->currentText(), QString::fromUtf8("一次碼"));
        // A stored key cleared is lost unless saved.
        QCOMPARE(HasUnsavedChanges(window, prompts), cleared);
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE((*saved)[kKey3], expected);
        // Only a key press the question did not clear away makes the next Clear ask again.
        QCOMPARE(ClearAsksFirst(window, prompts), keyPressed && !cleared);
    }

    void clearButtonWithoutACurrentKeyDoesNothing() {
        owner = testing::MakeEditorWindow(prompts);
        // No key has been clicked in this window. Item 0 is set first so that a click that reset
        // the send mode box would show.
        Named<ComboBox>(*owner, "ComboBox3")->setItemIndex(0);
        QTest::mouseClick(Named<PushButton>(*owner, "Button2"), Qt::LeftButton);
        QCOMPARE(Named<ComboBox>(*owner, "ComboBox3")->itemIndex(), 0);
        QVERIFY(prompts.messages().isEmpty());
    }

    void clearData_data() { AddAnswerRows(); }
    void clearData() {
        QFETCH(int, answer);
        const bool yes = Prompts::Answer(answer) == Prompts::Answer::Yes;
        TestWindow& window = OpenWithKey3();
        // Saved, so only the command can leave changes unsaved.
        const std::optional<KeyTable> stored = SavedTable(window, prompts);
        QVERIFY(stored);
        ClickKey(window, kKey3, Qt::RightButton);
        // The scripted prompt answers from this queue, so the answer has to be there before the
        // command is chosen.
        prompts.queueAnswer(Prompts::Answer(answer));

        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N4")));

        ExpectQuestion("確定要清除按鍵資料?");
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), yes ? QString() : QStringLiteral("OK"));
        QCOMPARE(Named<EditBox>(window, "Edit34")->text(), yes ? QString() : QStringLiteral("41"));
        QCOMPARE(HasUnsavedChanges(window, prompts), yes);
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        // Yes leaves a bare KeyRecord{}, with no send mode written on top as after the Clear
        // button's answered question. No must leave every byte as saved before.
        QCOMPARE((*saved)[kKey3], yes ? KeyRecord{} : (*stored)[kKey3]);
    }

    void renameFinishesWithEnter() {
        TestWindow& window = OpenWithKey3();
        // Saved, so only the command can leave changes unsaved.
        QVERIFY(SavedTable(window, prompts));
        ClickKey(window, kKey3, Qt::RightButton);

        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N12")));

        QCOMPARE(BoxColour(Named<EditBox>(window, "Edit3")), QColor(0, 255, 255));
        QVERIFY(!Named<EditBox>(window, "Edit3")->isReadOnly());
        QVERIFY(Named<EditBox>(window, "Edit3")->hasFocus());
        // Starting the rename is enough to set the mark; no letter has been typed yet.
        QVERIFY(HasUnsavedChanges(window, prompts));

        // The box holds "OK" when the rename starts; what the user types replaces it.
        QTest::keyClicks(Named<EditBox>(window, "Edit3"), QStringLiteral("Door"));
        QTest::keyClick(Named<EditBox>(window, "Edit3"), Qt::Key_Return);

        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QStringLiteral("Door"));
        QVERIFY(Named<EditBox>(window, "Edit3")->isReadOnly());
        QCOMPARE(BoxColour(Named<EditBox>(window, "Edit3")),
                 WindowColour(Named<EditBox>(window, "Edit3")));
        QVERIFY(DataBox(window, 4)->hasFocus());
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE(ReadName((*saved)[kKey3]), std::string("Door"));
        // Typing goes on from field 4.
        QCOMPARE(FocusAfterEnter(), DataBox(window, 5));
    }

    // Only Enter commits a new name. Here "X" is typed and another key clicked, so both the box
    // and the saved record must still say "OK".
    void selectingAKeyDropsAnUnfinishedRename() {
        TestWindow& window = OpenWithKey3();
        ClickKey(window, kKey3, Qt::RightButton);
        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N12")));
        QTest::keyClicks(Named<EditBox>(window, "Edit3"), QStringLiteral("X"));

        ClickKey(window, kKey5);

        QVERIFY(Named<EditBox>(window, "Edit3")->isReadOnly());
        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QStringLiteral("OK"));
        // An abandoned rename leaves the box in this colour, whereas one finished with Enter gives
        // it the window's own.
        QCOMPARE(BoxColour(Named<EditBox>(window, "Edit3")), QColor(166, 202, 240));
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE(ReadName((*saved)[kKey3]), std::string("OK"));
    }

    void copyIntoAnUnusedKey() {
        TestWindow& window = OpenWithKey3();
        // Saved, so only the command can leave changes unsaved.
        QVERIFY(SavedTable(window, prompts));
        ClickKey(window, kKey3, Qt::RightButton);
        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N15")));
        QVERIFY(HasUnsavedChanges(window, prompts));
        // Saved again, so the paste alone decides the mark.
        QVERIFY(SavedTable(window, prompts));
        // The steps above may have prompted already, so the paste is judged by the count staying
        // the same, not by an empty list.
        const qsizetype shownBefore = prompts.messages().size();

        ClickKey(window, kKey7, Qt::RightButton);
        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N16")));

        QCOMPARE(prompts.messages().size(), shownBefore);
        QCOMPARE(Named<EditBox>(window, "Edit7")->text(), QStringLiteral("OK"));
        // The entries 02, 41, 42 fill Edit33 to Edit35, so "42" here shows that key 7's fields
        // were refreshed by the paste.
        QCOMPARE(Named<EditBox>(window, "Edit35")->text(), QStringLiteral("42"));
        // Closing now asks before the pasted key is lost.
        QVERIFY(HasUnsavedChanges(window, prompts));
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        QCOMPARE((*saved)[kKey7], WithKeyIndex((*saved)[kKey3], kKey7));
        QCOMPARE((*saved)[kKey7][offset::kKeyIndex], 6);
    }

    void pasteOverAStoredKeyAsksFirst_data() { AddAnswerRows(); }
    void pasteOverAStoredKeyAsksFirst() {
        QFETCH(int, answer);
        const bool yes = Prompts::Answer(answer) == Prompts::Answer::Yes;
        TestWindow& window = OpenWithKey3();
        // Key 5 starts with 01 and key 3 with 02, so the first data box alone tells which record
        // key 5 holds after the answer.
        StoreTypedKey(window, kKey5, {"01", "0D"});
        const std::optional<KeyTable> stored = SavedTable(window, prompts);
        QVERIFY(stored);
        ClickKey(window, kKey3, Qt::RightButton);
        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N15")));
        ClickKey(window, kKey5, Qt::RightButton);
        prompts.queueAnswer(Prompts::Answer(answer));

        QVERIFY(ChooseFromKeyMenu(window, Named<QAction>(window, "N16")));

        ExpectQuestion("目標按鍵已有資料存在，是否覆蓋?");
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(),
                 yes ? QStringLiteral("02") : QStringLiteral("01"));
        const std::optional<KeyTable> saved = SavedTable(window, prompts);
        QVERIFY(saved);
        // Both outcomes are compared with the table saved before the copy: Yes gives key 3's
        // record with index 4, No gives key 5's record unchanged.
        QCOMPARE((*saved)[kKey5], yes ? WithKeyIndex((*stored)[kKey3], kKey5) : (*stored)[kKey5]);
    }
};

// The class is declared in a .cpp file, so its moc output is included below; without it the
// meta-object through which Qt Test finds the slots would be undefined.
QTEST_MAIN(KeyCommandsWindowTest)
#include "key_commands_window_test.moc"
