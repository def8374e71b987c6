// The response monitor in the main window, over the real driver, with a pseudo-terminal's far
// side playing the panel that sends the commands. The follow-up window is timed on a tick
// count the test moves, so no answer depends on how fast this machine is.
#include <termios.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "files/config_file.h"
#include "pseudo_terminal.h"
#include "serial/monitor_baud_dialog.h"
#include "support/test_window.h"
#include "testing/response_monitor_window.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"
#include "widgets/push_button.h"

using namespace zr5;
using testing::MakeTestWindow;
using testing::TestWindow;

using Bytes = std::vector<std::uint8_t>;

Q_DECLARE_METATYPE(Bytes)

namespace {

constexpr int kPatienceMs = 20000;
constexpr std::chrono::milliseconds kPatience{kPatienceMs};

// A tick count that stands still until the test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start) : now_(start) {}
    void Sleep(int milliseconds) override { Advance(static_cast<std::uint32_t>(milliseconds)); }
    std::uint32_t GetTickCount() override { return now_; }
    void Advance(std::uint32_t milliseconds) { now_ += milliseconds; }

private:
    std::atomic<std::uint32_t> now_;
};

void SetData(KeyTable& table, int key, int first, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), table[key].begin() + offset::kData + first);
}

const Bytes kKey3Command{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
const Bytes kKey3Answer{0x02, 0x4F, 0x4B};
const Bytes kKey8FollowUp{0x50, 0x51, 0x52, 0x53};

Bytes Key8Command() {
    Bytes command{0x14};
    for (std::uint8_t j = 1; j < 20; ++j) {
        command.push_back(static_cast<std::uint8_t>(0x40 + j));
    }
    return command;
}

Bytes Sixteen() {
    Bytes bytes;
    for (std::uint8_t b = 0x10; b < 0x20; ++b) {
        bytes.push_back(b);
    }
    return bytes;
}

// The keys as start-up leaves them (every data byte empty), with commands in some.
void FillTable(KeyTable& table) {
    ResetAtStartUp(table);
    for (int key = 0; key < 3; ++key) {
        SetData(table, key, 0, {0x02, static_cast<std::uint8_t>(0x61 + key), 0x0D});
    }
    SetData(table, 3, 0, kKey3Command);
    SetData(table, 3, 48, {0x02, 0x4F, 0x4B, 0xFF});
    // Key 4 holds no data. Key 5 begins like key 3.
    SetData(table, 5, 0, {0x05, 0x31, 0x39});
    SetData(table, 5, 48, {0x06, 0xFF});
    SetData(table, 6, 0, {0x02, 0x41, 0x42});
    SetData(table, 6, 48, {0xFF, 0x4F, 0x4B});
    SetData(table, 7, 0, {0x01, 0x77});
    SetData(table, 7, 48, Sixteen());
    SetData(table, 7, 64, {0x20});
    table[8][offset::kOption] = 1;
    SetData(table, 8, 0, Key8Command());
    SetData(table, 8, 48, {0x06, 0xFF});
    SetData(table, 9, 0, kKey8FollowUp);
    SetData(table, 9, 48, {0x07, 0xFF});
}

using zr5::testing::Named;

// Puts the table of FillTable on the window as a user does: in a ".zr5" file of model 5170
// that the window opens.
bool OpenFilledTable(TestWindow& window, const QTemporaryDir& folder) {
    KeyTable table;
    FillTable(table);
    ConfigFile file;
    file.Image = table.image();
    file.FileTag = {'5', '1', '7', '0'};
    file.ModelNumber = kModel5170;
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(file);
    const QString path = folder.filePath(QStringLiteral("monitor.zr5"));
    QFile out(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        return false;
    }
    out.close();
    return window.files().OpenNamedFile(path);
}

// What a pseudo-terminal keeps of the line the editor set: the rate and the stop bits.
QString Line(const PseudoTerminal& pty) {
    termios t{};
    if (tcgetattr(pty.SlaveFd(), &t) != 0) {
        return QStringLiteral("no terminal");
    }
    const speed_t speed = cfgetospeed(&t);
    const QString rate = speed == B9600    ? QStringLiteral("9600")
                         : speed == B19200 ? QStringLiteral("19200")
                         : speed == B38400 ? QStringLiteral("38400")
                                           : QStringLiteral("?");
    return rate + ((t.c_cflag & CSTOPB) ? QStringLiteral(" baud, 2 stop bits")
                                        : QStringLiteral(" baud, 1 stop bit"));
}

}  // namespace

class ResponseMonitorWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PseudoTerminal> farSide;
    ScriptedPrompts prompts;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<ManualClock> clock;
    QTemporaryDir folder;

    TForm3& Monitor() { return *window->Form3; }

    // Opens the monitor as "測試" would, without waiting in its modal loop.
    TForm3& Open() {
        Monitor().open();
        return Monitor();
    }

    QString Received() { return Monitor().RichEdit1->toPlainText(); }

    // Moves the tick count on; the follow-up window is checked against it when the next burst
    // has arrived, so a burst sent after the move sees it.
    void MoveTicks(std::uint32_t milliseconds) { clock->Advance(milliseconds); }

    // The command of key 3, answered: no answer went out before it and no follow-up window
    // was open.
    void ExpectKey3Answered() {
        farSide->Send(kKey3Command);
        QTRY_COMPARE_WITH_TIMEOUT(Received(), QStringLiteral("05 31 32 33 34 35 "), kPatienceMs);
        QCOMPARE(Monitor().Edit1->text(), QStringLiteral("3"));
        QCOMPARE(Monitor().Edit9->text(), QStringLiteral("02 4F 4B "));
        QCOMPARE(farSide->Receive(3, kPatience), kKey3Answer);
    }

    // The user's part while Button2Click waits in the line settings dialog.
    void ChooseInTheLineSettingsDialog(int baudIndex, int stopBitsIndex) {
        bool dialogWasModal = false;
        QTimer::singleShot(0, window.get(), [&] {
            TForm6& dialog = *window->Form6;
            dialogWasModal = QApplication::activeModalWidget() == &dialog;
            dialog.ComboBox2->setCurrentIndex(baudIndex);
            dialog.ComboBox4->setCurrentIndex(stopBitsIndex);
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        QTest::mouseClick(Monitor().Button2, Qt::LeftButton);
        QVERIFY(dialogWasModal);
    }

private slots:
    void init() {
        farSide = std::make_unique<PseudoTerminal>();
        qputenv("ZR5_COM1", QByteArray::fromStdString(farSide->SlavePath()));
        prompts.clear();
        window = MakeTestWindow(prompts);
        QVERIFY(folder.isValid());
        QVERIFY(OpenFilledTable(*window, folder));
        // The follow-up window spans the wrap of the tick count.
        clock = std::make_unique<ManualClock>(0xFFFFFF00);
        Monitor().SetTickClock(*clock);
    }

    void cleanup() {
        window.reset();
        clock.reset();
        farSide.reset();
        qunsetenv("ZR5_COM1");
    }

    void showsItsControls() {
        TForm3& m = Monitor();
        QCOMPARE(m.windowTitle(), QStringLiteral(u"測試-回傳資料"));
        QCOMPARE(m.geometry(), QRect(201, 248, 332, 269));
        QCOMPARE(m.Label2->text(), QStringLiteral(u"鮑率  "));
        QCOMPARE(m.Label1->text(), QStringLiteral(u"按鍵  "));
        QCOMPARE(m.Label5->text(), QStringLiteral("RX  "));
        QCOMPARE(m.Label6->text(), QStringLiteral("TX  "));
        QCOMPARE(m.Button1->text(), QStringLiteral(u"清除"));
        QCOMPARE(m.Button2->text(), QStringLiteral(u"更改鮑率"));
        QCOMPARE(m.RichEdit1->size(), QSize(261, 89));
        for (EditBox* box : {m.Edit1, m.Edit2, m.Edit9}) {
            QVERIFY(box->isReadOnly());
        }
        QVERIFY(m.RichEdit1->isReadOnly());
        QVERIFY(!m.Listening());
    }

    void n9ShowsTheMonitorModallyAtTheHiddenListsRate() {
        bool shownModal = false;
        QString baudShown;
        QString lineWhileOpen;
        QTimer::singleShot(0, window.get(), [&] {
            shownModal = QApplication::activeModalWidget() == &Monitor() && Monitor().Listening();
            baudShown = Monitor().Edit2->text();
            lineWhileOpen = Line(*farSide);
            Monitor().close();
        });
        Named<QAction>(*window, "N9")->trigger();
        QVERIFY(shownModal);
        QCOMPARE(baudShown, QStringLiteral("9600"));
        QCOMPARE(lineWhileOpen, QStringLiteral("9600 baud, 1 stop bit"));
        QVERIFY(!Monitor().isVisible());
        QVERIFY(!Monitor().Listening());
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 1 stop bit"));
    }

    void answersTheCommandOfKey3InBothModes_data() {
        QTest::addColumn<int>("asciiMode");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("answered");
        QTest::newRow("hexadecimal") << 0 << "05 31 32 33 34 35 "
                                     << "02 4F 4B ";
        QTest::newRow("characters") << 1 << "<05> 1 2 3 4 5 "
                                    << "<02> O K ";
    }

    void answersTheCommandOfKey3InBothModes() {
        QFETCH(int, asciiMode);
        QFETCH(QString, received);
        QFETCH(QString, answered);
        // Switching the display mode starts a new configuration, so the table is opened again.
        if (asciiMode == 1) {
            Named<QAction>(*window, "ASCII1")->trigger();
            QVERIFY(OpenFilledTable(*window, folder));
        }
        TForm3& m = Open();
        farSide->Send(kKey3Command);
        QTRY_COMPARE_WITH_TIMEOUT(m.Edit9->text(), answered, kPatienceMs);
        QCOMPARE(m.Edit1->text(), QStringLiteral("3"));
        QCOMPARE(Received(), received);
        QCOMPARE(farSide->Receive(3, kPatience), kKey3Answer);

        m.Button1->click();
        QCOMPARE(m.Edit1->text(), QString());
        QCOMPARE(m.Edit9->text(), QString());
        QCOMPARE(Received(), QString());
    }

    void recognisesTheFirstMatchingKey_data() {
        QTest::addColumn<Bytes>("burst");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("received");
        QTest::addColumn<Bytes>("answer");
        QTest::addColumn<QString>("answered");
        QTest::newRow("one byte, the count of keys 3 and 5") << Bytes{0x05} << "3"
                                                             << "05 " << kKey3Answer << "02 4F 4B ";
        QTest::newRow("empty bytes, a key without data") << Bytes{0xFF, 0xFF} << "4"
                                                         << "FF FF " << Bytes{} << "";
        QTest::newRow("an answer that starts empty") << Bytes{0x02, 0x41, 0x42} << "6"
                                                     << "02 41 42 " << Bytes{} << "";
        QTest::newRow("an answer without an empty byte")
            << Bytes{0x01, 0x77} << "7"
            << "01 77 " << Sixteen() << "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ";
    }

    // Whatever went out, the next answer of key 3 comes right behind it.
    void recognisesTheFirstMatchingKey() {
        QFETCH(Bytes, burst);
        QFETCH(QString, key);
        QFETCH(QString, received);
        QFETCH(Bytes, answer);
        QFETCH(QString, answered);
        TForm3& m = Open();
        farSide->Send(burst);
        QTRY_COMPARE_WITH_TIMEOUT(Received(), received, kPatienceMs);
        QCOMPARE(m.Edit1->text(), key);
        QCOMPARE(m.Edit9->text(), answered);
        if (!answer.empty()) {
            QCOMPARE(farSide->Receive(answer.size(), kPatience), answer);
            MoveTicks(1001);
        }
        ExpectKey3Answered();
    }

    void marksABurstThatIsNoKeysCommand() {
        TForm3& m = Open();
        farSide->Send({0x99, 0x98});
        QTRY_COMPARE_WITH_TIMEOUT(Received(), QStringLiteral("99 98 "), kPatienceMs);
        QCOMPARE(m.Edit1->text(), QString());
        QCOMPARE(m.Edit9->text(), QStringLiteral(u"測試資料正確     "));
        QCOMPARE(m.Edit9->big5Text().size(), std::size_t{17});
        ExpectKey3Answered();
    }

    // Key 8 has option 1: for a second after its answer, bursts are compared from data byte
    // 16 on and never answered.
    void followUpWindowOfAKeyWithOption1() {
        TForm3& m = Open();
        const QString command = "14 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 ";
        farSide->Send(Key8Command());
        QTRY_COMPARE_WITH_TIMEOUT(m.Edit9->text(), QStringLiteral("06 "), kPatienceMs);
        QCOMPARE(m.Edit1->text(), QStringLiteral("8"));
        QCOMPARE(Received(), command);
        QCOMPARE(farSide->Receive(1, kPatience), Bytes{0x06});

        MoveTicks(1000);
        farSide->Send(kKey8FollowUp);
        QTRY_COMPARE_WITH_TIMEOUT(Received(), command + "\n,\n50 51 52 53 ", kPatienceMs);
        QCOMPARE(m.Edit1->text(), QStringLiteral("8"));
        QCOMPARE(m.Edit9->text(), QStringLiteral("06 "));

        farSide->Send({0x99});
        QTRY_COMPARE_WITH_TIMEOUT(Received(), command + "\n,\n50 51 52 53 \n,\n99 ", kPatienceMs);
        QCOMPARE(m.Edit9->text(), QStringLiteral(u"測試資料正確     "));

        // Past the window, the same burst is compared from data byte 0: key 9's command.
        MoveTicks(1);
        farSide->Send(kKey8FollowUp);
        QTRY_COMPARE_WITH_TIMEOUT(m.Edit1->text(), QStringLiteral("9"), kPatienceMs);
        QCOMPARE(Received(), QStringLiteral("50 51 52 53 "));
        QCOMPARE(m.Edit9->text(), QStringLiteral("07 "));
        QCOMPARE(farSide->Receive(1, kPatience), Bytes{0x07});
    }

    // The choice holds when the monitor becomes active again, and the thread goes on over the
    // reopened port; closing brings the port back to 19200 baud, one stop bit.
    void changingTheBaudRateKeepsTheChosenSettings() {
        TForm3& m = Open();
        QCOMPARE(Line(*farSide), QStringLiteral("9600 baud, 1 stop bit"));
        ChooseInTheLineSettingsDialog(8, 0);
        QCOMPARE(m.Edit2->text(), QStringLiteral("38400"));
        QCOMPARE(Line(*farSide), QStringLiteral("38400 baud, 2 stop bits"));
        QVERIFY(m.Listening());
        ExpectKey3Answered();

        m.close();
        QVERIFY(!m.Listening());
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 1 stop bit"));
    }

    // A port the dialog left at 19200 with two stop bits is not the editor's line: the next
    // download would go out garbled, so closing reopens it all the same.
    void closingGivesThePortBackAt19200OneStopBitAndEachOpeningChecksTheListAnew() {
        TForm3& m = Open();
        ChooseInTheLineSettingsDialog(7, 0);
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 2 stop bits"));
        m.close();
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 1 stop bit"));

        Named<ComboBox>(*window, "ComboBox1")->setItemIndex(7);
        Open();
        QCOMPARE(m.Edit2->text(), QStringLiteral("19200"));
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 1 stop bit"));
        m.close();

        Named<ComboBox>(*window, "ComboBox1")->setItemIndex(5);
        Open();
        QCOMPARE(m.Edit2->text(), QStringLiteral("9600"));
        QCOMPARE(Line(*farSide), QStringLiteral("9600 baud, 1 stop bit"));
        ExpectKey3Answered();
        m.close();
    }

    void closesWhileBytesArrive() {
        TForm3& m = Open();
        std::jthread panel([this](std::stop_token sending) {
            while (!sending.stop_requested()) {
                farSide->Send(kKey3Command);
                // The panel's pace, not a wait for anything.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(!Received().isEmpty(), kPatienceMs);
        m.close();
        QVERIFY(!m.Listening());
        QCOMPARE(Line(*farSide), QStringLiteral("19200 baud, 1 stop bit"));
        panel.request_stop();
    }
};

QTEST_MAIN(ResponseMonitorWindowTest)
#include "response_monitor_window_test.moc"
