#include "line_options.h"

#include <CLI/CLI.hpp>

#include "model/list_items.h"

namespace zr5::tool {

void AddLineOptions(CLI::App& command, LineOptionValues& values, const std::string& defaults) {
    std::vector<std::string> parity;
    for (const std::string_view item : kParityItems) {
        parity.push_back(CLI::detail::to_lower(std::string(item)));
    }
    AddChoiceOption(command, "--baud", values.baudIndex,
                    {"1200", "1800", "2400", "4800", "7200", "9600", "14400", "19200", "38400"},
                    "B", "baud rate, 1200 to 38400 (default: " + defaults + ")");
    AddChoiceOption(command, "--parity", values.parityIndex, parity, "P", "none, odd or even");
    // In the order of the window's lists, whose indexes the choices stand for.
    AddChoiceOption(command, "--data-bits", values.dataBitsIndex, {"8", "7"}, "D", "8 or 7");
    AddChoiceOption(command, "--stop-bits", values.stopBitsIndex, {"2", "1"}, "S", "1 or 2");
}

LineSettingsChoice ChooseLine(const LineOptionValues& values, LineSettingsChoice choice) {
    return {.baudIndex = values.baudIndex.value_or(choice.baudIndex),
            .parityIndex = values.parityIndex.value_or(choice.parityIndex),
            .dataBitsIndex = values.dataBitsIndex.value_or(choice.dataBitsIndex),
            .stopBitsIndex = values.stopBitsIndex.value_or(choice.stopBitsIndex)};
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
