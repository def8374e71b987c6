#include "line_options.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "model/list_items.h"

namespace zr5::tool {
namespace {

// An option's value as the index of a list item, comparing without regard to case.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& items, const std::string& value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (std::equal(items[i].begin(), items[i].end(), value.begin(), value.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

constexpr std::array<std::string_view, 9> kBaudTexts{"1200", "1800",  "2400",  "4800", "7200",
                                                     "9600", "14400", "19200", "38400"};
constexpr std::array<std::string_view, 2> kDataBitsTexts{"8", "7"};
constexpr std::array<std::string_view, 2> kStopBitsTexts{"2", "1"};

struct LineOption {
    const char* name;
    int LineSettingsChoice::*member;
    std::string accepted;
    int (*index)(const std::string&);
};

const std::array<LineOption, 4> kLineOptions{{
    {"baud", &LineSettingsChoice::baudIndex,
     "1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200 or 38400",
     [](const std::string& v) { return IndexOf(kBaudTexts, v); }},
    {"parity", &LineSettingsChoice::parityIndex, "none, odd or even",
     [](const std::string& v) { return IndexOf(kParityItems, v); }},
    {"data-bits", &LineSettingsChoice::dataBitsIndex, "8 or 7",
     [](const std::string& v) { return IndexOf(kDataBitsTexts, v); }},
    {"stop-bits", &LineSettingsChoice::stopBitsIndex, "1 or 2",
     [](const std::string& v) { return IndexOf(kStopBitsTexts, v); }},
}};

}  // namespace

std::vector<OptionSpec> LineOptions(const std::string& defaults) {
    return {
        {{"baud"}, "baud rate, 1200 to 38400 (default: " + defaults + ")", "B"},
        {{"parity"}, "none, odd or even", "P"},
        {{"data-bits"}, "8 or 7", "D"},
        {{"stop-bits"}, "1 or 2", "S"},
    };
}

std::variant<LineSettingsChoice, std::string> ChooseLine(const CommandLine& parser,
                                                         LineSettingsChoice choice) {
    for (const LineOption& option : kLineOptions) {
        if (!parser.IsSet(option.name)) {
            continue;
        }
        const std::string value = parser.Value(option.name);
        const int index = option.index(value);
        if (index < 0) {
            return "--" + std::string(option.name) + " takes " + option.accepted + ", not \"" +
                   value + "\"";
        }
        choice.*option.member = index;
    }
    return choice;
}

LineSettingsChoice StoredLineChoice(std::uint8_t lineSettings) {
    const DecodedLineSettings decoded = DecodeLineSettings(lineSettings);
    return {.baudIndex = decoded.baudIndex,
            .parityIndex = ParityIndexFromCode(decoded.parityCode),
            .dataBitsIndex = decoded.dataBits == 8 ? 0 : 1,
            .stopBitsIndex = decoded.stopBits == 2 ? 0 : 1};
}

std::string SettingsText(const SerialSettings& settings) {
    const char* parity = settings.parity == Parity::Odd    ? "odd parity"
                         : settings.parity == Parity::Even ? "even parity"
                                                           : "no parity";
    const bool oneStopBit = settings.stopBits == StopBits::One;
    return std::to_string(settings.baudRate) + " baud, " + parity + ", " +
           std::to_string(settings.dataBits) + " data bits, " + (oneStopBit ? "1" : "2") +
           " stop bit" + (oneStopBit ? "" : "s");
}

}  // namespace zr5::tool
