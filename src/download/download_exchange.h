#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "download/download_frames.h"
#include "download/download_status.h"
#include "model/editor_state.h"
#include "model/key_table.h"
#include "platform/clock.h"
#include "serial/link.h"

namespace zr5 {

// Everything the download reads from the editor, copied so that the exchange can run on a
// worker thread while the window keeps its own state.
struct DownloadJob {
    KeyTable table;
    int advancedFlag = 0;
    std::string identityString{kIdentityString};
    // The three relay values, sent in the blocks of keys not in use; 255 is what empty relay
    // boxes give.
    std::uint8_t relay1 = 0xFF;
    std::uint8_t relay2 = 0xFF;
    std::uint8_t relay3 = 0xFF;
};

// Receives the progress of a download, on the thread that runs the exchange.
class DownloadObserver {
public:
    virtual ~DownloadObserver() = default;
    virtual void StatusChanged(DownloadStatus status) = 0;
    // Once with 0 when the key blocks start, then after every acknowledged block.
    virtual void BlocksAcknowledged(int acknowledged, int total) = 0;
};

// The download to the panel: a connect step that checks the panel's identity, then one key
// block per key, each acknowledged by "OK" and sent at most twice. Every pause and time-out is
// taken from the clock, and every call blocks until its step has ended.
class DownloadExchange {
public:
    // A stop requested through `stop` ends the wait for the connect answer at once and the key
    // blocks before the next one is sent; it is how the program ends a download that is under
    // way when it ends itself.
    DownloadExchange(Link& link, Clock& clock, DownloadObserver& observer,
                     std::stop_token stop = {});

    // Both steps; the status it returns is the last one reported.
    DownloadStatus Run(const DownloadJob& job);

    // The connect step: Downloading when the panel answered with the first ten characters of
    // identityString at bytes 7 to 16, else NoAnswer or WrongIdentity; Connecting, with
    // nothing more reported, when it was stopped.
    DownloadStatus Connect(std::string_view identityString);

    // The download step after a successful connect: Succeeded, Failed or NoAnswer; Downloading,
    // with nothing more reported, when it was stopped.
    DownloadStatus SendKeyBlocks(const DownloadJob& job);

    // How many key blocks went out, a block sent twice counted once: until the first, the
    // panel's configuration is as it was.
    int BlocksSent() const { return blocksSent_; }

private:
    enum class BlockAnswer { Acknowledged, Rejected, None };

    BlockAnswer SendBlock(const Frame& block);
    bool AwaitAnswer(std::uint32_t notedTicks);
    bool AwaitConnectAnswer();
    DownloadStatus Report(DownloadStatus status);

    Link& link_;
    Clock& clock_;
    DownloadObserver& observer_;
    std::stop_token stop_;
    int blocksSent_ = 0;
};

}  // namespace zr5
