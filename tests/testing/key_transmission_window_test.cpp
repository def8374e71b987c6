// The test transmission "發射" end to end: the editor's window and driver, and a virtual
// equipment on the far side of a pseudo-terminal that answers the commands it knows.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "editor/editor_window_fixture.h"
#include "testing/key_transmission_controller.h"
#include "virtual_equipment.h"
#include "widgets/check_box.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"
#include "widgets/push_button.h"

using zr5::EquipmentBehaviour;
using zr5::TerminalLine;
using zr5::VirtualEquipment;
using zr5::testing::TestWindow;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Only reached when something is broken.
constexpr int kPatienceMs = 60'000;

// The press keeps every pause of its own and their order, each ten times as long, and the
// equipment answers well inside them: an answer must land within the pause, and on a busy
// machine a thread can wake late by far more than the pauses themselves last.
constexpr int kStretch = 10;
constexpr int kAnswerDelayMs = 150;

class RoomyClock final : public zr5::Clock {
public:
    void Sleep(int milliseconds) override { system_.Sleep(milliseconds * kStretch); }
    std::uint32_t GetTickCount() override { return system_.GetTickCount(); }

private:
    zr5::SystemClock system_;
};

const Bytes kSixBytes{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
const Bytes kOk{0x4F, 0x4B, 0x0D};
const Bytes kPressCommand{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01};
const Bytes kPressFrame{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01, 0xFF};
const Bytes kReleaseFrame{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFC, 0x00, 0xFF};
const Bytes kQuery{0x02, 0x3F, 0x56};
// Bytes the test sends itself after the editor, to know that everything before has arrived.
const Bytes kSentinel{0xC3, 0x5A, 0xA5, 0x3C};

// The hidden send-mode items.
constexpr int kOneShotItem = 1;        // "一次碼"
constexpr int kEvery100MsItem = 3;     // "10ms連續碼"
constexpr int kEvery10000MsItem = 11;  // "50ms連續碼"

const QString kOkText = QStringLiteral("4F4B0D");

Bytes Repeated(const Bytes& bytes, std::size_t times) {
    Bytes all;
    for (std::size_t i = 0; i < times; ++i) {
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

Bytes Joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QString Hex(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()))
        .toHex(' ')
        .toUpper();
}

// The window's widgets the test works, found by their names as users' automation finds them.
struct Widgets {
    zr5::PushButton* Button3;
    QTimer* Timer1;
    QAction* ASCII1;
    QWidget* ClientArea;
    zr5::ComboBox *ComboBox1, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7;
    zr5::CheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    zr5::EditBox* Edit118;
    // Data boxes 0 to 47, "Edit33" to "Edit80": all a command is read from.
    std::array<zr5::EditBox*, 48> DataBoxes;
};

using zr5::testing::Named;

Widgets FindWidgets(const QObject& w) {
    using zr5::CheckBox;
    using zr5::ComboBox;
    Widgets found{
        .Button3 = Named<zr5::PushButton>(w, QStringLiteral("Button3")),
        .Timer1 = Named<QTimer>(w, QStringLiteral("Timer1")),
        .ASCII1 = Named<QAction>(w, QStringLiteral("ASCII1")),
        .ClientArea = Named<QWidget>(w, QStringLiteral("ClientArea")),
        .ComboBox1 = Named<ComboBox>(w, QStringLiteral("ComboBox1")),
        .ComboBox3 = Named<ComboBox>(w, QStringLiteral("ComboBox3")),
        .ComboBox4 = Named<ComboBox>(w, QStringLiteral("ComboBox4")),
        .ComboBox5 = Named<ComboBox>(w, QStringLiteral("ComboBox5")),
        .ComboBox6 = Named<ComboBox>(w, QStringLiteral("ComboBox6")),
        .ComboBox7 = Named<ComboBox>(w, QStringLiteral("ComboBox7")),
        .CheckBox2 = Named<CheckBox>(w, QStringLiteral("CheckBox2")),
        .CheckBox3 = Named<CheckBox>(w, QStringLiteral("CheckBox3")),
        .CheckBox4 = Named<CheckBox>(w, QStringLiteral("CheckBox4")),
        .CheckBox5 = Named<CheckBox>(w, QStringLiteral("CheckBox5")),
        .Edit118 = Named<zr5::EditBox>(w, QStringLiteral("Edit118")),
        .DataBoxes = {},
    };
    for (std::size_t i = 0; i < found.DataBoxes.size(); ++i) {
        found.DataBoxes[i] = Named<zr5::EditBox>(w, QStringLiteral("Edit%1").arg(33 + i));
    }
    return found;
}

// What the equipment heard between two looks, with the line each byte arrived on.
struct Heard {
    Bytes bytes;
    std::vector<TerminalLine> lines;
};

// The editor's window with COM1 on a virtual equipment, the first key selected and the
// press's pauses on the roomy clock.
class Bench {
public:
    explicit Bench(EquipmentBehaviour behaviour) : equipment(WithDelay(std::move(behaviour))) {
        qputenv("ZR5_COM1", QByteArray::fromStdString(equipment.DevicePath()));
        window = zr5::testing::MakeEditorWindow(prompts);
        window->findChild<zr5::TestTransmissionController*>()->UseClock(clock);
        widgets_ = FindWidgets(*window);
    }
    ~Bench() { qunsetenv("ZR5_COM1"); }

    const Widgets& ui() const { return widgets_; }
    zr5::TestTransmissionController& controller() {
        return *window->findChild<zr5::TestTransmissionController*>();
    }

    void SelectFirstKey() { zr5::testing::ClickKey(*window, 0); }

    // Data boxes 0 on show `texts`; the boxes after them are empty.
    void ShowCommand(const QStringList& texts) {
        for (std::size_t i = 0; i < ui().DataBoxes.size(); ++i) {
            const auto index = static_cast<qsizetype>(i);
            ui().DataBoxes[i]->setText(index < texts.size() ? texts[index] : QString());
        }
    }

    void Press(Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(ui().Button3, button); }
    void Release(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(ui().Button3, button);
    }

    // Everything the equipment received since the last look. The test sends a sentinel of
    // its own through the port and waits for it, so nothing the editor sent before can still
    // be on its way; the sentinel is left out. The wait blocks this thread, so no tick of a
    // repeating press can come in between.
    Heard HeardSinceLastLook() {
        const std::size_t from = looked_;
        window->port.SendBytes(kSentinel.data(), kSentinel.size());
        Bytes all = equipment.Received();
        auto sentinel = all.end();
        while ((sentinel = std::search(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
                                       kSentinel.begin(), kSentinel.end())) == all.end()) {
            if (!equipment.WaitForBytes(all.size() + 1, std::chrono::milliseconds(kPatienceMs))) {
                qWarning("the sentinel never arrived");
                return {};
            }
            all = equipment.Received();
        }
        const auto end = static_cast<std::size_t>(sentinel - all.begin());
        Heard heard;
        heard.bytes.assign(all.begin() + static_cast<std::ptrdiff_t>(from), sentinel);
        for (std::size_t i = from; i < end; ++i) {
            heard.lines.push_back(equipment.LineAt(i));
        }
        looked_ = end + kSentinel.size();
        return heard;
    }

    VirtualEquipment equipment;
    zr5::ScriptedPrompts prompts;
    RoomyClock clock;
    std::unique_ptr<TestWindow> window;

private:
    static EquipmentBehaviour WithDelay(EquipmentBehaviour behaviour) {
        behaviour.answerDelayMs = kAnswerDelayMs;
        return behaviour;
    }

    Widgets widgets_{};
    std::size_t looked_ = 0;
};

bool AllAt(const std::vector<TerminalLine>& lines, std::uint32_t baudRate) {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const TerminalLine& line) { return line.baudRate == baudRate; });
}

QStringList HexTexts(const Bytes& bytes) {
    QStringList texts;
    for (const std::uint8_t byte : bytes) {
        texts << QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return texts;
}

}  // namespace

class TestTransmissionWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The press reopens the port at the hidden baud list's rate with the line lists'
    // settings, sends the command once and shows the answer; the release empties the answer
    // and goes back to 19200 8N1. Any mouse button does.
    void oneShotAtTheTestSettingsAndBack_data() {
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("openedDataBits");
        QTest::addColumn<int>("openedParity");
        QTest::addColumn<bool>("twoStopBits");
        QTest::newRow("start-up lists, left button")
            << 0 << 0 << 1 << Qt::LeftButton << 8 << int(zr5::Parity::None) << false;
        QTest::newRow("Even, 7 bits, 2 bits, right button")
            << 2 << 1 << 0 << Qt::RightButton << 7 << int(zr5::Parity::Even) << true;
    }
    void oneShotAtTheTestSettingsAndBack() {
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, openedDataBits);
        QFETCH(int, openedParity);
        QFETCH(bool, twoStopBits);
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand({"05", "31", "32", "33", "34", "35"});
        bench.ui().ComboBox5->setItemIndex(parity);
        bench.ui().ComboBox6->setItemIndex(dataBits);
        bench.ui().ComboBox7->setItemIndex(stopBits);

        bench.Press(button);
        QCOMPARE(bench.ui().Edit118->text(), kOkText);
        const zr5::SerialRecord& record = bench.window->port.Record();
        QCOMPARE(record.baudRate, 9600u);
        QCOMPARE(int(record.dataBits), openedDataBits);
        QCOMPARE(int(record.parity), openedParity);
        QCOMPARE(bench.equipment.Line(), (TerminalLine{9600, twoStopBits}));
        const Heard pressed = bench.HeardSinceLastLook();
        QCOMPARE(Hex(pressed.bytes), Hex(kSixBytes));
        QVERIFY(AllAt(pressed.lines, 9600));

        bench.Release(button);
        QCOMPARE(bench.ui().Edit118->text(), QString());
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        QCOMPARE(int(bench.window->port.Record().dataBits), 8);
        QCOMPARE(bench.window->port.Record().parity, zr5::Parity::None);
        QCOMPARE(bench.window->port.Record().stopBits, zr5::StopBits::One);
        QCOMPARE(bench.equipment.Line(), (TerminalLine{19200, false}));
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // The press pattern goes out as the press frame, and the release owes the release frame;
    // the flag survives the release, so a later press released before its first tick sends
    // the release frame again, and nothing else.
    void pressFrameAndTheReleaseFrameItOwes() {
        Bench bench({.replies = {{kPressFrame, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kPressCommand));

        bench.Press();
        QCOMPARE(bench.ui().Edit118->text(), kOkText);
        QVERIFY(bench.controller().ReleaseFrameFlag);
        bench.Release();
        QVERIFY(bench.controller().ReleaseFrameFlag);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), Hex(Joined(kPressFrame, kReleaseFrame)));

        bench.ui().ComboBox3->setItemIndex(kEvery10000MsItem);
        bench.Press();
        QVERIFY(bench.ui().Timer1->isActive());
        QCOMPARE(bench.ui().Timer1->interval(), 10000);
        bench.Release();
        QVERIFY(!bench.ui().Timer1->isActive());
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), Hex(kReleaseFrame));
    }

    // The same eight bytes in key-name mode, or on a key that steps a value, go out as they
    // are, and the release sends nothing after them.
    void noPressFrameInKeyNameModeOrForAValueStep_data() {
        QTest::addColumn<bool>("keyNames");
        QTest::addColumn<bool>("valueStep");
        QTest::addColumn<Bytes>("sent");
        QTest::newRow("key-name mode")
            << true << false << Bytes{0x30, 0x41, 0x41, 0x30, 0x30, 0x30, 0x46, 0x30};
        QTest::newRow("value step") << false << true << kPressCommand;
    }
    void noPressFrameInKeyNameModeOrForAValueStep() {
        QFETCH(bool, keyNames);
        QFETCH(bool, valueStep);
        QFETCH(Bytes, sent);
        Bench bench({});
        if (keyNames) {
            bench.ui().ASCII1->trigger();
        }
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kPressCommand));
        bench.ui().CheckBox4->setChecked(valueStep);

        bench.Press();
        bench.Release();
        QVERIFY(!bench.controller().ReleaseFrameFlag);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), Hex(sent));
    }

    void lengthLimit_data() {
        QTest::addColumn<bool>("checkBox2");
        QTest::addColumn<bool>("checkBox3");
        QTest::addColumn<int>("length");
        QTest::newRow("neither") << false << false << 48;
        QTest::newRow("CheckBox2") << true << false << 16;
        QTest::newRow("CheckBox3") << false << true << 32;
        QTest::newRow("both") << true << true << 32;
    }
    void lengthLimit() {
        QFETCH(bool, checkBox2);
        QFETCH(bool, checkBox3);
        QFETCH(int, length);
        Bench bench({});
        bench.SelectFirstKey();
        Bytes fifty(50);
        std::iota(fifty.begin(), fifty.end(), std::uint8_t{1});
        bench.ShowCommand(HexTexts(fifty));
        bench.ui().CheckBox2->setChecked(checkBox2);
        bench.ui().CheckBox3->setChecked(checkBox3);

        bench.Press();
        bench.Release();
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes),
                 Hex(Bytes(fifty.begin(), fifty.begin() + length)));
    }

    // Nothing goes out at the press itself; each tick sends the command once, and the result
    // box shows every answer since the press, one after the other.
    void repeatingModeSendsOnEachTick() {
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        bench.ui().ComboBox3->setItemIndex(kEvery100MsItem);

        bench.Press();
        QVERIFY(bench.ui().Timer1->isActive());
        QCOMPARE(bench.ui().Timer1->interval(), 100);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
        QTRY_VERIFY_WITH_TIMEOUT(bench.ui().Edit118->text().size() >= 2 * kOkText.size(),
                                 kPatienceMs);
        const QString shown = bench.ui().Edit118->text();
        QCOMPARE(shown, kOkText.repeated(shown.size() / kOkText.size()));
        bench.Release();
        QVERIFY(!bench.ui().Timer1->isActive());

        const Heard heard = bench.HeardSinceLastLook();
        const std::size_t ticks = heard.bytes.size() / kSixBytes.size();
        QVERIFY(ticks >= 2);
        QCOMPARE(Hex(heard.bytes), Hex(Repeated(kSixBytes, ticks)));
        QVERIFY(AllAt(heard.lines, 9600));
    }

    // "55ms連續碼" and every later item send nothing, while the port still goes to the test
    // settings and back.
    void laterItemsSendNothing_data() {
        QTest::addColumn<int>("item");
        QTest::newRow("55ms連續碼") << 12;
        QTest::newRow("1000ms連續碼") << 57;
    }
    void laterItemsSendNothing() {
        QFETCH(int, item);
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        bench.ui().ComboBox3->setItemIndex(item);

        bench.Press();
        QVERIFY(!bench.ui().Timer1->isActive());
        QCOMPARE(bench.window->port.Record().baudRate, 9600u);
        QCOMPARE(bench.equipment.Line().baudRate, 9600u);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
        bench.Release();
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        QCOMPARE(bench.equipment.Line().baudRate, 19200u);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // The value step writes the equipment's answer back with "W" and the stepped value; a
    // repeating press stops at the limit while the button is still held, and a step of 0
    // never reaches it.
    void valueStep_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("step");
        QTest::addColumn<Bytes>("answer");
        QTest::addColumn<Bytes>("write");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("stops");
        const Bytes fe{0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x46, 0x45, 0x0D};
        const Bytes ff{0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x46, 0x46, 0x0D};
        const Bytes two{0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x30, 0x32, 0x0D};
        const Bytes zero{0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x30, 0x30, 0x0D};
        const Bytes feBack{0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x46, 0x45, 0x0D};
        QTest::newRow("加 5, once") << kOneShotItem << true << 5 << fe << ff << "255" << true;
        QTest::newRow("加 5, repeating")
            << kEvery100MsItem << true << 5 << fe << ff << "255" << true;
        QTest::newRow("減 3, repeating")
            << kEvery100MsItem << false << 3 << two << zero << "0" << true;
        QTest::newRow("加 0, repeating")
            << kEvery100MsItem << true << 0 << fe << feBack << "254" << false;
    }
    void valueStep() {
        QFETCH(int, item);
        QFETCH(bool, add);
        QFETCH(int, step);
        QFETCH(Bytes, answer);
        QFETCH(Bytes, write);
        QFETCH(QString, shown);
        QFETCH(bool, stops);
        Bench bench({.replies = {{kQuery, answer}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kQuery));
        bench.ui().ComboBox3->setItemIndex(item);
        (add ? bench.ui().CheckBox4 : bench.ui().CheckBox5)->setChecked(true);
        bench.ui().ComboBox4->setItemIndex(step);

        bench.Press();
        if (item == kEvery100MsItem && stops) {
            QTRY_VERIFY_WITH_TIMEOUT(!bench.ui().Timer1->isActive(), kPatienceMs);
        } else if (item == kEvery100MsItem) {
            QTRY_VERIFY_WITH_TIMEOUT(bench.equipment.AnswersGiven() >= 3, kPatienceMs);
            QVERIFY(bench.ui().Timer1->isActive());
        }
        QCOMPARE(bench.ui().Edit118->text(), shown);
        const Heard heard = bench.HeardSinceLastLook();
        bench.Release();

        const Bytes once = Joined(kQuery, write);
        const std::size_t steps = stops ? 1 : heard.bytes.size() / once.size();
        QVERIFY(steps >= 1);
        QCOMPARE(Hex(heard.bytes), Hex(Repeated(once, steps)));
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // An answer too short for a value and a write command shows and writes nothing, and the
    // repeating press goes on asking.
    void valueStepOnAShortAnswerWritesNothing() {
        Bench bench({.replies = {{kQuery, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kQuery));
        bench.ui().ComboBox3->setItemIndex(kEvery100MsItem);
        bench.ui().CheckBox4->setChecked(true);
        bench.ui().ComboBox4->setItemIndex(1);

        bench.Press();
        QTRY_VERIFY_WITH_TIMEOUT(bench.equipment.AnswersGiven() >= 2, kPatienceMs);
        QVERIFY(bench.ui().Timer1->isActive());
        QCOMPARE(bench.ui().Edit118->text(), QString());
        const Heard heard = bench.HeardSinceLastLook();
        bench.Release();
        QCOMPARE(Hex(heard.bytes), Hex(Repeated(kQuery, heard.bytes.size() / kQuery.size())));
    }

    // Without a key nothing is sent and the result box keeps its text; with box 0 empty
    // nothing is sent and the box is emptied. The port goes to the test settings either way.
    void nothingToSend_data() {
        QTest::addColumn<bool>("keySelected");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no key") << false << QStringList{"05", "31"} << "earlier";
        QTest::newRow("box 0 empty") << true << QStringList{"", "31"} << "";
    }
    void nothingToSend() {
        QFETCH(bool, keySelected);
        QFETCH(QStringList, boxes);
        QFETCH(QString, shown);
        Bench bench({});
        if (keySelected) {
            bench.SelectFirstKey();
        }
        bench.ShowCommand(boxes);
        bench.ui().Edit118->setText(QStringLiteral("earlier"));

        bench.Press();
        QCOMPARE(bench.window->port.Record().baudRate, 9600u);
        QCOMPARE(bench.ui().Edit118->text(), shown);
        bench.Release();
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // A hidden baud list without a valid selection leaves the port closed for the press; the
    // release opens it again at the editor's settings.
    void hiddenBaudListWithoutSelection() {
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        bench.ui().ComboBox1->setItemIndex(-1);

        bench.Press();
        QVERIFY(!bench.window->port.IsOpen());
        bench.Release();
        QVERIFY(bench.window->port.IsOpen());
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // The second press of a double-click reaches the button as a double-click; it sends as
    // every press does.
    void everyPressOfADoubleClickSends() {
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));

        QTest::mouseClick(bench.ui().Button3, Qt::LeftButton);
        QTest::mouseDClick(bench.ui().Button3, Qt::LeftButton);
        QCOMPARE(bench.ui().Edit118->text(), kOkText);
        QVERIFY(bench.ui().Button3->isDown());
        bench.Release();
        QVERIFY(!bench.ui().Button3->isDown());
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), Hex(Repeated(kSixBytes, 2)));
    }

    // Without the device the press reports it and ends at once, as if released: the button is
    // not left held, no repeat runs, and the port is tried again at the editor's settings. The
    // mouse's own release, which the messages had taken, adds nothing.
    void aPortThatWillNotOpenEndsThePress_data() {
        QTest::addColumn<int>("sendMode");
        QTest::newRow("one shot") << kOneShotItem;
        QTest::newRow("repeating") << kEvery100MsItem;
    }
    void aPortThatWillNotOpenEndsThePress() {
        QFETCH(int, sendMode);
        Bench bench({});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        bench.ui().ComboBox3->setItemIndex(sendMode);
        qputenv("ZR5_COM1", "/nonexistent/zr5-test-com1");
        bench.prompts.clear();

        bench.Press();
        const QString cannotOpen = QStringLiteral("Can't open COM1!");
        const QString noPort = QString::fromUtf8("無法開啟 COM 連接埠");
        const QStringList twice{cannotOpen, noPort, cannotOpen, noPort};
        QCOMPARE(bench.prompts.messageTexts(), twice);
        QVERIFY(!bench.ui().Button3->isDown());
        QVERIFY(!bench.ui().Timer1->isActive());
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        bench.Release();
        QCOMPARE(bench.prompts.messageTexts(), twice);
        QVERIFY(!bench.ui().Timer1->isActive());
    }

    // Space and Enter on the focused button do nothing: only the mouse acts on it.
    void keyboardNeverActs() {
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        bench.ui().Button3->setFocus();

        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(bench.ui().Button3, key);
        }
        QCOMPARE(bench.window->port.Record().baudRate, 19200u);
        QCOMPARE(Hex(bench.HeardSinceLastLook().bytes), QString());
    }

    // The button and its result box lie outside the client area; widened, the window shows
    // the answer in Edit118 while the button is held. With ZR5_SCREENSHOT set to a file name,
    // the screen is saved there at that moment, for a person to look at.
    void answerShownInTheWidenedWindow() {
        Bench bench({.replies = {{kSixBytes, kOk}}});
        bench.SelectFirstKey();
        bench.ShowCommand(HexTexts(kSixBytes));
        const int right = bench.ui().Edit118->geometry().right() + 16;
        bench.ui().ClientArea->setFixedSize(right, zr5::kClientHeight);
        bench.window->move(0, 0);
        QTRY_VERIFY(bench.window->width() >= right);

        QTest::mousePress(bench.ui().Button3, Qt::LeftButton);
        QCOMPARE(bench.ui().Edit118->text(), kOkText);
        const QRect client = bench.ui().ClientArea->rect();
        QVERIFY(client.contains(bench.ui().Button3->geometry()));
        QVERIFY(client.contains(bench.ui().Edit118->geometry()));
        const QString file = qEnvironmentVariable("ZR5_SCREENSHOT");
        if (!file.isEmpty()) {
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
        }
        QTest::mouseRelease(bench.ui().Button3, Qt::LeftButton);
    }
};

QTEST_MAIN(TestTransmissionWindowTest)
#include "key_transmission_window_test.moc"
