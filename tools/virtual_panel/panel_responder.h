#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "download/download_frames.h"
#include "model/editor_state.h"

namespace zr5 {

// How the virtual panel behaves, the misbehaviours included. Blocks are named by the key index
// they carry at byte 6 (0 to 63).
struct PanelBehaviour {
    std::string identity{kIdentityString};  // bytes 7 on of the connect answer
    bool shortAnswer = false;               // connect answer of its first 7 bytes only
    bool silent = false;                    // answers nothing at all
    int answerDelayMs = 50;                 // from a frame's arrival to its answer
    int rejectBlock = -1;                   // key index whose block is answered "NG" ...
    int rejectTimes = 0;                    // ... this many times per connection
    int stopAfterBlock = -1;  // after acknowledging this block, silent until the next connect
    int hangUpAtBlock = -1;   // hangs up the line when this block arrives, and answers no more
    int garbageConnects = 0;  // this many connect requests get a burst of garbage instead
    int lateBlock = -1;       // this block is answered after lateDelayMs instead
    int lateDelayMs = 0;
};

// More bytes than the editor's receive buffer holds, none of them ASCII, so no part of it
// reads as an identity or an "OK".
std::vector<std::uint8_t> GarbageBurst();

// What the panel answers to each frame. A connect request begins a new connection, which
// forgets the rejections and the stop of the one before.
class PanelResponder {
public:
    explicit PanelResponder(PanelBehaviour behaviour);

    // The answer to a frame; empty when the panel stays silent.
    std::vector<std::uint8_t> Respond(const Frame& frame);

    const PanelBehaviour& Behaviour() const { return behaviour_; }
    // From the frame's arrival to its answer.
    int AnswerDelayMs(const Frame& frame) const;
    bool HangsUpAt(const Frame& frame) const;

private:
    std::vector<std::uint8_t> ConnectAnswer();
    std::vector<std::uint8_t> BlockAnswer(int keyIndex);

    PanelBehaviour behaviour_;
    std::map<int, int> rejections_;
    bool stopped_ = false;
    int garbageLeft_ = 0;
};

}  // namespace zr5
