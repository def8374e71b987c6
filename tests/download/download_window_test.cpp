// The Load command end to end: the editor's window and driver, a virtual panel on a
// pseudo-terminal, real time.
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "download_fixture.h"
#include "expected_frames.h"
#include "history/download_history.h"
#include "support/window_as_user.h"

using zr5::EditBox;
using zr5::Frame;
using zr5::KeyRecord;
using zr5::PanelBehaviour;
using zr5::RoomyPanel;
using zr5::TForm5;
using zr5::VirtualPanel;
using zr5::testing::TestWindow;
using namespace zr5::testing;

namespace {

// Every byte of a record distinct from its neighbours' and from the empty value, with the
// in-use mark and the key's own index where the record keeps them.
KeyRecord InUseRecord(int key) {
    KeyRecord record{};
    for (int b = 0; b < zr5::kRecordSize; ++b) {
        record[b] = static_cast<std::uint8_t>((key * 37 + b) % 0xFF);
    }
    record[zr5::offset::kInUse] = 1;
    record[zr5::offset::kKeyIndex] = static_cast<std::uint8_t>(key);
    return record;
}

std::vector<Frame> ExpectedFrames(const zr5::KeyTable& table, int blocks, std::uint8_t relay1,
                                  std::uint8_t relay2, std::uint8_t relay3) {
    std::vector<Frame> frames{zr5::expected::ConnectRequest()};
    for (int i = 0; i < blocks; ++i) {
        frames.push_back(zr5::expected::KeyBlock(table[i], i, relay1, relay2, relay3));
    }
    return frames;
}

// What the dialog showed once its OK button came up.
struct Outcome {
    bool activated = false;
    bool ended = false;
    QString text;
    bool textCentred = false;
    bool okShown = false;
    bool closedByOk = false;
    bool noticeShown = false;
    QString notice;
};

// The downloads recorded in the data folder `dataHome`, newest first.
zr5::DownloadHistory HistoryIn(const QTemporaryDir& dataHome) {
    return zr5::ListDownloads(std::filesystem::path(dataHome.path().toStdString()) / "zr5" /
                              "downloads");
}

// Points the history at `dataHome` until the end of the scope.
[[nodiscard]] auto DataHomeIn(const QTemporaryDir& dataHome) {
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    return qScopeGuard([before] { qputenv("XDG_DATA_HOME", before); });
}

}  // namespace

class DownloadWindowTest : public QObject {
    Q_OBJECT

private:
    zr5::ScriptedPrompts prompts;
    QTemporaryDir files;

    std::unique_ptr<TestWindow> WindowOn(const VirtualPanel& panel) {
        return zr5::testing::WindowOn(panel, prompts);
    }

    QString ConfigPath() const { return files.filePath(QStringLiteral("download.zr5")); }

    // Opens `table` from a file as the user does; true when Load can then be chosen, which
    // needs the file to have been read and the port to be open.
    bool Open(TestWindow& window, const zr5::KeyTable& table, int model,
              std::int32_t advanced = 0) {
        OpenConfig(window, prompts, ConfigPath(), ConfigurationOf(table, model, advanced));
        return Named<QAction>(window, "N3")->isEnabled();
    }

    // Triggers "載入". Inside the modal dialog it opens, `during` runs once the dialog has
    // been activated; then the test waits for the result, runs `afterResult` and clicks OK.
    Outcome Download(TestWindow& window, const std::function<void(TForm5&)>& during = {},
                     const std::function<void(TForm5&)>& afterResult = {}) {
        Outcome outcome;
        const auto beforeOk = [&](TForm5& dialog) {
            outcome.activated =
                QTest::qWaitFor([&] { return dialog.Timer3->isActive(); }, kPatienceMs);
            if (during) {
                during(dialog);
            }
            outcome.ended = QTest::qWaitFor(
                [&] { return ShowsResult(dialog) || !dialog.isVisible(); }, kPatienceMs);
            if (afterResult) {
                afterResult(dialog);
            }
            outcome.text = dialog.Label1->text();
            const QRect label = dialog.Label1->geometry();
            outcome.textCentred = label.size() == dialog.Label1->sizeHint() &&
                                  label.left() == (dialog.width() - label.width()) / 2 &&
                                  label.top() == (dialog.height() - label.height()) / 3;
            outcome.okShown = dialog.Button1->isVisible();
            outcome.noticeShown = dialog.Label2->isVisible();
            outcome.notice = dialog.Label2->text();
        };
        const auto afterOk = [&](TForm5& dialog) {
            outcome.closedByOk = !dialog.isVisible() && !dialog.Button1->isVisible();
        };
        InsideDownloadDialog(
            window, [&] { Named<QAction>(window, "N3")->trigger(); }, beforeOk, afterOk);
        return outcome;
    }

    // The connect step has failed, or the download step has ended.
    static bool ShowsResult(const TForm5& dialog) {
        const bool stepsOver = !dialog.Timer2->isActive() && !dialog.Exchanging();
        const bool result = !dialog.Connected || !dialog.Timer3->isActive();
        return stepsOver && result && dialog.Button1->isVisible();
    }

    // The port is as start-up opened it: COM1 at 19200 baud, 8 data bits, no parity, one stop.
    static void VerifyPortUnchanged(const TestWindow& window) {
        QVERIFY(window.port.IsOpen());
        QVERIFY(window.port.WatchThreadRunning());
        const zr5::SerialRecord& record = window.port.Record();
        QCOMPARE(record.portNumber, std::uint8_t{1});
        QCOMPARE(record.baudRate, 19200u);
        QCOMPARE(record.dataBits, std::uint8_t{8});
        QVERIFY(record.parity == zr5::Parity::None);
        QVERIFY(record.stopBits == zr5::StopBits::One);
    }

    static void VerifyFrames(const VirtualPanel& panel, const std::vector<Frame>& expected) {
        QVERIFY(panel.WaitForFrames(expected.size(), std::chrono::milliseconds(kPatienceMs)));
        const std::vector<Frame> frames = panel.Frames();
        QCOMPARE(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] != expected[i]) {
                QFAIL(qPrintable(QStringLiteral("frame %1 differs").arg(i)));
            }
        }
    }

private slots:
    void cleanup() {
        QCOMPARE(prompts.messageTexts(), QStringList());
        prompts.clear();
    }

    // A 5170 configuration with keys 0 and 5 stored. The window keeps running its own
    // timers while the blocks go out, and the close box cannot end the exchange.
    void storedKeysDownloadWhileTheWindowStaysAlive() {
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[0] = InUseRecord(0);
        table[5] = InUseRecord(5);
        QVERIFY(Open(*window, table, zr5::kModel5170));
        Named<EditBox>(*window, "Edit183")->setText(QStringLiteral("7"));
        Named<EditBox>(*window, "Edit184")->setText(QStringLiteral("8"));
        Named<EditBox>(*window, "Edit185")->setText(QStringLiteral("9"));

        bool blocksGoingOut = false;
        int ticksWhileExchanging = 0;
        bool closedDuringExchange = true;
        bool progressShown = false;
        QString textDuringBlocks;
        const Outcome outcome = Download(*window, [&](TForm5& dialog) {
            blocksGoingOut = QTest::qWaitFor(
                [&] { return dialog.Connected && dialog.Exchanging(); }, kPatienceMs);
            textDuringBlocks = dialog.Label1->text();
            QTimer ticker;
            // Stopped at the third, since one pass of the wait below may run several ticks.
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                ticksWhileExchanging += dialog.Exchanging() ? 1 : 0;
                if (ticksWhileExchanging == 3) {
                    ticker.stop();
                }
            });
            ticker.start(10);
            const bool ticked = QTest::qWaitFor(
                [&] { return ticksWhileExchanging >= 3 || !dialog.Exchanging(); }, kPatienceMs);
            dialog.close();
            closedDuringExchange = !ticked || !dialog.isVisible();
            progressShown =
                QTest::qWaitFor([&] { return dialog.ProgressBar1->isVisible(); }, kPatienceMs);
        });

        QVERIFY(outcome.activated);
        QVERIFY(blocksGoingOut);
        QCOMPARE(textDuringBlocks, kDownloading);
        QCOMPARE(ticksWhileExchanging, 3);
        QVERIFY(!closedDuringExchange);
        QVERIFY(progressShown);
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kSucceeded);
        QVERIFY(outcome.textCentred);
        QVERIFY(outcome.okShown);
        QVERIFY(outcome.closedByOk);
        QCOMPARE(window->Form5->ProgressBar1->value(), 63);
        QCOMPARE(window->Form5->ProgressBar1->maximum(), 63);
        VerifyFrames(panel, ExpectedFrames(table, 63, 7, 8, 9));
        VerifyPortUnchanged(*window);
    }

    // The blocks go out as soon as the panel's identity is in, with no tick of Timer3 needed:
    // with Timer3 stopped once the dialog is activated, the download still runs to the end.
    void blocksFollowTheIdentityWithoutWaitingForATick() {
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[2] = InUseRecord(2);
        QVERIFY(Open(*window, table, zr5::kModel5170));
        Named<EditBox>(*window, "Edit183")->setText(QStringLiteral("7"));
        Named<EditBox>(*window, "Edit184")->setText(QStringLiteral("8"));
        Named<EditBox>(*window, "Edit185")->setText(QStringLiteral("9"));

        const Outcome outcome = Download(*window, [](TForm5& dialog) { dialog.Timer3->stop(); });

        QVERIFY(outcome.activated);
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kSucceeded);
        // Without a tick on the way, the bar still ends on every block taken.
        QCOMPARE(window->Form5->ProgressBar1->value(), 63);
        VerifyFrames(panel, ExpectedFrames(table, 63, 7, 8, 9));
    }

    // An advanced configuration sends record 63 as a 64th block, here after the panel has
    // turned it down once.
    void advancedConfigurationSendsRecord63Last() {
        PanelBehaviour behaviour = RoomyPanel();
        behaviour.rejectBlock = 63;
        behaviour.rejectTimes = 1;
        VirtualPanel panel(behaviour);
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[2] = InUseRecord(2);
        table[63] = InUseRecord(63);
        QVERIFY(Open(*window, table, zr5::kModel5170, 1));

        const Outcome outcome = Download(*window);

        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kSucceeded);
        QVERIFY(outcome.okShown);
        std::vector<Frame> expected = ExpectedFrames(table, 64, 255, 255, 255);
        expected.push_back(expected.back());
        VerifyFrames(panel, expected);
        QCOMPARE(panel.Frames().back()[7], table[63][3]);
        VerifyPortUnchanged(*window);
    }

    // With no key in use every block is the empty-key form, carrying its index and the relay
    // values read from the three relay texts.
    void noKeyInUseSendsEveryIndexWithTheRelayTexts() {
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        const zr5::KeyTable table = StartUpTable();
        QVERIFY(Open(*window, table, zr5::kModel5170));
        Named<EditBox>(*window, "Edit183")->setText(QStringLiteral("300"));
        Named<EditBox>(*window, "Edit184")->setText(QStringLiteral("abc"));
        Named<EditBox>(*window, "Edit185")->setText(QString());

        const Outcome outcome = Download(*window);

        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kSucceeded);
        VerifyFrames(panel, ExpectedFrames(table, 63, 44, 255, 255));
        for (int i = 0; i < 63; ++i) {
            QCOMPARE(panel.Frames()[i + 1][6], static_cast<std::uint8_t>(i));
        }
    }

    // Each download, whatever its end, is recorded with what the window sent.
    void downloadsAreRecordedInTheHistory() {
        QTemporaryDir dataHome;
        const auto restore = DataHomeIn(dataHome);
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[2] = InUseRecord(2);
        QVERIFY(Open(*window, table, zr5::kModel6170));
        QCOMPARE(Download(*window).text, kSucceeded);
        PanelBehaviour silent = RoomyPanel();
        silent.silent = true;
        VirtualPanel silentPanel(silent);
        auto second = WindowOn(silentPanel);
        const Outcome failed = Download(*second);
        QCOMPARE(failed.text, kNoAnswer);
        QVERIFY(!failed.noticeShown);

        const zr5::DownloadHistory history = HistoryIn(dataHome);
        QCOMPARE(history.entries.size(), std::size_t{2});
        const zr5::DownloadRecord& latest = history.entries[0];
        QCOMPARE(latest.statusText, kNoAnswer.toStdString());
        QCOMPARE(latest.portDevice, silentPanel.DevicePath());
        QCOMPARE(latest.blocksAcknowledged, 0);
        // That window's configuration came from no file.
        QCOMPARE(latest.filePath, std::string());
        const zr5::DownloadRecord& entry = history.entries[1];
        QCOMPARE(entry.program, std::string("zr5-editor 2.0"));
        QCOMPARE(entry.portName, std::string("COM1"));
        QCOMPARE(entry.portDevice, panel.DevicePath());
        QCOMPARE(entry.filePath, ConfigPath().toStdString());
        QCOMPARE(entry.statusText, std::string("載入成功"));
        QVERIFY(!entry.exitStatus);
        QCOMPARE(entry.blocksAcknowledged, 63);
        QCOMPARE(entry.blocksTotal, 63);
        QCOMPARE(entry.model, 6170);
        QCOMPARE(entry.tag, std::string("5170"));
        // The key table as the file's first 13,696 bytes, record 2 where it stands.
        QCOMPARE(entry.configuration.size(), std::size_t{13736});
        const KeyRecord& sent = table[2];
        QVERIFY(std::equal(sent.begin(), sent.end(), entry.configuration.begin() + 2 * 214));
        QCOMPARE(entry.configuration[13732], std::uint8_t{6170 & 0xFF});
        QCOMPARE(entry.configuration[13733], std::uint8_t{6170 >> 8});
    }

    // A file where the history's folder should be: root could write anywhere else.
    void aHistoryThatCannotBeWrittenIsANoticeBesideTheResult() {
        QTemporaryDir dataHome;
        const auto restore = DataHomeIn(dataHome);
        QFile blocker(dataHome.filePath(QStringLiteral("zr5")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        const zr5::KeyTable table = StartUpTable();
        QVERIFY(Open(*window, table, zr5::kModel5170));

        const Outcome outcome = Download(*window);

        QCOMPARE(outcome.text, kSucceeded);
        QVERIFY(outcome.textCentred);
        QVERIFY(outcome.noticeShown);
        QCOMPARE(outcome.notice, QStringLiteral("cannot record the download in ") +
                                     dataHome.path() +
                                     QStringLiteral("/zr5/downloads: Not a directory"));
        VerifyFrames(panel, ExpectedFrames(table, 63, 255, 255, 255));
    }

    void failureShowsItsTextAndSendsNothingMore_data() {
        QTest::addColumn<PanelBehaviour>("behaviour");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("blocksSent");
        QTest::addColumn<int>("barValue");  // -1: the bar is hidden

        PanelBehaviour silent = RoomyPanel();
        silent.silent = true;
        PanelBehaviour otherProduct = RoomyPanel();
        otherProduct.identity = "QTN R-6170";
        PanelBehaviour sevenBytes = RoomyPanel();
        sevenBytes.shortAnswer = true;
        PanelBehaviour rejectsTwice = RoomyPanel();
        rejectsTwice.rejectBlock = 3;
        rejectsTwice.rejectTimes = 2;
        PanelBehaviour stopsAfterBlock2 = RoomyPanel();
        stopsAfterBlock2.stopAfterBlock = 2;

        QTest::newRow("silent") << silent << kNoAnswer << std::vector<int>{} << -1;
        QTest::newRow("other identity")
            << otherProduct << kWrongIdentity << std::vector<int>{} << -1;
        QTest::newRow("seven-byte answer")
            << sevenBytes << kWrongIdentity << std::vector<int>{} << -1;
        QTest::newRow("block rejected twice")
            << rejectsTwice << kFailed << std::vector<int>{0, 1, 2, 3, 3} << 3;
        QTest::newRow("no answer after block 2")
            << stopsAfterBlock2 << kNoAnswer << std::vector<int>{0, 1, 2, 3} << -1;
    }

    void failureShowsItsTextAndSendsNothingMore() {
        QFETCH(PanelBehaviour, behaviour);
        QFETCH(QString, text);
        QFETCH(std::vector<int>, blocksSent);
        QFETCH(int, barValue);
        VirtualPanel panel(behaviour);
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[1] = InUseRecord(1);
        QVERIFY(Open(*window, table, zr5::kModel5170));

        const Outcome outcome = Download(*window);

        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, text);
        QVERIFY(outcome.textCentred);
        QVERIFY(outcome.okShown);
        QVERIFY(outcome.closedByOk);
        // The six-line no-answer text has the bar's room; a rejection leaves the blocks taken.
        QCOMPARE(window->Form5->ProgressBar1->isHidden(), barValue < 0);
        if (barValue >= 0) {
            QCOMPARE(window->Form5->ProgressBar1->value(), barValue);
        }
        std::vector<Frame> expected{zr5::expected::ConnectRequest()};
        for (const int key : blocksSent) {
            expected.push_back(zr5::expected::KeyBlock(table[key], key, 255, 255, 255));
        }
        VerifyFrames(panel, expected);
        VerifyPortUnchanged(*window);
    }

    // Coming back to the dialog from another window once the download has ended starts no
    // second one: only "載入" showing the dialog does.
    void returningToTheDialogStartsNoSecondDownload() {
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        const zr5::KeyTable table = StartUpTable();
        QVERIFY(Open(*window, table, zr5::kModel5170));

        bool otherActivated = false;
        bool dialogActivatedAgain = false;
        QString textOnReturn;
        bool connectStepOnReturn = true;
        bool resultAgain = false;
        const Outcome outcome = Download(*window, {}, [&](TForm5& dialog) {
            QWidget other;
            other.setWindowTitle(QStringLiteral("Other"));
            other.show();
            other.activateWindow();
            otherActivated = QTest::qWaitForWindowActive(&other, kPatienceMs);
            dialog.activateWindow();
            dialogActivatedAgain = QTest::qWaitForWindowActive(&dialog, kPatienceMs);
            textOnReturn = dialog.Label1->text();
            connectStepOnReturn = dialog.Timer2->isActive();
            // A download that the return started ends before the frames are counted.
            resultAgain = QTest::qWaitFor([&] { return ShowsResult(dialog); }, kPatienceMs);
        });

        QVERIFY(otherActivated);
        QVERIFY(dialogActivatedAgain);
        QCOMPARE(textOnReturn, kSucceeded);
        QVERIFY(!connectStepOnReturn);
        QVERIFY(resultAgain);
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kSucceeded);
        VerifyFrames(panel, ExpectedFrames(table, 63, 255, 255, 255));
    }

    // The program ends while the key blocks go out, the way main ends it: the event loops
    // stop with the exchange under way, and then the windows are destroyed. The exchange must
    // end before the port goes; a worker that used the destroyed port would be caught by
    // AddressSanitizer.
    void programEndDuringTheBlocksEndsTheExchangeBeforeThePort() {
        VirtualPanel panel(RoomyPanel());
        auto window = WindowOn(panel);
        zr5::KeyTable table = StartUpTable();
        table[0] = InUseRecord(0);
        QVERIFY(Open(*window, table, zr5::kModel5170));
        TForm5* dialog = window->Form5.get();

        bool blocksGoingOut = false;
        QTimer::singleShot(0, window.get(), [&] {
            QTimer::singleShot(0, dialog, [&] {
                blocksGoingOut = QTest::qWaitFor(
                    [&] { return dialog->Connected && dialog->Exchanging(); }, kPatienceMs);
                QCoreApplication::exit(0);
            });
            Named<QAction>(*window, "N3")->trigger();
        });
        QCoreApplication::exec();
        QVERIFY(blocksGoingOut);
        // The 63 blocks take the roomy panel more than 17 s; they have only just begun.
        QVERIFY(dialog->Exchanging());
        window.reset();

        const std::vector<Frame> frames = panel.Frames();
        QVERIFY(!frames.empty());
        QVERIFY(frames.size() <= 64);
        const std::vector<Frame> expected =
            ExpectedFrames(table, static_cast<int>(frames.size()) - 1, 255, 255, 255);
        QVERIFY(frames == expected);
    }

    // Escape does not close the dialog. Only its own click hides the OK button: after the
    // close box it is still there when the dialog comes up again, and the next Load starts
    // over at the connect step.
    void closeBoxLeavesTheOkButtonForTheNextLoad() {
        PanelBehaviour silent = RoomyPanel();
        silent.silent = true;
        VirtualPanel panel(silent);
        auto window = WindowOn(panel);
        TForm5& dialog = *window->Form5;

        bool closed = false;
        bool escapeClosed = true;
        QTimer::singleShot(0, &dialog, [&] {
            if (QTest::qWaitFor([&] { return dialog.Timer3->isActive() && ShowsResult(dialog); },
                                kPatienceMs)) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
                escapeClosed = !dialog.isVisible();
                dialog.close();
                closed = !dialog.isVisible();
            }
        });
        Named<QAction>(*window, "N3")->trigger();
        QVERIFY(!escapeClosed);
        QVERIFY(closed);

        QString textAtActivation;
        bool okAtActivation = false;
        const Outcome outcome = Download(*window, [&](TForm5& shown) {
            textAtActivation = shown.Label1->text();
            okAtActivation = shown.Button1->isVisible();
        });
        QCOMPARE(textAtActivation, kConnecting);
        QVERIFY(okAtActivation);
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.text, kNoAnswer);
        VerifyFrames(panel, {zr5::expected::ConnectRequest(), zr5::expected::ConnectRequest()});
    }
};

QTEST_MAIN(DownloadWindowTest)
#include "download_window_test.moc"
