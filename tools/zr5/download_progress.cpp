/*
 * Writes a download's progress to standard output, flushing after each piece. On a terminal the
 * bar is redrawn over itself by a carriage return without a newline, and barOpen_ remembers that
 * unfinished line until EndLine closes it.
 */
#include "download_progress.h"

#include <cstdio>
#include <string>

#include "terminal_text.h"

namespace zr5::tool {
namespace {

constexpr int kBarWidth = 40;

// Shown at once, also when standard output goes to a pipe or a file.
void Show(const std::string& text) {
    PrintOut(text);
    FlushOut();
}

}  // namespace

std::string ProgressBar(int acknowledged, int total, int width) {
    // Rounds down: 12 of 63 blocks at width 40 is 480 / 63, so 7 marks. `acknowledged` must lie
    // between 0 and `total`, or one of the two string lengths below turns negative.
    const int filled = total > 0 ? acknowledged * width / total : 0;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '.') + "] " +
           std::to_string(acknowledged) + "/" + std::to_string(total) + " blocks";
}

std::string BlockLine(int acknowledged, int total) {
    return "block " + std::to_string(acknowledged) + "/" + std::to_string(total) + " acknowledged";
}

void DownloadProgress::StatusChanged(DownloadStatus status) {
    EndLine();
    Show(std::string(StatusText(status)) + "\n");
}

void DownloadProgress::BlocksAcknowledged(int acknowledged, int total) {
    // A count of 0 draws an empty bar on a terminal but gives no line elsewhere.
    if (terminal_) {
        Show("\r" + ProgressBar(acknowledged, total, kBarWidth));
        barOpen_ = true;
    } else if (acknowledged > 0) {
        Show(BlockLine(acknowledged, total) + "\n");
    }
}

void DownloadProgress::EndLine() {
    if (barOpen_) {
        Show("\n");
        barOpen_ = false;
    }
}

}  // namespace zr5::tool
