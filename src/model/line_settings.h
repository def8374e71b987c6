#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/key_table.h"

// A key's line settings take four forms: the byte stored in its record, the item indexes of the
// four lists that choose it (baud, parity, data bits, stop bits), the byte's own fields, and the
// settings a port is opened with. Every conversion between them, and every word that names
// them, lives here.
namespace zr5 {

// The items of the four lists, in UTF-8.
inline constexpr std::array<std::string_view, 9> kBaudItems{
    "1200", "1800", "2400", "4800", "7200", "9600", "14400", "19200", "38400"};
inline constexpr std::array<std::string_view, 3> kParityItems{"None", "Odd", "Even"};
inline constexpr std::array<std::string_view, 2> kDataBitsItems{"8 bits", "7 bits"};
inline constexpr std::array<std::string_view, 2> kStopBitsItems{"2 bits", "1 bit"};
// The line settings dialogs name the parities in both languages.
inline constexpr std::array<std::string_view, 3> kDialogParityItems{"無(None)", "奇數(Odd)",
                                                                    "偶數(Even)"};
// The rate each baud item names, read from the item itself so the two can never differ.
inline constexpr std::array<int, kBaudItems.size()> kBaudRates = [] {
    std::array<int, kBaudItems.size()> rates{};
    for (std::size_t i = 0; i < kBaudItems.size(); ++i) {
        for (const char digit : kBaudItems[i]) {
            rates[i] = 10 * rates[i] + (digit - '0');
        }
    }
    return rates;
}();
// How many data bits and stop bits each item of their lists stands for.
inline constexpr std::array<int, 2> kDataBitsCounts{8, 7};
inline constexpr std::array<int, 2> kStopBitsCounts{2, 1};

// Item `index` of one of the lists above; nothing for an index that names no item.
template <std::size_t N>
std::optional<std::string> ItemText(const std::array<std::string_view, N>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return std::nullopt;
    }
    return std::string(items[static_cast<std::size_t>(index)]);
}

// The item indexes of the four lists; -1 for a list without a selection.
struct LineSettingsChoice {
    int baudIndex;
    int parityIndex;
    int dataBitsIndex;
    int stopBitsIndex;
    bool operator==(const LineSettingsChoice&) const = default;
};

// The byte's fields as stored: baud index in bits 7-4, parity code in bits 1-0 (0 none, 2 odd,
// 3 even; no choice writes 1), seven data bits in bit 2, the choice "1 bit" in bit 3.
struct DecodedLineSettings {
    int baudIndex;   // 0 to 15
    int parityCode;  // 0 to 3
    int dataBits;    // 8 or 7
    int stopBits;    // 2 or 1
};

// Parity and stop-bit codes as the serial driver's port record keeps them.
enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
enum class StopBits : std::uint8_t { One = 0, Two = 2 };

// The settings a port is opened with.
struct SerialSettings {
    std::uint32_t baudRate = 19200;
    std::uint8_t dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool operator==(const SerialSettings&) const = default;
};

// Start-up and the port menu always open the PC's port this way; the transmission lists of the
// main window are the keys' settings and never reach the port.
inline constexpr SerialSettings kEditorPortSettings{
    .baudRate = 19200, .dataBits = 8, .parity = Parity::None, .stopBits = StopBits::One};

// Computed in eight bits, so a list without a selection (-1) fills its bits: no baud selection
// puts 15 into the high four bits.
std::uint8_t EncodeLineSettings(const LineSettingsChoice& choice);
DecodedLineSettings DecodeLineSettings(std::uint8_t byte);
// What the four lists show for a stored byte: a baud index or parity code that names no item
// leaves its list without a selection.
LineSettingsChoice ChoiceFromLineSettings(std::uint8_t byte);

// The port's settings for a choice; nothing while the baud list has no valid selection. Only
// the baud list can stop a port from opening: any parity but "Odd" and "Even" is none, any
// data-bits index but the first is seven bits, any stop-bits index but the first is one stop
// bit, as the test transmission reads its editable lists.
std::optional<SerialSettings> SerialSettingsFromChoice(const LineSettingsChoice& choice);

// What a change of the main window's baud box does: every key record but the last gets the
// line settings byte composed from the four lists.
void ApplyLineSettingsToKeys(KeyTable& table, const LineSettingsChoice& choice);

// The main window's summary of a byte: rate, parity number (0 none, 1 odd, 2 even), data bits
// and stop bits joined by ",", as "38400,2,7,1". A baud index past the list shows "?", so the
// summary never lies about the byte.
std::string LineSettingsSummary(std::uint8_t byte);

// A byte in words: the rate and the parity item where they name one.
struct LineSettingsView {
    std::optional<int> baudRate;
    std::optional<std::string> parity;
    int dataBits;
    int stopBits;
};
LineSettingsView ViewLineSettings(std::uint8_t byte);
// "19200 baud, None, 8 data bits, 1 stop bit"; "baud index 15 (none)" and "parity code 1
// (none)" where the byte names no item.
std::string LineSettingsText(std::uint8_t byte);
// "9600 baud, no parity, 8 data bits, 1 stop bit"
std::string SerialSettingsText(const SerialSettings& settings);

}  // namespace zr5
