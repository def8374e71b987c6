#include "line_options.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zr5::tool {
namespace {

// The words an option takes, by list item: the baud list's and the parity list's items, and the
// data bits and stop bits as their numbers.
template <std::size_t N>
std::vector<std::string> ItemWords(const std::array<std::string_view, N>& items) {
    return {items.begin(), items.end()};
}

std::vector<std::string> CountWords(const std::array<int, 2>& counts) {
    return {std::to_string(counts[0]), std::to_string(counts[1])};
}

// "1200, 1800 or 2400"
std::string OneOf(const std::vector<std::string>& words) {
    std::string text = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        text += (i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return text;
}

struct LineOption {
    const char* name;
    int LineSettingsChoice::*member;
    std::vector<std::string> words;
    std::string accepted;
};

const std::array<LineOption, 4> kLineOptions{{
    {"baud", &LineSettingsChoice::baudIndex, ItemWords(kBaudItems), OneOf(ItemWords(kBaudItems))},
    {"parity", &LineSettingsChoice::parityIndex, ItemWords(kParityItems), "none, odd or even"},
    {"data-bits", &LineSettingsChoice::dataBitsIndex, CountWords(kDataBitsCounts), "8 or 7"},
    {"stop-bits", &LineSettingsChoice::stopBitsIndex, CountWords(kStopBitsCounts), "1 or 2"},
}};

// The index of the word that is `value`, without regard to case; -1 when none is.
int IndexOf(const std::vector<std::string>& words, const std::string& value) {
    const auto sameWord = [&value](const std::string& word) {
        return std::equal(word.begin(), word.end(), value.begin(), value.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    const auto found = std::find_if(words.begin(), words.end(), sameWord);
    return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

}  // namespace

std::vector<OptionSpec> LineOptions(const std::string& defaults) {
    return {
        {{"baud"},
         "baud rate, " + std::string(kBaudItems.front()) + " to " + std::string(kBaudItems.back()) +
             " (default: " + defaults + ")",
         "B"},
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
        const int index = IndexOf(option.words, value);
        if (index < 0) {
            return "--" + std::string(option.name) + " takes " + option.accepted + ", not \"" +
                   value + "\"";
        }
        choice.*option.member = index;
    }
    return choice;
}

}  // namespace zr5::tool
