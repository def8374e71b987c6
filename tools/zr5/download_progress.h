#pragma once

#include <string>

#include "download/download_exchange.h"

namespace zr5::tool {

// "[####....] 12/63 blocks": a bar `width` characters wide and the count.
std::string ProgressBar(int acknowledged, int total, int width);
// "block 12/63 acknowledged"
std::string BlockLine(int acknowledged, int total);

// A download's progress on standard output: each status the window's dialog shows, as its own
// line, and the blocks acknowledged, as a bar redrawn in place on a terminal or as one line per
// block otherwise.
class DownloadProgress final : public DownloadObserver {
public:
    explicit DownloadProgress(bool terminal) : terminal_(terminal) {}

    void StatusChanged(DownloadStatus status) override;
    void BlocksAcknowledged(int acknowledged, int total) override;

    // Ends a bar left open, so that what follows starts on a line of its own.
    void EndLine();

private:
    bool terminal_;
    bool barOpen_ = false;
};

}  // namespace zr5::tool
