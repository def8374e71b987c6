/*
 * Builds fixed-size frames for the panel. Both builders start from FrameWithCommand and then
 * overwrite only the body bytes they need, so whatever they leave alone goes out as filler.
 */
#include "download/download_frames.h"

#include <algorithm>

namespace zr5 {
namespace {

Frame FrameWithCommand(std::uint8_t command) {
    Frame frame;
    // Filling has to come first, since it would wipe the header and command written after it.
    frame.fill(kEmptyByte);
    std::copy(kFrameHeader.begin(), kFrameHeader.end(), frame.begin());
    frame[kCommandOffset] = command;
    return frame;
}

}  // namespace

Frame BuildConnectRequest() {
    Frame frame = FrameWithCommand(kConnectCommand);
    frame[kFrameBodyOffset] = 0x00;
    constexpr std::string_view kReadRequest = "READ-E@";
    std::copy(kReadRequest.begin(), kReadRequest.end(), frame.begin() + kFrameBodyOffset + 1);
    return frame;
}

Frame BuildKeyBlock(const KeyRecord& record, int index, std::uint8_t relay1, std::uint8_t relay2,
                    std::uint8_t relay3) {
    Frame frame = FrameWithCommand(kKeyBlockCommand);
    // For a record in use the index and relay arguments play no part; the record's own bytes go
    // out.
    if (IsInUse(record)) {
        const auto first = record.begin() + kBlockFirst;
        std::copy(first, first + kBlockSize, frame.begin() + kFrameBodyOffset);
        return frame;
    }
    frame[kFrameBodyOffset] = static_cast<std::uint8_t>(index);
    frame[kBlockRelayOffset] = relay1;
    frame[kBlockRelayOffset + 1] = relay2;
    frame[kBlockRelayOffset + 2] = relay3;
    return frame;
}

int KeyBlockCount(int advancedFlag) {
    // Only the value 1 adds the last key: 1 gives 64 blocks, 0 or 2 gives 63.
    return advancedFlag == 1 ? kKeyCount : kKeyCount - 1;
}

}  // namespace zr5
