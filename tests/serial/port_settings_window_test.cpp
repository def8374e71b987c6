/*
 * Drives the editor's main window as a user does and checks how the port menu, the transmission
 * lists and the line settings dialog affect the serial port and the key table. Environment
 * variables lead COM1 to COM8 to pseudo-terminals, so these must be in place before a window
 * starts and opens its port. What the driver set is then read from two sides, from its own record
 * and from the terminal's attributes. Key data is checked by saving through the window and
 * comparing the saved image. Scripted prompts supply the file choices and collect the messages.
 */
#include <termios.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/qt_scripted_prompts.h"
#include "pseudo_terminal.h"
#include "serial/line_settings_dialog.h"
#include "support/test_window.h"
#include "support/window_as_user.h"

using namespace zr5;
using testing::ConfigurationOf;
using testing::HasUnsavedChanges;
using testing::MakeTestWindow;
using testing::Named;
using testing::OpenConfig;
using testing::SavedConfig;
using testing::StartUpTable;
using testing::TestWindow;

namespace {

constexpr int kPorts = 8;
// Differs from the 0x8F that the baud rate rewrite stores, so an overwritten last record shows.
constexpr std::uint8_t kLastRecordByte = 0x55;

// COM1 to COM8 are pseudo-terminals; the test plays the far side of each.
class FarSides {
public:
    // Port n lives at index n - 1 and is announced as ZR5_COMn, so COM3 is ptys_[2] under
    // ZR5_COM3. The variables have to be set before a window is made, because start-up already
    // opens COM1.
    FarSides() {
        for (int n = 1; n <= kPorts; ++n) {
            auto& pty = ptys_[static_cast<std::size_t>(n - 1)];
            pty = std::make_unique<PseudoTerminal>();
            qputenv(Variable(n), QByteArray::fromStdString(pty->SlavePath()));
        }
    }
    // The variables go first and the terminals after them, since members are destroyed once this
    // body has run. No variable is left naming a terminal that is gone.
    ~FarSides() {
        for (int n = 1; n <= kPorts; ++n) {
            qunsetenv(Variable(n));
        }
    }
    FarSides(const FarSides&) = delete;
    FarSides& operator=(const FarSides&) = delete;

    // Takes 1 to 8, the number in the menu, not an index; 0 would wrap to a huge index.
    PseudoTerminal& operator[](int portNumber) {
        return *ptys_[static_cast<std::size_t>(portNumber - 1)];
    }

    static QByteArray Variable(int portNumber) {
        return "ZR5_COM" + QByteArray::number(portNumber);
    }

private:
    std::array<std::unique_ptr<PseudoTerminal>, kPorts> ptys_;
};

// What a pseudo-terminal keeps of the line: the rate and the stop bits. It always reports 8
// data bits and no parity, whatever it was told.
QString Line(const PseudoTerminal& pty) {
    termios t{};
    if (tcgetattr(pty.SlaveFd(), &t) != 0) {
        return QStringLiteral("no terminal");
    }
    // Speed constants are codes rather than numbers of baud, hence the table. A rate that is not
    // listed here shows as "?", which makes the comparison with an expected line fail.
    static const std::array<std::pair<speed_t, int>, 5> kRates{
        {{B1200, 1200}, {B2400, 2400}, {B9600, 9600}, {B19200, 19200}, {B38400, 38400}}};
    QString rate = QStringLiteral("?");
    for (const auto& [speed, number] : kRates) {
        if (cfgetospeed(&t) == speed) {
            rate = QString::number(number);
        }
    }
    return rate + ((t.c_cflag & CSTOPB) ? QStringLiteral(" baud, 2 stop bits")
                                        : QStringLiteral(" baud, 1 stop bit"));
}

// Puts the far side's line somewhere else, so that what it shows afterwards is what the
// editor set.
void MoveLineAway(const PseudoTerminal& pty) {
    // Both 9600 baud and 2 stop bits differ from the editor's 19200 and 1, so an open that sets
    // just one of them is noticed. A failed check in here marks the test as failed but returns
    // from this helper alone; the calling test runs on.
    termios t{};
    QVERIFY(tcgetattr(pty.SlaveFd(), &t) == 0);
    cfsetospeed(&t, B9600);
    cfsetispeed(&t, B9600);
    t.c_cflag |= CSTOPB;
    QVERIFY(tcsetattr(pty.SlaveFd(), TCSANOW, &t) == 0);
    // Reads the line back, because tcsetattr reports success when it could make even one of the
    // requested changes.
    QCOMPARE(Line(pty), QStringLiteral("9600 baud, 2 stop bits"));
}

// The driver's side of what the far side cannot show.
SerialRecord EditorPortRecord(int portNumber) {
    // The whole record is compared, so data bits and parity are covered here although the
    // pseudo-terminal cannot show them. The rate is fixed at 19200, whatever the window's lists or
    // keys hold.
    return SerialRecord{.portNumber = static_cast<std::uint8_t>(portNumber),
                        .inputQueueSize = kQueueSize,
                        .outputQueueSize = kQueueSize,
                        .baudRate = 19200,
                        .dataBits = 8,
                        .parity = Parity::None,
                        .stopBits = StopBits::One,
                        .flowControl = 0};
}

const QString kEditorLine = QStringLiteral("19200 baud, 1 stop bit");

// Gives the texts of all checked items instead of the first one, so that two checks at once, or
// none, fail a comparison with a single name.
QStringList CheckedPortMenuItems(const TestWindow& window) {
    QStringList checked;
    for (const QAction* item : Named<QMenu>(window, "PopupMenu2")->actions()) {
        if (item->isChecked()) {
            checked << item->text();
        }
    }
    return checked;
}

// Relies on the menu listing COM1 to COM8 first and in order: COM5 is the action at position 4.
QAction* PortItem(const TestWindow& window, int portNumber) {
    return Named<QMenu>(window, "PopupMenu2")->actions().at(portNumber - 1);
}

// The order is baud rate, parity, data bits, stop bits; note that the baud rate is in ComboBox2,
// not ComboBox1.
QStringList Shown(const TForm2& dialog) {
    return {dialog.ComboBox2->currentText(), dialog.ComboBox1->currentText(),
            dialog.ComboBox3->currentText(), dialog.ComboBox4->currentText()};
}

// The first two answers press Button1 and the last presses Button2. The two "next" answers move
// the baud rate one entry down before that.
enum class DialogAnswer { SaveAsShown, NextBaudRateThenSave, NextBaudRateThenCancel };

// How the window came by what it holds before a port is chosen.
enum class Configuration { AsStarted, New, Opened, Advanced, WrongTag, OpenCancelled };

}  // namespace

// QFETCH and addColumn need these declarations, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(DialogAnswer)
Q_DECLARE_METATYPE(Configuration)

class PortSettingsWindowTest : public QObject {
    Q_OBJECT

private:
    // Made before the window and released after it. The declaration order gives the same sequence
    // when the test object itself is destroyed.
    std::unique_ptr<FarSides> ports;
    ScriptedPrompts prompts;
    std::unique_ptr<TestWindow> window;
    // Written while the dialog is up and read once the triggering action has returned; init clears
    // it so that one test's dialog cannot vouch for another's.
    bool dialogWasModal = false;
    // One directory serves the whole run, so each test writes over the files of the one before.
    QTemporaryDir files;

    // Anything the start-up should find, such as a moved line or a changed port variable, must be
    // arranged before this call.
    TestWindow& Start() {
        window = MakeTestWindow(prompts);
        return *window;
    }

    // The user's part while N8Click waits in the dialog's exec(). Whatever the user did, the
    // dialog ends afterwards, so a failed check cannot leave the test waiting.
    void WhenTheDialogShows(std::function<void(TForm2&)> user) {
        // Must be called before the action that opens the dialog. That action blocks in exec(),
        // whose event loop then fires this timer, so the caller's locals captured by reference are
        // still alive. With the window as context, the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, window.get(), [this, user = std::move(user)] {
            TForm2& dialog = *window->Form2;
            dialogWasModal = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            user(dialog);
            // A dialog the user has already ended is left alone, so its accepted or rejected
            // result stands.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
    }

    QString OpenedPath() const { return files.filePath(QStringLiteral("keys.zr5")); }

    void Open(const ConfigFile& file) { OpenConfig(*window, prompts, OpenedPath(), file); }

    // The image as the window would save it now. Saving clears the unsaved-changes mark.
    std::optional<KeyTable> SavedTable() {
        // Goes through the window's own save and reads the file back, so the table is what a user
        // would get on disk. A save that gives no file yields nullopt, which callers check before
        // use.
        const std::optional<ConfigFile> saved =
            SavedConfig(*window, prompts, files.filePath(QStringLiteral("saved.zr5")));
        if (!saved) {
            return std::nullopt;
        }
        KeyTable table;
        table.setImage(saved->Image);
        return table;
    }

    // Comes by `configuration` as the user does.
    void Reach(Configuration configuration) {
        // The cases that return have no opened file to name in the title; those that break are
        // checked for it below.
        switch (configuration) {
            case Configuration::AsStarted:
                return;
            case Configuration::New:
                Named<QAction>(*window, "N51701")->trigger();
                return;
            case Configuration::OpenCancelled:
                // An empty answer in the queue stands for a user who cancels the file dialog.
                prompts.queueFile(std::nullopt);
                Named<QAction>(*window, "N6")->trigger();
                return;
            case Configuration::Opened:
                Open(ConfigurationOf(StartUpTable()));
                break;
            case Configuration::Advanced:
                Open(ConfigurationOf(StartUpTable(), kModel5170, 1));
                break;
            case Configuration::WrongTag:
                Open(ConfigurationOf(StartUpTable(), kModel5170, 0, {'6', '1', '7', '0'}));
                break;
        }
        // Holds for the wrong tag too: the title names that file although it gives no usable
        // configuration.
        QCOMPARE(window->windowTitle(), QStringLiteral("QTN MX40 Editor V2.0 - ") + OpenedPath());
    }

    // The fields as New leaves them: shown, without the cover.
    void ShowFields() {
        // Simulated keys and clicks need a window that is really on screen, hence the wait for
        // exposure.
        window->show();
        Named<QFrame>(*window, "Panel1")->hide();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    void init() {
        // Fresh terminals give each test an untouched line and empty queues. The prompts belong to
        // the shared test object and would otherwise carry over earlier messages.
        ports = std::make_unique<FarSides>();
        prompts.clear();
        dialogWasModal = false;
    }

    void cleanup() {
        // The window goes first, so that it is torn down while the terminals its port uses still
        // exist.
        window.reset();
        ports.reset();
    }

    void startUpOpensCom1AtTheEditorsSettings() {
        // Moved before the window starts; otherwise a terminal that happened to be at the right
        // settings could pass without the editor setting anything.
        MoveLineAway((*ports)[1]);
        TestWindow& w = Start();
        QVERIFY(prompts.messages().isEmpty());
        QVERIFY(w.port.IsOpen());
        QCOMPARE(w.port.Record(), EditorPortRecord(1));
        QCOMPARE(Line((*ports)[1]), kEditorLine);
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM1"});
        (*ports)[1].Send({0x01, 0x02, 0x03});
        // The bytes arrive some time after Send returns, so the count is polled instead of read
        // once.
        QTRY_COMPARE(w.port.ReceivedCount(), 3);
    }

    void comOpensThePortMenuAtTheMouseWithoutWaiting() {
        TestWindow& w = Start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint mouse(300, 200);
        QCursor::setPos(mouse);
        // The action named COM1 opens the menu; it is not the item for port 1. The items carry one
        // more digit, so COM31 is the entry COM3. The next check is reached with the menu still
        // up, which shows that opening it does not block.
        Named<QAction>(w, "COM1")->trigger();
        QVERIFY(Named<QMenu>(w, "PopupMenu2")->isVisible());
        QCOMPARE(Named<QMenu>(w, "PopupMenu2")->pos(), mouse);

        // A real click on the item, unlike trigger(), also closes the menu, which is checked next.
        QTest::mouseClick(
            Named<QMenu>(w, "PopupMenu2"), Qt::LeftButton, {},
            Named<QMenu>(w, "PopupMenu2")->actionGeometry(Named<QAction>(w, "COM31")).center());
        QTRY_VERIFY(!Named<QMenu>(w, "PopupMenu2")->isVisible());
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM3"});
        QCOMPARE(w.port.Record(), EditorPortRecord(3));
        QVERIFY(w.port.IsOpen());
    }

    // The transmission lists describe the keys' line; the PC's port ignores them.
    void eachChoiceMovesTheCheckAndOpensThePortAtTheEditorsSettings() {
        TestWindow& w = Start();
        // Index 8 is 38400 baud, unlike the port's 19200, so a port that followed the lists would
        // fail the record check below.
        Named<ComboBox>(w, "ComboBox8")->setItemIndex(8);
        Named<ComboBox>(w, "ComboBox5")->setItemIndex(2);
        Named<ComboBox>(w, "ComboBox6")->setItemIndex(1);
        Named<ComboBox>(w, "ComboBox7")->setItemIndex(0);
        // Works as a marker because port numbers start at 1.
        const int close = 0;
        // Covers all eight ports, jumps up and down, the same port twice in a row, closing twice
        // and opening after a close. It must end on port 2, which the checks after the loop
        // expect.
        for (const int choice : {2, 7, close, 1, 3, 4, 5, 6, 8, 8, close, close, 2}) {
            if (choice == close) {
                Named<QAction>(w, "N14")->trigger();
                QCOMPARE(CheckedPortMenuItems(w), QStringList{"Close"});
                QVERIFY(!w.port.IsOpen());
                continue;
            }
            PortItem(w, choice)->trigger();
            QCOMPARE(CheckedPortMenuItems(w), QStringList{QStringLiteral("COM%1").arg(choice)});
            QVERIFY(w.port.IsOpen());
            QCOMPARE(w.port.Record(), EditorPortRecord(choice));
            QCOMPARE(Line((*ports)[choice]), kEditorLine);
        }
        // Numbers without an item change nothing.
        w.portMenu().COMn1Click(0);
        // 0 and 9 lie just outside the range of 1 to 8.
        w.portMenu().COMn1Click(9);
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM2"});
        QCOMPARE(w.port.Record(), EditorPortRecord(2));
        QVERIFY(w.port.IsOpen());
        QVERIFY(prompts.messages().isEmpty());
    }

    void choosingTheSamePortAgainReopensItWithAnEmptyBuffer() {
        TestWindow& w = Start();
        PseudoTerminal& com3 = (*ports)[3];
        Named<QAction>(w, "COM31")->trigger();
        com3.Send({0x10, 0x20, 0x30, 0x40});
        // Waits until all four bytes are in, so that the count of 0 after the reopen comes from
        // the reopen and not from bytes still under way.
        QTRY_COMPARE(w.port.ReceivedCount(), 4);

        // Without this the line would already be at the editor's settings, and a choice that
        // skipped the reopen would go unnoticed there.
        MoveLineAway(com3);
        Named<QAction>(w, "COM31")->trigger();
        QCOMPARE(w.port.ReceivedCount(), 0);
        QCOMPARE(Line(com3), kEditorLine);
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM3"});
        com3.Send({0x55});
        QTRY_COMPARE(w.port.ReceivedCount(), 1);
        // The new byte stands alone, so it landed at the start of the buffer and not behind the
        // old four.
        QCOMPARE(w.port.ReceivedBytes(), std::vector<std::uint8_t>{0x55});
    }

    void closeReleasesThePortAndDisablesLoad() {
        TestWindow& w = Start();
        // Start-up opened COM1, so Load is available; this makes the later disabled state the work
        // of Close.
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
        Named<QAction>(w, "N14")->trigger();
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"Close"});
        QVERIFY(!w.port.IsOpen());
        // A close gives up the buffer as well, unlike a failed open, which keeps an empty one.
        QVERIFY(!w.port.HasReceiveBuffer());
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        // Choosing "Close" again keeps it checked.
        Named<QAction>(w, "N14")->trigger();
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"Close"});
        QVERIFY(prompts.messages().isEmpty());
    }

    // The configuration is reached with the port closed, so that Load shows only what the
    // port choice makes of it.
    void choosingAPortEnablesLoadOnlyForAUsableConfiguration_data() {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<bool>("loadBefore");
        QTest::addColumn<bool>("loadAfter");
        QTest::newRow("file failed its tag check") << Configuration::WrongTag << false << false;
        QTest::newRow("open dialog cancelled") << Configuration::OpenCancelled << false << false;
        QTest::newRow("as started") << Configuration::AsStarted << false << true;
        QTest::newRow("new configuration") << Configuration::New << false << true;
        QTest::newRow("file opened") << Configuration::Opened << false << true;
        QTest::newRow("advanced file") << Configuration::Advanced << false << true;
        // The port choice can enable Load but does not disable it: an unusable configuration
        // leaves Load as it was, here enabled.
        QTest::newRow("no configuration, Load left enabled")
            << Configuration::OpenCancelled << true << true;
    }

    void choosingAPortEnablesLoadOnlyForAUsableConfiguration() {
        QFETCH(Configuration, configuration);
        QFETCH(bool, loadBefore);
        QFETCH(bool, loadAfter);
        TestWindow& w = Start();
        Named<QAction>(w, "N14")->trigger();
        Reach(configuration);
        // Comes after Reach, because reaching a configuration may change Load itself; the row's
        // starting state has to be the last word before the port is chosen.
        Named<QAction>(w, "N3")->setEnabled(loadBefore);

        Named<QAction>(w, "COM21")->trigger();
        QVERIFY(w.port.IsOpen());
        QCOMPARE(w.port.Record(), EditorPortRecord(2));
        QCOMPARE(Named<QAction>(w, "N3")->isEnabled(), loadAfter);
    }

    // A port that would not open counts as closed, as at start-up, whatever Load showed.
    void aMissingPortIsReportedAndCountsAsClosed_data() {
        QTest::addColumn<bool>("loadBefore");
        QTest::newRow("Load enabled") << true;
        QTest::newRow("Load disabled") << false;
    }

    void aMissingPortIsReportedAndCountsAsClosed() {
        QFETCH(bool, loadBefore);
        // Replaces the path that init gave COM5, before the window exists. FarSides unsets the
        // variable at the end, so later tests are not affected.
        qputenv(FarSides::Variable(5), "/nonexistent/zr5-test-com5");
        TestWindow& w = Start();
        ShowFields();
        Named<QAction>(w, "N3")->setEnabled(loadBefore);
        Named<QMenu>(w, "PopupMenu2")->popup(w.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(Named<QMenu>(w, "PopupMenu2")));
        QTest::mouseClick(Named<QMenu>(w, "PopupMenu2"), Qt::LeftButton, {},
                          Named<QMenu>(w, "PopupMenu2")->actionGeometry(PortItem(w, 5)).center());
        // Two messages in this order: the first names the port, the second is general.
        QCOMPARE(prompts.messageTexts(),
                 (QStringList{"Can't open COM5!", QString::fromUtf8("無法開啟 COM 連接埠")}));
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"Close"});
        QVERIFY(!w.port.IsOpen());
        QVERIFY(w.port.HasReceiveBuffer());
        QCOMPARE(w.port.ReceivedCount(), 0);
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());

        // The failure is not lasting: the next good port opens, enables Load even in the row where
        // it began disabled, and adds no third message.
        Named<QAction>(w, "COM61")->trigger();
        QVERIFY(w.port.IsOpen());
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM6"});
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
        QCOMPARE(prompts.messages().size(), 2);
    }

    void choosingABaudRateRewritesTheLineSettingsOfEveryKeyButTheLast() {
        TestWindow& w = Start();
        KeyTable before = StartUpTable();
        // Marks the record that the rewrite must skip, key 63 when counting from 0.
        before[63][offset::kLineSettings] = kLastRecordByte;
        Open(ConfigurationOf(before));
        ShowFields();

        // Only the baud box has a change handler, and only for what the user does.
        QTest::keyClick(Named<ComboBox>(w, "ComboBox5"), Qt::Key_Down);
        QTest::keyClick(Named<ComboBox>(w, "ComboBox5"), Qt::Key_Down);
        QTest::keyClick(Named<ComboBox>(w, "ComboBox6"), Qt::Key_Down);
        QCOMPARE(Named<ComboBox>(w, "ComboBox5")->currentText(), QStringLiteral("Even"));
        QCOMPARE(Named<ComboBox>(w, "ComboBox6")->currentText(), QStringLiteral("7 bits"));
        QCOMPARE(Named<ComboBox>(w, "ComboBox7")->currentText(), QStringLiteral("1 bit"));
        // Index changes made by code must not run the handler. Ending on index 5 also fixes where
        // the key presses below begin.
        Named<ComboBox>(w, "ComboBox8")->setItemIndex(7);
        Named<ComboBox>(w, "ComboBox8")->setItemIndex(5);
        // Asked before SavedTable, whose save would clear the mark and hide a wrong change.
        QVERIFY(!HasUnsavedChanges(w, prompts));
        const std::optional<KeyTable> untouched = SavedTable();
        QVERIFY(untouched);
        QVERIFY(*untouched == before);

        // From index 5 the three presses pass 6 and 7 and stop at 8, which is 38400. Each press is
        // a user's change, and the keys must end up with the last one.
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(Named<ComboBox>(w, "ComboBox8"), Qt::Key_Down);
        }
        QCOMPARE(Named<ComboBox>(w, "ComboBox8")->currentText(), QStringLiteral("38400"));
        QCOMPARE(w.port.Record(), EditorPortRecord(1));
        QCOMPARE(Line((*ports)[1]), kEditorLine);
        // The rewritten keys are a change: closing asks before it is lost.
        QVERIFY(HasUnsavedChanges(w, prompts));
        // Exactly one question so far: the earlier check, made when nothing had changed, did not
        // ask.
        QCOMPARE(prompts.messageTexts(), QStringList{QString::fromUtf8("是否儲存變更?")});
        const std::optional<KeyTable> rewritten = SavedTable();
        QVERIFY(rewritten);
        KeyTable expected = before;
        for (int key = 0; key < kKeyCount - 1; ++key) {
            // The high four bits are the baud index, 8 for 38400; the low four, F, come from
            // "Even", "7 bits" and "1 bit". So the parity and size choices, which wrote nothing by
            // themselves, are stored along with the rate.
            QCOMPARE((*rewritten)[key][offset::kLineSettings], std::uint8_t{0x8F});
            expected[key][offset::kLineSettings] = 0x8F;
        }
        QCOMPARE((*rewritten)[63][offset::kLineSettings], kLastRecordByte);
        // Comparing whole tables shows that no byte besides the line settings moved.
        QVERIFY(*rewritten == expected);
    }

    void aTypedBaudRateCountsAsNoSelection() {
        TestWindow& w = Start();
        ShowFields();
        Named<ComboBox>(w, "ComboBox8")->lineEdit()->selectAll();
        // The text matches no entry of the list, so the box has no selected index while it still
        // shows what was typed.
        QTest::keyClicks(Named<ComboBox>(w, "ComboBox8")->lineEdit(), QStringLiteral("12345"));
        QCOMPARE(Named<ComboBox>(w, "ComboBox8")->currentText(), QStringLiteral("12345"));
        const std::optional<KeyTable> saved = SavedTable();
        QVERIFY(saved);
        // Baud index -1 with "None", "8 bits", "1 bit".
        QCOMPARE((*saved)[0][offset::kLineSettings], std::uint8_t{0xF8});
        QCOMPARE((*saved)[62][offset::kLineSettings] >> 4, 15);
        // The last record is left out here too and keeps its empty byte.
        QCOMPARE((*saved)[63][offset::kLineSettings], kEmptyByte);
    }

    void changeBaudRateEditsTheCurrentKeysLineSettings_data() {
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("modified");
        // 0x72 is baud index 7, or 19200, with odd parity, 8 data bits and 2 stop bits in the low
        // 2. One rate faster is index 8, so 0x82: only the high four bits change. Saving as shown
        // stores the same byte and therefore counts as no change.
        QTest::newRow("save as shown")
            << DialogAnswer::SaveAsShown << 0x72 << "19200,1,8,2" << false;
        QTest::newRow("a faster rate")
            << DialogAnswer::NextBaudRateThenSave << 0x82 << "38400,1,8,2" << true;
        QTest::newRow("cancel") << DialogAnswer::NextBaudRateThenCancel << 0x72 << "" << false;
    }

    void changeBaudRateEditsTheCurrentKeysLineSettings() {
        QFETCH(DialogAnswer, answer);
        QFETCH(int, stored);
        QFETCH(QString, summary);
        QFETCH(bool, modified);
        TestWindow& w = Start();
        KeyTable table = StartUpTable();
        table[2][offset::kInUse] = 1;
        table[2][offset::kLineSettings] = 0x72;
        Open(ConfigurationOf(table));
        ShowFields();
        // The click makes key 2 the current one, the key that the dialog edits.
        QTest::mouseClick(testing::KeyNameBox(w, 2), Qt::LeftButton);
        QCOMPARE(testing::ShownKey(w), 2);
        // Selecting the key showed its line settings already; only a fresh showing refills them.
        Named<EditBox>(w, "Edit167")->clear();
        KeyTable expected = table;
        expected[2][offset::kLineSettings] = static_cast<std::uint8_t>(stored);

        QStringList shown;
        WhenTheDialogShows([&](TForm2& dialog) {
            shown = Shown(dialog);
            if (answer != DialogAnswer::SaveAsShown) {
                QTest::keyClick(dialog.ComboBox2, Qt::Key_Down);
            }
            QTest::mouseClick(
                answer == DialogAnswer::NextBaudRateThenCancel ? dialog.Button2 : dialog.Button1,
                Qt::LeftButton);
        });
        // Returns only when the dialog has ended, so the values noted by the lambda are ready
        // below.
        Named<QAction>(w, "N8")->trigger();

        QVERIFY(dialogWasModal);
        QCOMPARE(shown, (QStringList{"19200", QString::fromUtf8("奇數(Odd)"), "8 bits", "2 bits"}));
        QVERIFY(!w.Form2->isVisible());
        // Saving shows the key again; cancelling leaves the window as it was.
        QCOMPARE(Named<EditBox>(w, "Edit167")->text(), summary);
        // Must come before SavedTable, because saving clears the mark.
        QCOMPARE(HasUnsavedChanges(w, prompts), modified);
        const std::optional<KeyTable> saved = SavedTable();
        QVERIFY(saved);
        QVERIFY(*saved == expected);
    }

    void changeBaudRateWithoutACurrentKeyWritesNothing() {
        TestWindow& w = Start();
        // No key has been selected since start-up, so the dialog has no record to write to.
        const std::optional<KeyTable> before = SavedTable();
        QVERIFY(before);
        WhenTheDialogShows([](TForm2& dialog) {
            QTest::keyClick(dialog.ComboBox2, Qt::Key_Down);
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        });
        Named<QAction>(w, "N8")->trigger();
        QVERIFY(dialogWasModal);
        // Proves that the dialog was really accepted; a cancelled one would leave the table
        // unchanged as well and prove nothing.
        QCOMPARE(w.Form2->result(), int(QDialog::Accepted));
        QVERIFY(!HasUnsavedChanges(w, prompts));
        // A failed second save gives nullopt, which does not equal the table held in before, so it
        // cannot pass as unchanged.
        QVERIFY(SavedTable() == before);
    }
};

// Makes the QApplication that widgets need and runs the test slots on a single object, which is
// why init and cleanup reset what the tests share.
QTEST_MAIN(PortSettingsWindowTest)
#include "port_settings_window_test.moc"
