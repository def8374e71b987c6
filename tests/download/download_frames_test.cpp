/*
 * Checks the bytes of each download frame against vectors spelled out here, with no port or panel
 * involved. An expected frame opens with five fixed bytes and a command, 0xFE to connect or 0xF4
 * for a key block, and is then filled up to 116 bytes. A key block takes one of two forms, chosen
 * by the record's first byte.
 */
#include "download/download_frames.h"
#include "editor/byte_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr5 {
namespace {

std::vector<std::uint8_t> Bytes(const Frame& frame) {
    return {frame.begin(), frame.end()};
}

std::vector<std::uint8_t> FrameStart(std::uint8_t command) {
    return {0x0A, 0xAA, 0xA0, 0x17, 0x0D, command};
}

TEST(DownloadFrames, ConnectRequest) {
    std::vector<std::uint8_t> expected = FrameStart(0xFE);
    for (std::uint8_t b : {0x00, 0x52, 0x45, 0x41, 0x44, 0x2D, 0x45, 0x40}) {
        expected.push_back(b);
    }
    expected.resize(116, 0xFF);
    EXPECT_EQ(Bytes(BuildConnectRequest()), expected);
}

TEST(DownloadFrames, KeyInUseSendsRecordBytes2To111Unchanged) {
    KeyRecord record;
    // Seven is odd, so the 214 values differ from each other modulo 256 and a shifted byte shows.
    for (int b = 0; b < 214; ++b) {
        record[b] = static_cast<std::uint8_t>(b * 7 + 3);
    }
    record[0] = 1;
    std::vector<std::uint8_t> expected = FrameStart(0xF4);
    // Byte 2 lands at frame position 6, and these 110 bytes complete the 116.
    for (int b = 2; b <= 111; ++b) {
        expected.push_back(record[b]);
    }
    EXPECT_EQ(Bytes(BuildKeyBlock(record, 40, 1, 2, 3)), expected);
}

// The relay values come from the window's texts, read as the window reads them.
TEST(DownloadFrames, EmptyKeyFormCarriesIndexAndRelayTexts) {
    struct Case {
        std::uint8_t inUseMark;
        int index;
        const char* relay1;
        const char* relay2;
        const char* relay3;
        std::uint8_t relayBytes[3];
    };
    // 300 keeps its low byte, 300 - 256 = 44, and -1 wraps to 255.
    const Case cases[] = {
        {0, 7, "300", "abc", "", {44, 255, 255}},
        {2, 62, "0", "12", "255", {0, 12, 255}},  // only the mark 1 means in use
        {0xFF, 63, "-1", "256", "+5", {255, 0, 5}},
    };
    for (const Case& c : cases) {
        KeyRecord record;
        record.fill(0x11);
        record[0] = c.inUseMark;
        std::vector<std::uint8_t> expected = FrameStart(0xF4);
        expected.push_back(static_cast<std::uint8_t>(c.index));
        // Filler covers positions 7 to 111, which puts the relay bytes at 112 to 114.
        expected.resize(112, 0xFF);
        expected.insert(expected.end(), c.relayBytes, c.relayBytes + 3);
        expected.push_back(0xFF);
        EXPECT_EQ(Bytes(BuildKeyBlock(record, c.index, DecimalTextToByte(c.relay1),
                                      DecimalTextToByte(c.relay2), DecimalTextToByte(c.relay3))),
                  expected)
            << "key " << c.index;
    }
}

TEST(DownloadFrames, AdvancedConfigurationAddsKey63) {
    EXPECT_EQ(KeyBlockCount(0), 63);
    EXPECT_EQ(KeyBlockCount(1), 64);
    // A flag of 2 counts like 0, so testing for nonzero would fail here.
    EXPECT_EQ(KeyBlockCount(2), 63);
}

}  // namespace
}  // namespace zr5
