#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

// Texts on their way to a terminal: UTF-8 out, key names made safe to print.
namespace zr5::tool {

QString Utf8(std::string_view text);

// A key name as the window decodes it, in quotes; a byte with no Big5 character and a control
// character appear as \xHH, a quote or backslash with a backslash before it.
QString QuotedName(const QString& name);

// "41 42 43": bytes as two upper-case hexadecimal digits, one blank apart; "" for none.
QString HexBytes(std::span<const std::uint8_t> bytes);

// The four tag bytes as text when all are printable ASCII, else as hexadecimal bytes.
QString TagText(std::span<const std::uint8_t, 4> tag);

void PrintOut(const QString& text);    // standard output, UTF-8
void PrintError(const QString& text);  // standard error, UTF-8, with a line end

}  // namespace zr5::tool
