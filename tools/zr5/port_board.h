#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "download/download_exchange.h"

namespace zr5::tool {

// The progress of downloads to several ports at once on standard output, reported from each
// port's own thread. On a terminal each port keeps one line, redrawn in place: its status and a
// bar. Otherwise every status line and every block acknowledged is a line of its own, begun
// with the port's name, so that a log of the run says which panel each line is about.
class PortBoard {
public:
    // `ports` are the names as they head the lines, in the order of the lines.
    PortBoard(const std::vector<std::string>& ports, bool terminal);
    ~PortBoard();
    PortBoard(const PortBoard&) = delete;
    PortBoard& operator=(const PortBoard&) = delete;

    // What the download to the port at `index` reports to.
    DownloadObserver& Port(std::size_t index);

private:
    class PortLine;

    void Show(const PortLine& line, const std::string& text);
    void Redraw(const PortLine& line);

    bool terminal_;
    std::vector<std::unique_ptr<PortLine>> lines_;
    std::mutex mutex_;
};

}  // namespace zr5::tool
