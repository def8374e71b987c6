#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "configured_job.h"
#include "download/download_exchange.h"
#include "expected_frames.h"
#include "platform/clock.h"
#include "port_on_device.h"
#include "roomy_panel.h"
#include "virtual_panel.h"

namespace zr5 {
namespace {

class StatusLog final : public DownloadObserver {
public:
    void StatusChanged(DownloadStatus status) override { statuses.push_back(status); }
    void BlocksAcknowledged(int acknowledged, int) override { acknowledgedBlocks = acknowledged; }

    std::vector<DownloadStatus> statuses;
    int acknowledgedBlocks = -1;
};

// The blocks of keys not in use carry 1, 2 and 3, the relay values of ConfiguredJob.
std::vector<Frame> ExpectedFrames(const DownloadJob& job, int blocks) {
    std::vector<Frame> frames{expected::ConnectRequest()};
    for (int i = 0; i < blocks; ++i) {
        frames.push_back(expected::KeyBlock(job.table[i], i, 1, 2, 3));
    }
    return frames;
}

struct PanelRun {
    const char* name;
    PanelBehaviour behaviour;
    DownloadStatus result;
    int keysSent;  // distinct key blocks

    friend void PrintTo(const PanelRun& run, std::ostream* os) { *os << run.name; }
};

PanelBehaviour Panel(auto change) {
    PanelBehaviour behaviour = RoomyPanel();
    change(behaviour);
    return behaviour;
}

class DownloadToVirtualPanel : public testing::TestWithParam<PanelRun> {};

INSTANTIATE_TEST_SUITE_P(
    Panels, DownloadToVirtualPanel,
    testing::Values(PanelRun{"WellBehaved", RoomyPanel(), DownloadStatus::Succeeded, 63},
                    PanelRun{"RejectsBlock3Twice", Panel([](PanelBehaviour& b) {
                                 b.rejectBlock = 3;
                                 b.rejectTimes = 2;
                             }),
                             DownloadStatus::Failed, 4},
                    PanelRun{"OtherProduct",
                             Panel([](PanelBehaviour& b) { b.identity = "QTN R-6170"; }),
                             DownloadStatus::WrongIdentity, 0}),
    [](const testing::TestParamInfo<PanelRun>& info) { return info.param.name; });

// Real time and a real pseudo-terminal, with a panel that answers late enough to leave the
// exchange's pause after each block wide room on a busy machine.
TEST_P(DownloadToVirtualPanel, PanelReceivesExactlyTheFramesSent) {
    const PanelRun& run = GetParam();
    VirtualPanel panel(run.behaviour);
    PortOnDevice port(panel.DevicePath());
    SystemClock clock;
    StatusLog log;
    DownloadExchange exchange(port.Near(), clock, log);
    const DownloadJob job = ConfiguredJob();

    EXPECT_EQ(exchange.Run(job), run.result);

    EXPECT_EQ(log.statuses.back(), run.result);
    std::vector<Frame> expected = ExpectedFrames(job, run.keysSent);
    if (run.result == DownloadStatus::Failed) {
        expected.push_back(expected.back());  // the rejected block went twice, then nothing
    }
    EXPECT_EQ(panel.Frames(), expected);
}

}  // namespace
}  // namespace zr5
