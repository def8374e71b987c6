// The exchange over the editor's own driver, run on a worker thread as the download dialog
// runs it, against the virtual panel on a pseudo-terminal.
#include "serial/serial_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "download/download_exchange.h"
#include "expected_frames.h"
#include "platform/clock.h"
#include "roomy_panel.h"
#include "virtual_panel.h"

namespace zr5 {
namespace {

class SilentReporter final : public SerialReporter {
public:
    void ShowMessage(std::string_view text, Icon) override { messages.emplace_back(text); }
    void DebugLine(std::string_view) override {}
    std::vector<std::string> messages;
};

class StatusLog final : public DownloadObserver {
public:
    void StatusChanged(DownloadStatus status) override { statuses.push_back(status); }
    void BlocksAcknowledged(int, int) override {}
    std::vector<DownloadStatus> statuses;
};

// A block turned down twice ends the download; the exchange blocks on the driver's receive
// buffer for every answer, while the driver's watch thread fills it.
TEST(SerialLink, ExchangeOnAWorkerThreadThroughTheDriver) {
    PanelBehaviour behaviour = RoomyPanel();
    behaviour.rejectBlock = 2;
    behaviour.rejectTimes = 2;
    VirtualPanel panel(behaviour);
    setenv("ZR5_COM1", panel.DevicePath().c_str(), 1);
    SilentReporter reporter;
    SerialPort port(reporter);
    port.OpenSerial(19200, 8, Parity::None, StopBits::One);
    ASSERT_TRUE(port.IsOpen());
    SerialLink link(port);
    DownloadJob job;
    ResetAtStartUp(job.table);

    StatusLog log;
    DownloadStatus result = DownloadStatus::Connecting;
    std::thread worker([&] {
        SystemClock clock;
        DownloadExchange exchange(link, clock, log);
        result = exchange.Run(job);
    });
    worker.join();

    EXPECT_EQ(result, DownloadStatus::Failed);
    EXPECT_EQ(log.statuses,
              (std::vector<DownloadStatus>{DownloadStatus::Connecting, DownloadStatus::Downloading,
                                           DownloadStatus::Failed}));
    std::vector<Frame> expected{expected::ConnectRequest()};
    for (const int key : {0, 1, 2, 2}) {
        expected.push_back(expected::KeyBlock(job.table[key], key, 255, 255, 255));
    }
    ASSERT_TRUE(panel.WaitForFrames(expected.size(), std::chrono::seconds(20)));
    EXPECT_EQ(panel.Frames(), expected);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(reporter.messages.empty());
    unsetenv("ZR5_COM1");
}

}  // namespace
}  // namespace zr5
