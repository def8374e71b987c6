/*
 * Turns a Qt key press into a PC keyboard code. PcKeyCode handles the runs of function keys,
 * letters and digits by arithmetic or directly, and leaves the rest to the switch in NamedKeyCode,
 * which gives 0 for a key it does not list.
 */
#include "editor/pc_key_codes.h"

#include <QKeyEvent>

namespace zr5 {

namespace {

int NamedKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab, though it is the same physical key.
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        // Key_Enter is the keypad's Enter; Key_Return is the main one.
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_ScrollLock:
            return 145;
        default:
            return 0;
    }
}

}  // namespace

int PcKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // Qt numbers F1 to F12 consecutively, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return 112 + (key - Qt::Key_F1);
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;  // Qt numbers these keys by their ASCII codes, as the PC does
    }
    return NamedKeyCode(key);
}

}  // namespace zr5
