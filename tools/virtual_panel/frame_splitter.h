#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "download/download_frames.h"

namespace zr5 {

// Cuts the byte stream from the editor into 116-byte frames. Bytes that cannot begin a frame
// (anything before the five-byte header) are dropped, so the panel finds its way back to the
// frames after noise on the line or a frame cut short.
class FrameSplitter {
public:
    void Append(std::span<const std::uint8_t> bytes);
    // The next complete frame, if one has arrived.
    std::optional<Frame> Next();

private:
    void DropToHeader();

    std::vector<std::uint8_t> pending_;
};

}  // namespace zr5
