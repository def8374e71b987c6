/*
 * Loads a file once into a job and a partly filled outcome, then runs that job over one port and
 * completes a copy of the outcome. LoadPort opens the port, puts the transcript between link and
 * exchange when one is kept, and counts acknowledged blocks through BlockTally. The exchange's
 * final status is then turned into an exit code and a failure text, unless losing the port
 * overrides both.
 */
#include "port_download.h"

#include "configuration.h"
#include "download/download_frames.h"
#include "download/download_job.h"
#include "download_command.h"
#include "exit_codes.h"
#include "platform/clock.h"
#include "port_option.h"
#include "serial/serial_link.h"
#include "terminal_text.h"

namespace zr5::tool {
namespace {

// Keeps the count of blocks acknowledged for the outcome, passing every report on.
class BlockTally final : public DownloadObserver {
public:
    explicit BlockTally(DownloadObserver& next) : next_(next) {}

    void StatusChanged(DownloadStatus status) override { next_.StatusChanged(status); }
    void BlocksAcknowledged(int acknowledged, int total) override {
        acknowledged_ = acknowledged;
        next_.BlocksAcknowledged(acknowledged, total);
    }

    int Acknowledged() const { return acknowledged_; }

private:
    DownloadObserver& next_;
    int acknowledged_ = 0;
};

// Connecting and Downloading are not ends of a download: an exchange that returns with one of them
// was stopped on the way, and so gets kExitStopped.
int ExitCode(DownloadStatus status) {
    switch (status) {
        case DownloadStatus::Succeeded:
            return kExitSuccess;
        case DownloadStatus::NoAnswer:
            return kExitNoAnswer;
        case DownloadStatus::WrongIdentity:
            return kExitOtherIdentity;
        case DownloadStatus::Failed:
            return kExitRejected;
        case DownloadStatus::Connecting:
        case DownloadStatus::Downloading:
            break;
    }
    return kExitStopped;
}

// What standard error says of a download that did not succeed: what went wrong, and whether
// the panel kept its configuration, which it does until the first block goes out.
std::string FailureText(DownloadStatus status, int blocksSent, const DownloadOutcome& outcome) {
    const std::string taken =
        std::to_string(outcome.acknowledged) + " of " + std::to_string(outcome.total) + " blocks";
    // Judged by blocks sent, not acknowledged: if the first block of 20 goes out and no answer
    // comes, the text says "after 0 of 20 blocks" and still calls the configuration incomplete,
    // since the panel may have taken it.
    const std::string changed = blocksSent == 0 ? "; the panel was not changed"
                                                : "; the panel holds an incomplete configuration";
    switch (status) {
        case DownloadStatus::NoAnswer:
            return (blocksSent == 0 ? "the panel did not answer the connect request"
                                    : "the panel stopped answering after " + taken) +
                   changed;
        case DownloadStatus::WrongIdentity:
            return "another product answered (\"版本錯誤!!\")" + changed;
        case DownloadStatus::Failed:
            return "the panel rejected a block twice after " + taken + " (\"載入失敗!!\")" +
                   changed;
        case DownloadStatus::Succeeded:
            break;
        case DownloadStatus::Connecting:
        case DownloadStatus::Downloading:
            return (blocksSent == 0 ? "stopped by Ctrl-C or a signal before any block went out"
                                    : "stopped by Ctrl-C or a signal after " + taken) +
                   changed;
    }
    // Success leaves the text empty.
    return {};
}

}  // namespace

std::optional<LoadedFile> LoadFile(const std::string& path) {
    const OpenResult result = OpenConfiguration(path);
    if (!result.opened) {
        PrintError("zr5: " + TerminalSafe(path + ": " + result.failure));
        return std::nullopt;
    }
    for (const std::string& note : ReadingNotes(*result.opened)) {
        PrintError("zr5: " + TerminalSafe(path) + ": " + note);
    }
    const ConfigFile& file = result.opened->file;
    auto job = DownloadJobForOpenedFile(file);
    if (!job) {
        PrintError("zr5: " + TerminalSafe(path) +
                   ": the editor does not load a file of another product; nothing sent");
        return std::nullopt;
    }
    LoadedFile loaded{std::move(*job), {}};
    loaded.blank.file = path;
    loaded.blank.model = file.ModelNumber;
    loaded.blank.tag = file.FileTag;
    loaded.blank.configuration = EncodeConfigFile(file);
    // The job has been moved from by now, so the flag is read from loaded.job.
    loaded.blank.total = KeyBlockCount(loaded.job.advancedFlag);
    return loaded;
}

DownloadOutcome LoadPort(SerialPort& port, ConsoleReporter& reporter, const PortLoad& load) {
    // A copy, so that the loaded file stays unchanged for the other ports that share it.
    DownloadOutcome outcome = load.file.blank;
    outcome.port = SelectedName(port);
    outcome.device = PortDevice(port);
    if (const auto failure = OpenSelectedPort(port, reporter, kEditorPortSettings)) {
        outcome.failure = *failure;
        outcome.exitCode = kExitPortError;
        return outcome;
    }
    if (load.transcript != nullptr) {
        // The lambda captures the transcript pointer itself, not `load`, and is set only after the
        // open has succeeded, so the failure return above has no listener to remove.
        port.SetReceiveListener(
            [transcript = load.transcript](std::span<const std::uint8_t> bytes) {
                transcript->Received(bytes);
            });
    }
    SerialLink serial(port);
    std::optional<TranscribedLink> transcribed;
    if (load.transcript != nullptr) {
        transcribed.emplace(serial, *load.transcript);
    }
    SystemClock clock;
    BlockTally tally(load.observer);
    // The cast gives both arms of the conditional the type Link&; the reference refers to
    // whichever link is in use, and both outlive the exchange.
    DownloadExchange exchange(transcribed ? static_cast<Link&>(*transcribed) : serial, clock, tally,
                              load.stop);
    const DownloadStatus status = exchange.Run(load.file.job);
    // Read before the port is closed, so that it tells of the download and not of the closing.
    const bool lost = port.Lost();
    port.CloseSerial();
    // The port may live on after this call, so it must not keep a pointer to the transcript.
    port.SetReceiveListener({});

    outcome.statusText = StatusText(status);
    // Must be set before FailureText, which reads the acknowledged count from the outcome.
    outcome.acknowledged = tally.Acknowledged();
    outcome.exitCode = ExitCode(status);
    outcome.failure = FailureText(status, exchange.BlocksSent(), outcome);
    // A lost port outranks the exchange's status: a panel that seemed not to answer because its
    // port vanished is reported as a port error. statusText keeps what the exchange said.
    if (lost) {
        outcome.failure = PortDescription(port) + " went away during the download";
        outcome.exitCode = kExitPortError;
    }
    return outcome;
}

}  // namespace zr5::tool
