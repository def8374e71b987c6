#include <QTest>

#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"

using namespace zr5;
using testing::TestWindow;

class KeyFieldsBindingTest : public QObject {
    Q_OBJECT

private slots:
    void showKeyFillsTheWidgetsFromTheCurrentRecord() {
        ScriptedPrompts prompts;
        const auto owner = testing::MakeTestWindow(prompts);
        TestWindow& window = *owner;
        KeyRecord& record = window.state.Table[2];
        record[offset::kInUse] = 1;
        WriteName(record, "\xB0\x54");  // a Big5 name
        record[offset::kLineSettings] = 0x8F;
        record[offset::kRelayAction] = 3;
        record[offset::kSendMode] = 26;
        record[offset::kOption] = 4;
        record[offset::kReadValue] = 37;
        record[offset::kData + 0] = 0x03;
        record[offset::kData + 1] = 0x41;
        record[offset::kRelayValue1Copy] = 7;
        window.state.CurrentKey = 2;

        ShowKey(window.state, window.ui);

        QCOMPARE(window.ui.Edit3->text(), QString::fromUtf8("訊"));
        QCOMPARE(window.ui.Edit33->text(), QStringLiteral("03"));
        QCOMPARE(window.ui.Edit34->text(), QStringLiteral("41"));
        QCOMPARE(window.ui.Edit35->text(), QStringLiteral("FF"));
        QCOMPARE(window.ui.Edit37->text(), QString());
        QCOMPARE(window.ui.Edit167->text(), QStringLiteral("38400,2,7,1"));
        QCOMPARE(window.ui.ComboBox2->itemIndex(), 3);
        QCOMPARE(window.ui.ComboBox3->currentText(), QString::fromUtf8("125ms連續碼"));
        QCOMPARE(window.ui.ComboBox4->currentText(), QStringLiteral("37"));
        QVERIFY(window.ui.CheckBox4->isChecked());
        QVERIFY(!window.ui.CheckBox1->isChecked());
        QCOMPARE(window.ui.Label7->text(), QStringLiteral("3"));
        QCOMPARE(window.ui.Edit183->text(), QStringLiteral("7"));

        // What is shown reads back as the same fields.
        const KeyFields fields = ReadKeyFields(window.ui);
        QCOMPARE(fields, ShowKey(window.state.Table, 2, 0, fields));
    }

    void noSelectionClearsTypedTextOnlyInTheListsShowingSets() {
        ScriptedPrompts prompts;
        const auto owner = testing::MakeTestWindow(prompts);
        TestWindow& window = *owner;
        window.ui.ComboBox8->setEditText(QStringLiteral("12345"));
        window.state.CurrentKey = 0;
        window.state.Table[0][offset::kSendMode] = 23;  // no send-mode item has this code
        ShowKey(window.state, window.ui);
        QCOMPARE(window.ui.ComboBox3->itemIndex(), -1);
        QCOMPARE(window.ui.ComboBox3->currentText(), QString());
        QCOMPARE(window.ui.ComboBox8->currentText(), QStringLiteral("12345"));
        QCOMPARE(window.ui.ComboBox8->itemIndex(), -1);
    }
};

QTEST_MAIN(KeyFieldsBindingTest)
#include "key_fields_binding_test.moc"
