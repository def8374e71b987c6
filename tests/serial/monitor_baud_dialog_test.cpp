/*
 * Operates a TForm6 by keyboard and mouse and checks the serial settings it yields. Save accepts
 * the form only when a baud rate is selected; on a new form, BaudText is still empty after a
 * refused save or a cancel. Selections stay in the form while it is hidden, so each test builds
 * its own form. Only the prompts are shared, and init() empties them before each test.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "platform/qt_scripted_prompts.h"
#include "serial/monitor_baud_dialog.h"

// Lets the data table and QFETCH carry SerialSettings in a QVariant. It has to stand outside any
// namespace and before the first such use.
Q_DECLARE_METATYPE(zr5::SerialSettings)

using namespace zr5;

class MonitorBaudDialogTest : public QObject {
    Q_OBJECT

private:
    ScriptedPrompts prompts;

    static void Save(TForm6& form) {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    }

private slots:
    void init() { prompts.clear(); }

    void startsAt19200NoParityEightBitsOneStopBit() {
        TForm6 form(prompts);
        QCOMPARE(form.windowTitle(), QStringLiteral("Buad setting"));
        form.show();
        Save(form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.BaudText(), QStringLiteral("19200"));
        QCOMPARE(form.Settings(), (SerialSettings{19200, 8, Parity::None, StopBits::One}));
    }

    // The keys act on the starting selection of 19200, no parity, 8 bits and 1 bit. In the first
    // row Down moves the baud rate to 38400, both Home keys stay on the first entry, and Up moves
    // from 1 bit to 2 bits.
    void mapsTheChosenBoxesToTheOpenSettings_data() {
        QTest::addColumn<Qt::Key>("baudKey");
        QTest::addColumn<Qt::Key>("parityKey");
        QTest::addColumn<Qt::Key>("dataKey");
        QTest::addColumn<Qt::Key>("stopKey");
        QTest::addColumn<QString>("baudText");
        QTest::addColumn<SerialSettings>("expected");
        QTest::newRow("2 bits") << Qt::Key_Down << Qt::Key_Home << Qt::Key_Home << Qt::Key_Up
                                << "38400" << SerialSettings{38400, 8, Parity::None, StopBits::Two};
        QTest::newRow("1 bit") << Qt::Key_Up << Qt::Key_Down << Qt::Key_End << Qt::Key_End
                               << "14400" << SerialSettings{14400, 7, Parity::Odd, StopBits::One};
        QTest::newRow("even") << Qt::Key_Home << Qt::Key_End << Qt::Key_Home << Qt::Key_Up << "1200"
                              << SerialSettings{1200, 8, Parity::Even, StopBits::Two};
    }

    void mapsTheChosenBoxesToTheOpenSettings() {
        QFETCH(Qt::Key, baudKey);
        QFETCH(Qt::Key, parityKey);
        QFETCH(Qt::Key, dataKey);
        QFETCH(Qt::Key, stopKey);
        QFETCH(QString, baudText);
        QFETCH(SerialSettings, expected);
        TForm6 form(prompts);
        form.show();
        // Each key goes straight to its box, so the order of these four lines does not follow the
        // focus. ComboBox2 is the baud rate and ComboBox1 the parity.
        QTest::keyClick(form.ComboBox2, baudKey);
        QTest::keyClick(form.ComboBox1, parityKey);
        QTest::keyClick(form.ComboBox3, dataKey);
        QTest::keyClick(form.ComboBox4, stopKey);
        Save(form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.BaudText(), baudText);
        QCOMPARE(form.Settings(), expected);
        QVERIFY(prompts.messages().isEmpty());
    }

    void saveWithoutABaudRateShowsAnErrorAndStaysOpen() {
        TForm6 form(prompts);
        form.show();
        // Clears the selection directly, a state that the navigation keys used in the other tests
        // do not produce.
        form.ComboBox2->setCurrentIndex(-1);
        Save(form);
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(prompts.messages().first().text, QString::fromUtf8("請選擇鮑率"));
        QCOMPARE(prompts.messages().first().caption, QStringLiteral("Error"));
        QVERIFY(form.isVisible());
        QVERIFY(form.BaudText().isEmpty());
    }

    void cancelKeepsTheSelectionsForTheNextShowing() {
        TForm6 form(prompts);
        form.show();
        // Moves off the starting 1 bit, so that finding 2 bits at the second showing proves the
        // selection was kept and not reset.
        QTest::keyClick(form.ComboBox4, Qt::Key_Home);  // 2 bits
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QVERIFY(form.BaudText().isEmpty());
        form.show();
        QCOMPARE(form.ComboBox4->currentText(), QStringLiteral("2 bits"));
    }
};

QTEST_MAIN(MonitorBaudDialogTest)
#include "monitor_baud_dialog_test.moc"
