// Any byte stream, arriving in any pieces, is cut into the same frames as a plain scan of the
// whole stream finds: a frame is 116 bytes from a header, and a scan goes on after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "frame_splitter.h"
#include "fuzz_check.h"

namespace {

std::vector<zr5::Frame> ScanForFrames(std::span<const std::uint8_t> stream) {
    std::vector<zr5::Frame> frames;
    std::size_t at = 0;
    while (at + zr5::kFrameSize <= stream.size()) {
        if (!std::equal(zr5::kFrameHeader.begin(), zr5::kFrameHeader.end(), stream.begin() + at)) {
            ++at;
            continue;
        }
        zr5::Frame frame;
        std::copy_n(stream.begin() + at, zr5::kFrameSize, frame.begin());
        frames.push_back(frame);
        at += zr5::kFrameSize;
    }
    return frames;
}

}  // namespace

// The first byte sets the sizes of the pieces the stream arrives in (1 to 256 bytes, varied by
// the stream itself); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::vector<zr5::Frame> expected = ScanForFrames(stream);

    zr5::FrameSplitter splitter;
    std::vector<zr5::Frame> found;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t piece =
            std::min<std::size_t>(stream.size() - at, 1 + ((data[0] + stream[at]) & 0xFF));
        splitter.Append(stream.subspan(at, piece));
        at += piece;
        while (const auto frame = splitter.Next()) {
            found.push_back(*frame);
        }
    }
    FUZZ_REQUIRE(found == expected);
    return 0;
}
