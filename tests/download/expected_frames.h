#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "download/download_frames.h"
#include "model/key_table.h"

// The frames a panel should receive, written out here from the record layout and the wire
// format rather than taken from the code under test.
namespace zr5::expected {

inline Frame FrameStart(std::uint8_t command) {
    Frame frame;
    frame.fill(0xFF);
    const std::uint8_t start[] = {0x0A, 0xAA, 0xA0, 0x17, 0x0D, command};
    std::copy(std::begin(start), std::end(start), frame.begin());
    return frame;
}

inline Frame ConnectRequest() {
    Frame frame = FrameStart(0xFE);
    const std::uint8_t body[] = {0x00, 'R', 'E', 'A', 'D', '-', 'E', '@'};
    std::copy(std::begin(body), std::end(body), frame.begin() + 6);
    return frame;
}

// A record in use sends its bytes 2 to 111; any other its index and the three relay values.
inline Frame KeyBlock(const KeyRecord& record, int index, std::uint8_t relay1, std::uint8_t relay2,
                      std::uint8_t relay3) {
    Frame frame = FrameStart(0xF4);
    if (record[0] == 1) {
        std::copy(record.begin() + 2, record.begin() + 112, frame.begin() + 6);
    } else {
        frame[6] = static_cast<std::uint8_t>(index);
        frame[112] = relay1;
        frame[113] = relay2;
        frame[114] = relay3;
    }
    return frame;
}

}  // namespace zr5::expected
