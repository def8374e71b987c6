#pragma once

#include "panel_responder.h"

namespace zr5 {

// The exchange counts a block's answer only from the end of its 30 ms pause after sending, so
// an answer that lands before the exchange thread wakes from that pause is lost. On a busy
// machine that wake-up has been seen to come more than 150 ms late. A panel that answers after
// 250 ms, rather than its usual 50, keeps the end-to-end tests clear of that.
inline PanelBehaviour RoomyPanel() {
    PanelBehaviour behaviour;
    behaviour.answerDelayMs = 250;
    return behaviour;
}

}  // namespace zr5
