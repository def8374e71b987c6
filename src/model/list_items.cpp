/*
 * Words each send mode item for display, taking timed ones from SendModeIntervalMs, so index 2
 * reads "5ms連續碼".
 */
#include "model/list_items.h"

#include "model/key_table.h"

namespace zr5 {

std::string SendModeItemText(int index) {
    if (index < 0 || index >= kSendModeItemCount) {
        return {};
    }
    switch (index) {
        case 0:
            return "DBCLICK";
        case 1:
            return "一次碼";
        default:
            return std::to_string(SendModeIntervalMs(index)) + "ms連續碼";
    }
}

}  // namespace zr5
