#pragma once

#include <string>
#include <string_view>

#include "configuration.h"

// The printable sheet of a configuration: one HTML page that holds everything it shows (the
// panel's front as inline SVG, no file, font or address outside it), laid out for A4.
namespace zr5::tool {

// The text with every character that means something in HTML as a character reference, fit
// for an element's content and for an attribute's value in either kind of quotes.
std::string HtmlEscaped(std::string_view text);

std::string ReportSheet(const OpenedConfiguration& opened);

}  // namespace zr5::tool
