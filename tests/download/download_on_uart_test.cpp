// The download over the editor's driver on a simulated UART, the virtual panel's core playing
// the panel on the far side: frames take their real time on the line, so a pause, a purge or
// a reset that comes too early shows here as it would on real equipment.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <vector>

#include "configured_job.h"
#include "download/download_exchange.h"
#include "expected_frames.h"
#include "frame_splitter.h"
#include "panel_responder.h"
#include "platform/clock.h"
#include "recording_reporter.h"
#include "roomy_panel.h"
#include "serial/serial_link.h"
#include "simulated_uart.h"

namespace zr5 {
namespace {

using simulated::FarSide;
using simulated::LineCharacter;

constexpr SerialSettings k19200{19200, 8, Parity::None, StopBits::One};
constexpr SerialSettings k9600{9600, 8, Parity::None, StopBits::One};

// The panel on the far side: reads frames out of what its UART read, answers each after the
// behaviour's delay at its own settings, and keeps the frames.
class UartPanel {
public:
    UartPanel(FarSide& far, PanelBehaviour behaviour) : far_(far), responder_(behaviour) {
        far_.SetResponder([this](const LineCharacter& character) { Take(character); });
    }
    ~UartPanel() { far_.SetResponder({}); }

    std::vector<Frame> Frames() const {
        const std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    void Take(const LineCharacter& character) {
        splitter_.Append(std::span(&character.read, 1));
        while (const std::optional<Frame> frame = splitter_.Next()) {
            {
                const std::lock_guard lock(mutex_);
                frames_.push_back(*frame);
            }
            far_.Send(responder_.Respond(*frame),
                      std::chrono::milliseconds(responder_.AnswerDelayMs(*frame)));
        }
    }

    FarSide& far_;
    PanelResponder responder_;
    FrameSplitter splitter_;
    mutable std::mutex mutex_;
    std::vector<Frame> frames_;
};

class StatusLog final : public DownloadObserver {
public:
    void StatusChanged(DownloadStatus status) override { last = status; }
    void BlocksAcknowledged(int, int) override {}

    DownloadStatus last = DownloadStatus::Connecting;
};

// The editor's port, opened on the simulated line at `settings`.
struct NearSide {
    NearSide(FarSide& far, const SerialSettings& settings) : port(reporter, far.Opener()) {
        port.OpenSerial(settings);
    }

    RecordingReporter reporter;
    SerialPort port;
    SerialLink link{port};
};

// At 19200 8N1, as start-up opens the port, every frame reaches the panel whole and in order,
// each character at the editor's settings, a 116-byte frame taking its 60 ms on the line.
TEST(DownloadOnSimulatedUart, PanelReceivesEveryFrameExactlyAt19200) {
    FarSide far(k19200);
    UartPanel panel(far, RoomyPanel());
    NearSide near(far, k19200);
    ASSERT_TRUE(near.port.IsOpen());
    SystemClock clock;
    StatusLog log;
    DownloadExchange exchange(near.link, clock, log);
    const DownloadJob job = ConfiguredJob();

    EXPECT_EQ(exchange.Run(job), DownloadStatus::Succeeded);

    std::vector<Frame> expected{expected::ConnectRequest()};
    for (int i = 0; i < 63; ++i) {
        expected.push_back(expected::KeyBlock(job.table[i], i, 1, 2, 3));
    }
    EXPECT_EQ(panel.Frames(), expected);
    const std::vector<LineCharacter> line = far.Received();
    ASSERT_EQ(line.size(), 64u * 116u);
    for (const LineCharacter& character : line) {
        ASSERT_EQ(character.framing, k19200);
    }
    EXPECT_EQ(line[115].at - line[0].at, 115 * simulated::CharacterTime(k19200));
    EXPECT_TRUE(near.reporter.Messages().empty());
}

// Either side at another rate: the panel reads nothing but framing errors, finds no frame and
// stays silent, and the editor reports no answer.
TEST(DownloadOnSimulatedUart, LineAtTwoRatesGivesNoAnswer) {
    struct Case {
        SerialSettings editor;
        SerialSettings panel;
    };
    for (const Case& c : std::array{Case{k9600, k19200}, Case{k19200, k9600}}) {
        FarSide far(c.panel);
        UartPanel panel(far, RoomyPanel());
        NearSide near(far, c.editor);
        SystemClock clock;
        StatusLog log;
        DownloadExchange exchange(near.link, clock, log);

        EXPECT_EQ(exchange.Connect(kIdentityString), DownloadStatus::NoAnswer) << c.editor.baudRate;
        EXPECT_TRUE(panel.Frames().empty());
        EXPECT_EQ(far.ReadBytes(), std::vector<std::uint8_t>(116, simulated::kFramingError));
    }
}

}  // namespace
}  // namespace zr5
