#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Texts on their way to a terminal: UTF-8 out, key names made safe to print.
namespace zr5::tool {

// A key name as the window decodes it, in quotes; a byte with no Big5 character and a control
// character appear as \xHH, a quote or backslash with a backslash before it.
std::string QuotedName(std::u16string_view name);
// The same without the quotes, and a quote as it is: for a page, where the name stands alone.
std::string ShownName(std::u16string_view name);

// Text from a file or the command line (a path, a JSON field name, an option's value), made safe
// to print: a control character and a byte that is no UTF-8 appear as \xHH, like in key names,
// so nothing in it can move the cursor, start a line or talk to the terminal.
std::string TerminalSafe(std::string_view text);

// Two upper-case hexadecimal digits for the byte, added to the text.
void AppendHexByte(std::string& text, std::uint8_t byte);

// "41 42 43": bytes as two upper-case hexadecimal digits, one blank apart; "" for none.
std::string HexBytes(std::span<const std::uint8_t> bytes);

// The four tag bytes as text when all are printable ASCII, else as hexadecimal bytes.
std::string TagText(std::span<const std::uint8_t, 4> tag);

void PrintOut(std::string_view text);    // standard output, UTF-8
void PrintError(std::string_view text);  // standard error, UTF-8, with a line end

// Hands what standard output holds on at once, for a reader who watches it as it comes.
void FlushOut();
// Flushes standard output; the system's reason when anything written to it was lost (a full
// disk, a closed descriptor), else nothing.
std::optional<std::string> StandardOutputFailure();

}  // namespace zr5::tool
