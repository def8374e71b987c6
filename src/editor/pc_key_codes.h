#pragma once

class QKeyEvent;

namespace zr5 {

// The PC keyboard code of a key press, as the panel's key-name table numbers keys: letters
// by their upper-case ASCII code, digits by theirs, and the named keys (8, 9, 13, 16 to 20,
// 27, 32 to 40, 45, 46, 112 to 123, 145) by their codes. 0 for keys without a code.
int PcKeyCode(const QKeyEvent& event);

}  // namespace zr5
