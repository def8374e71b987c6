// A far side that misbehaves during "載入": the editor's window and driver, a virtual panel on a
// pseudo-terminal, real time. Each fault ends the download with its status and leaves the port
// and the Load command in a state from which the next download starts cleanly.
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

#include "download/load_controller.h"
#include "download_fixture.h"

using zr5::PanelBehaviour;
using zr5::TForm5;
using zr5::VirtualPanel;
using zr5::testing::TestWindow;
using namespace zr5::testing;

namespace {

// Only reached when something is broken: the news of a lost port crosses from the driver's
// thread to the window's in a moment.
constexpr int kNewsMs = 30'000;

const QString kCom1Lost = QStringLiteral(u"COM1 連接埠已中斷\nhung up or removed");

PanelBehaviour With(const std::function<void(PanelBehaviour&)>& change) {
    PanelBehaviour behaviour = zr5::RoomyPanel();
    change(behaviour);
    return behaviour;
}

QStringList CheckedPortMenuItems(const TestWindow& w) {
    QStringList checked;
    for (const QAction* item : Named<QMenu>(w, "PopupMenu2")->actions()) {
        if (item->isChecked()) {
            checked << item->text();
        }
    }
    return checked;
}

// Runs `start`, which shows the download dialog, waits for the download's result, reads it
// and presses OK. Gives the status text, or nothing when no result came.
QString Download(TestWindow& window, const std::function<void()>& start) {
    QString status;
    InsideDownloadDialog(window, start, [&](TForm5& dialog) {
        const bool ended = QTest::qWaitFor(
            [&] {
                return dialog.isVisible() && !dialog.Timer2->isActive() && !dialog.Exchanging() &&
                       dialog.Button1->isVisible();
            },
            kPatienceMs);
        if (ended) {
            status = dialog.Label1->text();
        }
    });
    return status;
}

QString LoadFromMenu(TestWindow& window) {
    return Download(window, [&] { Named<QAction>(window, "N3")->trigger(); });
}

// As if something asked for a download while Load is disabled.
QString LoadAnyway(TestWindow& window) {
    return Download(window, [&] { window.findChild<zr5::LoadController*>()->N3Click(); });
}

}  // namespace

class FarSideFaultsTest : public QObject {
    Q_OBJECT

    zr5::ScriptedPrompts prompts;

    std::unique_ptr<TestWindow> WindowOn(const VirtualPanel& panel) {
        return zr5::testing::WindowOn(panel, prompts);
    }

private slots:
    void cleanup() {
        prompts.clear();
        qunsetenv("ZR5_COM1");
    }

    void faults_data() {
        QTest::addColumn<PanelBehaviour>("behaviour");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("portLost");
        QTest::addColumn<QString>("secondStatus");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("hang-up during the download")
            << With([](PanelBehaviour& b) { b.hangUpAtBlock = 3; }) << kNoAnswer << true
            << kNoAnswer << QStringList{kCom1Lost};
        QTest::newRow("garbage burst for the identity")
            << With([](PanelBehaviour& b) { b.garbageConnects = 1; }) << kWrongIdentity << false
            << kSucceeded << QStringList{};
        // The late "OK" comes long after the editor gave up; the panel is still busy with it
        // when the second download asks it to connect.
        QTest::newRow("answer after the time-out") << With([](PanelBehaviour& b) {
            b.lateBlock = 2;
            b.lateDelayMs = 10'000;
        }) << kNoAnswer << false << kNoAnswer << QStringList{};
    }

    void faults() {
        QFETCH(PanelBehaviour, behaviour);
        QFETCH(QString, status);
        QFETCH(bool, portLost);
        QFETCH(QString, secondStatus);
        QFETCH(QStringList, messages);
        VirtualPanel panel(behaviour);
        auto window = WindowOn(panel);
        TestWindow& w = *window;
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());

        QCOMPARE(LoadFromMenu(w), status);

        QTRY_COMPARE_WITH_TIMEOUT(prompts.messageTexts(), messages, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(CheckedPortMenuItems(w), QStringList{portLost ? "Close" : "COM1"},
                                  kPatienceMs);
        QCOMPARE(w.port.Lost(), portLost);
        QCOMPARE(Named<QAction>(w, "N3")->isEnabled(), !portLost);
        QCOMPARE(portLost ? LoadAnyway(w) : LoadFromMenu(w), secondStatus);
        // Told once, and no write error on a port that is gone.
        QCOMPARE(prompts.messageTexts(), messages);
    }

    // The device of a lost port is back: choosing the port again opens it and Load works.
    void aLostPortReopensFromThePortMenu() {
        auto gone =
            std::make_unique<VirtualPanel>(With([](PanelBehaviour& b) { b.hangUpAtBlock = 0; }));
        auto window = WindowOn(*gone);
        TestWindow& w = *window;
        QCOMPARE(LoadFromMenu(w), kNoAnswer);
        QTRY_VERIFY_WITH_TIMEOUT(!Named<QAction>(w, "N3")->isEnabled(), kNewsMs);
        gone.reset();

        VirtualPanel back(zr5::RoomyPanel());
        qputenv("ZR5_COM1", QByteArray::fromStdString(back.DevicePath()));
        Named<QAction>(w, "COM11")->trigger();
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"COM1"});
        QVERIFY(!w.port.Lost());
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
        QCOMPARE(LoadFromMenu(w), kSucceeded);
        QCOMPARE(prompts.messageTexts(), QStringList{kCom1Lost});
    }

    // Start-up could not open COM1: the port counts as closed, whatever the image.
    void aStartUpWithoutCom1ShowsThePortClosed() {
        qputenv("ZR5_COM1", "/nonexistent/zr5-test-com1");
        auto window = zr5::testing::MakeTestWindow(prompts);
        TestWindow& w = *window;
        QCOMPARE(prompts.messageTexts(),
                 (QStringList{"Can't open COM1!", QStringLiteral(u"無法開啟 COM 連接埠")}));
        QCOMPARE(CheckedPortMenuItems(w), QStringList{"Close"});
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        Named<QAction>(w, "N51701")->trigger();
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());

        VirtualPanel panel(zr5::RoomyPanel());
        qputenv("ZR5_COM1", QByteArray::fromStdString(panel.DevicePath()));
        Named<QAction>(w, "COM11")->trigger();
        QVERIFY(Named<QAction>(w, "N3")->isEnabled());
    }
};

QTEST_MAIN(FarSideFaultsTest)
#include "far_side_faults_test.moc"
