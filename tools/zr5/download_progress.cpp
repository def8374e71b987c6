#include "download_progress.h"

#include <cstdio>
#include <string>

#include "terminal_text.h"

namespace zr5::tool {
namespace {

constexpr int kBarWidth = 40;

std::string Bar(int acknowledged, int total) {
    const int filled = total > 0 ? acknowledged * kBarWidth / total : 0;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
           std::to_string(acknowledged) + "/" + std::to_string(total) + " blocks";
}

// Shown at once, also when standard output goes to a pipe or a file.
void Show(const std::string& text) {
    PrintOut(text);
    FlushOut();
}

}  // namespace

void DownloadProgress::StatusChanged(DownloadStatus status) {
    EndLine();
    Show(std::string(StatusText(status)) + "\n");
}

void DownloadProgress::BlocksAcknowledged(int acknowledged, int total) {
    acknowledged_ = acknowledged;
    total_ = total;
    if (terminal_) {
        Show("\r" + Bar(acknowledged, total));
        barOpen_ = true;
    } else if (acknowledged > 0) {
        Show("block " + std::to_string(acknowledged) + "/" + std::to_string(total) +
             " acknowledged\n");
    }
}

void DownloadProgress::EndLine() {
    if (barOpen_) {
        Show("\n");
        barOpen_ = false;
    }
}

}  // namespace zr5::tool
