/*
 * Declares the four line options on a command and later merges what was given with a set of
 * defaults. The words offered for each option are built from the model's own lists, in the same
 * order, because what is stored is a list index and not the baud rate or bit count itself.
 */
#include "line_options.h"

#include <CLI/CLI.hpp>

namespace zr5::tool {
namespace {

// The words an option takes, in the order of the window's list whose indexes they stand for.
template <std::size_t N>
std::vector<std::string> LowerWords(const std::array<std::string_view, N>& items) {
    std::vector<std::string> words;
    for (const std::string_view item : items) {
        words.push_back(CLI::detail::to_lower(std::string(item)));
    }
    return words;
}

std::vector<std::string> CountWords(const std::array<int, 2>& counts) {
    return {std::to_string(counts[0]), std::to_string(counts[1])};
}

}  // namespace

void AddLineOptions(CLI::App& command, LineOptionValues& values, const std::string& defaults) {
    AddChoiceOption(command, "--baud", values.baudIndex, LowerWords(kBaudItems), "B",
                    "baud rate, " + std::string(kBaudItems.front()) + " to " +
                        std::string(kBaudItems.back()) + " (default: " + defaults + ")");
    AddChoiceOption(command, "--parity", values.parityIndex, LowerWords(kParityItems), "P",
                    "none, odd or even");
    AddChoiceOption(command, "--data-bits", values.dataBitsIndex, CountWords(kDataBitsCounts), "D",
                    "8 or 7");
    AddChoiceOption(command, "--stop-bits", values.stopBitsIndex, CountWords(kStopBitsCounts), "S",
                    "1 or 2");
}

// Each setting falls back on its own: with only --parity given, the other three indexes come from
// `choice`. A given index of 0 still counts, since value_or asks whether a value is present, not
// whether it is zero.
LineSettingsChoice ChooseLine(const LineOptionValues& values, LineSettingsChoice choice) {
    return {.baudIndex = values.baudIndex.value_or(choice.baudIndex),
            .parityIndex = values.parityIndex.value_or(choice.parityIndex),
            .dataBitsIndex = values.dataBitsIndex.value_or(choice.dataBitsIndex),
            .stopBitsIndex = values.stopBitsIndex.value_or(choice.stopBitsIndex)};
}

}  // namespace zr5::tool
