/*
 * Chooses the answer to each frame by its command byte and applies the configured misbehaviours. A
 * connect request clears the rejection counts and the stop, on which the block answers then
 * depend; the count of garbage answers runs on across connections. Nothing is sent or delayed
 * here: the delay and the hang-up are questions for the caller to ask.
 */
#include "panel_responder.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zr5 {
namespace {

constexpr std::size_t kShortAnswerSize = 7;
constexpr std::size_t kGarbageSize = 5000;

// A frame's byte is never negative, so a setting left at -1 matches no block.
bool IsBlockOf(const Frame& frame, int keyIndex) {
    return frame[kCommandOffset] == kKeyBlockCommand && frame[kFrameBodyOffset] == keyIndex;
}

std::vector<std::uint8_t> TextBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::uint8_t> GarbageBurst() {
    std::vector<std::uint8_t> burst(kGarbageSize);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        // The values run from 0x80 to 0xFF and start over: byte 127 is 0xFF, byte 128 is 0x80
        // again.
        burst[i] = static_cast<std::uint8_t>(0x80 + i % 0x80);
    }
    return burst;
}

// garbageLeft_ is set from the member, not from the moved parameter, which needs behaviour_ to be
// declared before it.
PanelResponder::PanelResponder(PanelBehaviour behaviour)
    : behaviour_(std::move(behaviour)), garbageLeft_(behaviour_.garbageConnects) {}

int PanelResponder::AnswerDelayMs(const Frame& frame) const {
    return IsBlockOf(frame, behaviour_.lateBlock) ? behaviour_.lateDelayMs
                                                  : behaviour_.answerDelayMs;
}

bool PanelResponder::HangsUpAt(const Frame& frame) const {
    return IsBlockOf(frame, behaviour_.hangUpAtBlock);
}

std::vector<std::uint8_t> PanelResponder::Respond(const Frame& frame) {
    if (behaviour_.silent) {
        return {};
    }
    switch (frame[kCommandOffset]) {
        case kConnectCommand:
            return ConnectAnswer();
        case kKeyBlockCommand:
            return BlockAnswer(frame[kFrameBodyOffset]);
        default:
            return {};
    }
}

std::vector<std::uint8_t> PanelResponder::ConnectAnswer() {
    rejections_.clear();
    stopped_ = false;
    if (garbageLeft_ > 0) {
        --garbageLeft_;
        return GarbageBurst();
    }
    // The header and command echoed, a zero, then the identity.
    std::vector<std::uint8_t> answer(kFrameHeader.begin(), kFrameHeader.end());
    answer.push_back(kConnectCommand);
    answer.push_back(0x00);
    if (behaviour_.shortAnswer) {
        answer.resize(kShortAnswerSize);
        return answer;
    }
    // An identity of 10 characters after the 7 bytes so far makes an answer of 17.
    answer.resize(answer.size() + behaviour_.identity.size());
    std::copy(behaviour_.identity.begin(), behaviour_.identity.end(),
              answer.end() - static_cast<std::ptrdiff_t>(behaviour_.identity.size()));
    return answer;
}

std::vector<std::uint8_t> PanelResponder::BlockAnswer(int keyIndex) {
    if (stopped_) {
        return {};
    }
    // A count not yet in the map starts at 0, so with rejectTimes 2 the first two arrivals get
    // "NG" and the third "OK".
    if (keyIndex == behaviour_.rejectBlock && rejections_[keyIndex] < behaviour_.rejectTimes) {
        ++rejections_[keyIndex];
        return TextBytes("NG");
    }
    // The stopping block itself still gets its "OK"; a rejected arrival has returned above and
    // stops nothing.
    stopped_ = keyIndex == behaviour_.stopAfterBlock;
    return TextBytes("OK");
}

}  // namespace zr5
