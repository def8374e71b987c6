/*
 * Checks the ShowKey and ReadKeyFields overloads that work on real widgets, using a test window
 * whose controls are looked up by object name. A record is filled byte by byte in EditorState,
 * ShowKey pushes it into the widgets, and the assertions read the controls back. Widget text is
 * Unicode while record names are Big5 bytes, so the conversion is covered here too.
 */
#include <QTest>

#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"

using namespace zr5;
using testing::Named;
using testing::TestWindow;

class KeyFieldsBindingTest : public QObject {
    Q_OBJECT

private slots:
    void showKeyFillsTheWidgetsFromTheCurrentRecord() {
        ScriptedPrompts prompts;
        const auto owner = testing::MakeTestWindow(prompts);
        TestWindow& window = *owner;
        EditorState state;
        ResetAtStartUp(state.Table);
        KeyRecord& record = state.Table[2];
        record[offset::kInUse] = 1;
        WriteName(record, "\xB0\x54");  // a Big5 name
        // The upper nibble 8 picks 38400 and the lower nibble F gives 2,7,1, which is the text
        // expected in Edit167.
        record[offset::kLineSettings] = 0x8F;
        record[offset::kRelayAction] = 3;
        // Code 26 is not a list position: the item with this code is number 22, so ComboBox3 is
        // checked by its text.
        record[offset::kSendMode] = 26;
        record[offset::kOption] = 4;
        record[offset::kReadValue] = 37;
        record[offset::kData + 0] = 0x03;
        record[offset::kData + 1] = 0x41;
        record[offset::kRelayValue1Copy] = 7;
        state.CurrentKey = 2;
        const KeyFieldsWidgets widgets = testing::KeyFieldsWidgetsOf(window);

        ShowKey(state, widgets);

        QCOMPARE(Named<EditBox>(window, "Edit3")->text(), QString::fromUtf8("訊"));
        QCOMPARE(Named<EditBox>(window, "Edit33")->text(), QStringLiteral("03"));
        QCOMPARE(Named<EditBox>(window, "Edit34")->text(), QStringLiteral("41"));
        // The count of 3 covers the boxes after it, so the empty byte in the second one shows as
        // FF, while Edit37 lies past the count and stays blank.
        QCOMPARE(Named<EditBox>(window, "Edit35")->text(), QStringLiteral("FF"));
        QCOMPARE(Named<EditBox>(window, "Edit37")->text(), QString());
        QCOMPARE(Named<EditBox>(window, "Edit167")->text(), QStringLiteral("38400,2,7,1"));
        QCOMPARE(Named<ComboBox>(window, "ComboBox2")->itemIndex(), 3);
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->currentText(),
                 QString::fromUtf8("125ms連續碼"));
        QCOMPARE(Named<ComboBox>(window, "ComboBox4")->currentText(), QStringLiteral("37"));
        QVERIFY(Named<CheckBox>(window, "CheckBox4")->isChecked());
        QVERIFY(!Named<CheckBox>(window, "CheckBox1")->isChecked());
        QCOMPARE(Named<QLabel>(window, "Label7")->text(), QStringLiteral("3"));
        QCOMPARE(Named<EditBox>(window, "Edit183")->text(), QStringLiteral("7"));

        // What is shown reads back as the same fields.
        const KeyFields fields = ReadKeyFields(widgets);
        // The fields read back serve as the previous state, so showing the same record over them
        // must change nothing.
        QCOMPARE(fields, ShowKey(state.Table, 2, 0, fields));
    }

    void noSelectionClearsTypedTextOnlyInTheListsShowingSets() {
        ScriptedPrompts prompts;
        const auto owner = testing::MakeTestWindow(prompts);
        TestWindow& window = *owner;
        // Typing text selects no item, so the index is already -1 before ShowKey runs.
        Named<ComboBox>(window, "ComboBox8")->setEditText(QStringLiteral("12345"));
        EditorState state;
        ResetAtStartUp(state.Table);
        state.CurrentKey = 0;
        state.Table[0][offset::kSendMode] = 23;  // no send-mode item has this code
        ShowKey(state, testing::KeyFieldsWidgetsOf(window));
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->itemIndex(), -1);
        QCOMPARE(Named<ComboBox>(window, "ComboBox3")->currentText(), QString());
        QCOMPARE(Named<ComboBox>(window, "ComboBox8")->currentText(), QStringLiteral("12345"));
        QCOMPARE(Named<ComboBox>(window, "ComboBox8")->itemIndex(), -1);
    }
};

QTEST_MAIN(KeyFieldsBindingTest)
#include "key_fields_binding_test.moc"
