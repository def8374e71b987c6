#include "frame_splitter.h"

#include <algorithm>

namespace zr5 {

void FrameSplitter::Append(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> FrameSplitter::Next() {
    DropToHeader();
    if (pending_.size() < static_cast<std::size_t>(kFrameSize)) {
        return std::nullopt;
    }
    Frame frame;
    std::copy_n(pending_.begin(), kFrameSize, frame.begin());
    pending_.erase(pending_.begin(), pending_.begin() + kFrameSize);
    return frame;
}

void FrameSplitter::DropToHeader() {
    // Keeps a header cut off by the end of what has arrived: its rest may still come.
    std::size_t start = 0;
    for (; start < pending_.size(); ++start) {
        const std::size_t length = std::min(kFrameHeader.size(), pending_.size() - start);
        if (std::equal(kFrameHeader.begin(), kFrameHeader.begin() + length,
                       pending_.begin() + start)) {
            break;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + start);
}

}  // namespace zr5
