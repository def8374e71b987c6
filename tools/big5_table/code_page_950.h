#pragma once

// Code page 950 as Qt's converter ("windows-950", from ICU) knows it: the source of the Big5
// table that the window and the command-line tool decode with.
namespace zr5 {

// The one character the two bytes stand for, or 0 where they are escaped byte by byte instead.
// A pair counts only when it decodes to one character that encodes back to the same two bytes,
// so that every byte string survives the trip through a text.
char16_t CodePage950Character(unsigned char lead, unsigned char trail);

}  // namespace zr5
