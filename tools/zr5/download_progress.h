#pragma once

#include "download/download_exchange.h"

namespace zr5::tool {

// A download's progress on standard output: each status the window's dialog shows, as its own
// line, and the blocks acknowledged, as a bar redrawn in place on a terminal or as one line per
// block otherwise.
class DownloadProgress final : public DownloadObserver {
public:
    explicit DownloadProgress(bool terminal) : terminal_(terminal) {}

    void StatusChanged(DownloadStatus status) override;
    void BlocksAcknowledged(int acknowledged, int total) override;

    // Blocks acknowledged so far, and how many the download sends.
    int Acknowledged() const { return acknowledged_; }
    int Total() const { return total_; }
    // Ends a bar left open, so that what follows starts on a line of its own.
    void EndLine();

private:
    bool terminal_;
    bool barOpen_ = false;
    int acknowledged_ = 0;
    int total_ = 0;
};

}  // namespace zr5::tool
