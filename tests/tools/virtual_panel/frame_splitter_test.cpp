/*
 * Checks that whole 116-byte frames come out of a byte stream however it is cut up and whatever
 * noise lies around them. Streams are joined from built frames and stray bytes, fed to a splitter
 * in chunks, and the result is compared with the frames put in. A last test feeds the splitter by
 * hand, with half a header waiting between two chunks.
 */
#include "frame_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FrameBytes(std::uint8_t command, std::uint8_t fill) {
    Bytes frame{0x0A, 0xAA, 0xA0, 0x17, 0x0D, command};
    frame.resize(116, fill);
    return frame;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Drains the splitter after each chunk, since one chunk can complete several frames. chunkSize
// must be at least 1, or the loop would not advance.
std::vector<Bytes> Split(const Bytes& stream, std::size_t chunkSize) {
    FrameSplitter splitter;
    std::vector<Bytes> frames;
    for (std::size_t at = 0; at < stream.size(); at += chunkSize) {
        const std::size_t length = std::min(chunkSize, stream.size() - at);
        splitter.Append(std::span(stream.data() + at, length));
        while (const auto frame = splitter.Next()) {
            frames.emplace_back(frame->begin(), frame->end());
        }
    }
    return frames;
}

TEST(FrameSplitter, FindsFramesWhateverTheChunksAndNoise) {
    const Bytes connect = FrameBytes(0xFE, 0xFF);
    const Bytes block = FrameBytes(0xF4, 0x0A);  // a body full of header's first byte
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> frames;
    };
    // In the false start the fourth byte, 0A, comes where 17 is due, and the real header begins
    // right after it, so the search must not skip ahead.
    const Case cases[] = {
        {"back to back", Join({connect, block}), {connect, block}},
        {"noise first", Join({{0x00, 0x55, 0x0D}, connect}), {connect}},
        {"false start of a header", Join({{0x0A, 0xAA, 0xA0, 0x0A}, block}), {block}},
        {"noise between", Join({connect, {0x17, 0x0A, 0x0A}, block}), {connect, block}},
        {"frame cut short", Bytes(connect.begin(), connect.begin() + 60), {}},
        {"header cut off at the end", Join({connect, {0x0A, 0xAA}}), {connect}},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{7}, std::size_t{80}, c.stream.size()}) {
            EXPECT_EQ(Split(c.stream, chunk), c.frames) << c.name << ", chunks of " << chunk;
        }
    }
}

TEST(FrameSplitter, CutHeaderCompletedLater) {
    FrameSplitter splitter;
    const Bytes frame = FrameBytes(0xF4, 0x01);
    const Bytes first{0x33, 0x0A, 0xAA, 0xA0};
    splitter.Append(first);
    EXPECT_FALSE(splitter.Next());
    // The first three header bytes are already in, so this starts at the frame's fourth byte, 17,
    // and brings the other 113.
    splitter.Append(std::span(frame.data() + 3, frame.size() - 3));
    const auto got = splitter.Next();
    ASSERT_TRUE(got);
    EXPECT_EQ(Bytes(got->begin(), got->end()), frame);
}

}  // namespace
}  // namespace zr5
