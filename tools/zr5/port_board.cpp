#include "port_board.h"

#include "download_progress.h"
#include "terminal_text.h"

namespace zr5::tool {
namespace {

// Narrower than a lone download's bar, so that a port's name, a status and the bar still fit
// on one line of an ordinary terminal: a line that wraps would throw the redrawing out.
constexpr int kBarWidth = 20;

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

std::string CursorUp(std::size_t lines) {
    return "\x1b[" + std::to_string(lines) + "A";
}

std::string CursorDown(std::size_t lines) {
    return "\x1b[" + std::to_string(lines) + "B";
}

const std::string kClearToEnd = "\x1b[K";

}  // namespace

class PortBoard::PortLine final : public DownloadObserver {
public:
    PortLine(PortBoard& board, std::size_t index, std::string port)
        : board_(board), index_(index), port_(std::move(port)) {}

    void StatusChanged(DownloadStatus status) override {
        const std::lock_guard lock(board_.mutex_);
        status_ = StatusText(status);
        if (board_.terminal_) {
            board_.Redraw(*this);
            return;
        }
        std::string_view rest = status_;
        for (;;) {
            const std::size_t end = rest.find('\n');
            board_.Show(*this, std::string(rest.substr(0, end)));
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
    }

    void BlocksAcknowledged(int acknowledged, int total) override {
        const std::lock_guard lock(board_.mutex_);
        acknowledged_ = acknowledged;
        total_ = total;
        if (board_.terminal_) {
            board_.Redraw(*this);
        } else if (acknowledged > 0) {
            board_.Show(*this, BlockLine(acknowledged, total));
        }
    }

    // The port's line on a terminal: name, status, and the bar once blocks go out.
    std::string Text() const {
        std::string text = port_ + "  " + FirstLine(status_);
        if (total_ > 0) {
            text += " " + ProgressBar(acknowledged_, total_, kBarWidth);
        }
        return text;
    }

    std::size_t Index() const { return index_; }
    const std::string& Port() const { return port_; }

private:
    PortBoard& board_;
    std::size_t index_;
    std::string port_;
    std::string status_;
    int acknowledged_ = 0;
    int total_ = 0;
};

PortBoard::PortBoard(const std::vector<std::string>& ports, bool terminal) : terminal_(terminal) {
    std::string start;
    for (const std::string& port : ports) {
        lines_.push_back(std::make_unique<PortLine>(*this, lines_.size(), TerminalSafe(port)));
        start += lines_.back()->Text() + "\n";
    }
    if (terminal_) {
        PrintOut(start);
        FlushOut();
    }
}

PortBoard::~PortBoard() = default;

DownloadObserver& PortBoard::Port(std::size_t index) {
    return *lines_.at(index);
}

void PortBoard::Show(const PortLine& line, const std::string& text) {
    PrintOut(line.Port() + ": " + text + "\n");
    FlushOut();
}

// The cursor rests below the last port's line between redraws.
void PortBoard::Redraw(const PortLine& line) {
    const std::size_t up = lines_.size() - line.Index();
    PrintOut(CursorUp(up) + "\r" + line.Text() + kClearToEnd + CursorDown(up) + "\r");
    FlushOut();
}

}  // namespace zr5::tool
