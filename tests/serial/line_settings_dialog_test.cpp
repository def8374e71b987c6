/*
 * Drives a TForm2 by mouse and keyboard and checks the settings byte it hands back.
 * ShowLineSettings spreads a byte over the four boxes, a click on Button1 packs the boxes into a
 * byte again, and LineSettings returns the byte last saved. The high four bits hold the baud index
 * and the low two the parity code, so 0x72 is index 7 (19200) and code 2 (odd). Messages land in
 * one ScriptedPrompts shared by the tests, which init() empties before each of them.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/qt_scripted_prompts.h"
#include "serial/line_settings_dialog.h"

using namespace zr5;

class LineSettingsDialogTest : public QObject {
    Q_OBJECT

private:
    ScriptedPrompts prompts;

    // Finds a box by its object name, so renaming a control in the form breaks these tests. An
    // unknown name gives null, which Shown would dereference.
    static QComboBox* Box(TForm2& form, const char* name) {
        return form.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    static void Click(TForm2& form, const char* button) {
        QTest::mouseClick(form.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    // The order is baud rate, parity, data bits, stop bits, which is why ComboBox2 comes before
    // ComboBox1.
    static QStringList Shown(TForm2& form) {
        return {Box(form, "ComboBox2")->currentText(), Box(form, "ComboBox1")->currentText(),
                Box(form, "ComboBox3")->currentText(), Box(form, "ComboBox4")->currentText()};
    }

private slots:
    void init() { prompts.clear(); }

    void hasTheControlsOfTheDesign() {
        TForm2 form(prompts);
        QCOMPARE(form.windowTitle(), QStringLiteral("Buad setting"));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("Button1")), form.Button1);
        QCOMPARE(form.Button1->text(), QStringLiteral("Save"));
        QCOMPARE(form.Button2->text(), QStringLiteral("Cancel"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Buad rate"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Check"));
        QCOMPARE(form.Label3->text(), QStringLiteral("Data"));
        QCOMPARE(form.Label4->text(), QStringLiteral("Stop bit"));
        QCOMPARE(Box(form, "ComboBox2"), form.ComboBox2);
        QCOMPARE(form.ComboBox2->count(), 9);
        QCOMPARE(form.ComboBox2->itemText(0), QStringLiteral("1200"));
        QCOMPARE(form.ComboBox2->itemText(8), QStringLiteral("38400"));
        QCOMPARE(form.ComboBox1->itemText(2), QString::fromUtf8("偶數(Even)"));
        QCOMPARE(form.ComboBox3->itemText(1), QStringLiteral("7 bits"));
        QCOMPARE(form.ComboBox4->itemText(1), QStringLiteral("1 bit"));
        // Creation selects only the baud rate.
        QCOMPARE(Shown(form), (QStringList{"19200", "", "", ""}));
    }

    void showsTheKeysByteAndSavesItBackUnchanged() {
        TForm2 form(prompts);
        form.ShowLineSettings(0x72);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(Shown(form),
                 (QStringList{"19200", QString::fromUtf8("奇數(Odd)"), "8 bits", "2 bits"}));
        // Focus comes with window activation, which may follow exposure, so this polls instead of
        // looking once.
        QTRY_VERIFY(form.ComboBox2->hasFocus());
        Click(form, "Button1");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.LineSettings(), std::uint8_t{0x72});
        QVERIFY(prompts.messages().isEmpty());
    }

    void savesWhatTheUserChose() {
        TForm2 form(prompts);
        form.ShowLineSettings(0x72);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The keys start from what 0x72 selected: End goes to the last baud rate, and each Down
        // moves one entry on. The result is index 8 in the high bits, parity code 3 for even, and
        // bits 2 and 3 both set for 7 bits and 1 bit, together 0x8F.
        QTest::keyClick(form.ComboBox2, Qt::Key_End);   // 38400
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);  // even
        QTest::keyClick(form.ComboBox3, Qt::Key_Down);  // 7 bits
        QTest::keyClick(form.ComboBox4, Qt::Key_Down);  // 1 bit
        Click(form, "Button1");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.LineSettings(), std::uint8_t{0x8F});
    }

    // The low two bits of 0x0D are code 1, which selects no parity entry, so Even remains from
    // 0x53. Bits 2 and 3 are both set, which gives 7 bits and 1 bit.
    void parityCodeOneLeavesTheParityBoxAsItWas() {
        TForm2 form(prompts);
        form.ShowLineSettings(0x53);  // 9600, even
        form.ShowLineSettings(0x0D);  // 1200, code 1, 8 bits, 1 bit
        QCOMPARE(Shown(form),
                 (QStringList{"1200", QString::fromUtf8("偶數(Even)"), "7 bits", "1 bit"}));
    }

    void saveWithoutABaudRateAsksForOneAndStaysOpen() {
        TForm2 form(prompts);
        form.ShowLineSettings(0x72);
        form.show();
        // This first save stores 0x72, so the last check can tell that the refused save did not
        // replace it.
        Click(form, "Button1");
        // The high bits give index 15, but the list ends at 8, so the box is left without a
        // selection.
        form.ShowLineSettings(0xF0);  // an index past the baud list
        form.show();
        QCOMPARE(form.ComboBox2->currentIndex(), -1);
        Click(form, "Button1");
        QCOMPARE(prompts.messages().size(), 1);
        const Prompts::Message& message = prompts.messages().first();
        QCOMPARE(message.text, QString::fromUtf8("請選擇鮑率"));
        QCOMPARE(message.caption, QStringLiteral("Error"));
        QCOMPARE(message.buttons, Prompts::Buttons::Ok);
        QVERIFY(form.isVisible());
        QCOMPARE(form.LineSettings(), std::uint8_t{0x72});
    }

    void cancelKeepsTheLastSavedByte() {
        TForm2 form(prompts);
        form.ShowLineSettings(0x72);
        form.show();
        Click(form, "Button1");
        // 0x00 differs from the saved byte, so the final 0x72 shows that neither filling the boxes
        // nor cancelling changes what LineSettings returns.
        form.ShowLineSettings(0x00);
        form.show();
        Click(form, "Button2");
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.LineSettings(), std::uint8_t{0x72});
        QVERIFY(prompts.messages().isEmpty());
    }
};

QTEST_MAIN(LineSettingsDialogTest)
#include "line_settings_dialog_test.moc"
