/*
 * Converts a key's line settings between the stored byte, list indexes, port settings and text.
 * EncodeLineSettings packs the four indexes into a byte, and DecodeLineSettings takes it apart
 * again for the choice, the summary and the wording. Values that name no list item survive
 * decoding as numbers, and each reader then decides how to show them. Opening a port starts from a
 * choice, not from the byte.
 */
#include "model/line_settings.h"

namespace zr5 {
namespace {

// Parity list index of a stored parity code; -1 for code 1, which no choice writes.
int ParityIndexFromCode(int parityCode) {
    switch (parityCode) {
        case 0:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return -1;
    }
}

// The mask leaves 0 or 1, so the result can index kDataBitsCounts unchecked; a set bit means seven
// data bits.
int DataBitsIndexOf(std::uint8_t byte) {
    return (byte >> 2) & 1;
}

int StopBitsIndexOf(std::uint8_t byte) {
    return (byte >> 3) & 1;
}

std::string StopBitsText(int stopBits) {
    return std::to_string(stopBits) + " stop bit" + (stopBits == 1 ? "" : "s");
}

}  // namespace

std::uint8_t EncodeLineSettings(const LineSettingsChoice& c) {
    // Unsigned, so that an index far outside its list wraps instead of overflowing; only the
    // low eight bits are kept anyway.
    const auto index = [](int value) { return static_cast<std::uint32_t>(value); };
    // Stored codes skip 1: Odd, index 1, becomes 2 and Even, index 2, becomes 3. An index of -1
    // wraps to 0, the code for None.
    const std::uint32_t parityCode = c.parityIndex == 0 ? 0 : index(c.parityIndex) + 1;
    // The fields are added without masks, so they stay apart only while the parity, data-bits and
    // stop-bits indexes are within their lists. Indexes 7, 2, 0, 1 (19200, Even, 8 bits, 1 bit)
    // give 112 + 3 + 0 + 8 = 123, or 0x7B.
    const std::uint32_t value = 16 * index(c.baudIndex) + parityCode + 4 * index(c.dataBitsIndex) +
                                8 * index(c.stopBitsIndex);
    return static_cast<std::uint8_t>(value & 0xFF);
}

DecodedLineSettings DecodeLineSettings(std::uint8_t byte) {
    return DecodedLineSettings{
        .baudIndex = byte >> 4,
        .parityCode = byte & 0x03,
        .dataBits = kDataBitsCounts[DataBitsIndexOf(byte)],
        .stopBits = kStopBitsCounts[StopBitsIndexOf(byte)],
    };
}

LineSettingsChoice ChoiceFromLineSettings(std::uint8_t byte) {
    const DecodedLineSettings decoded = DecodeLineSettings(byte);
    // Four bits can hold 15 but the list ends at 8, so baud indexes 9 to 15 become -1 here.
    return LineSettingsChoice{
        .baudIndex = ItemText(kBaudItems, decoded.baudIndex) ? decoded.baudIndex : -1,
        .parityIndex = ParityIndexFromCode(decoded.parityCode),
        .dataBitsIndex = DataBitsIndexOf(byte),
        .stopBitsIndex = StopBitsIndexOf(byte),
    };
}

std::optional<SerialSettings> SerialSettingsFromChoice(const LineSettingsChoice& choice) {
    // This check must come first, because the baud index goes straight into kBaudRates below.
    if (!ItemText(kBaudItems, choice.baudIndex)) {
        return std::nullopt;
    }
    const Parity parity = choice.parityIndex == 1   ? Parity::Odd
                          : choice.parityIndex == 2 ? Parity::Even
                                                    : Parity::None;
    return SerialSettings{
        .baudRate =
            static_cast<std::uint32_t>(kBaudRates[static_cast<std::size_t>(choice.baudIndex)]),
        .dataBits = static_cast<std::uint8_t>(kDataBitsCounts[choice.dataBitsIndex == 0 ? 0 : 1]),
        .parity = parity,
        .stopBits = choice.stopBitsIndex == 0 ? StopBits::Two : StopBits::One,
    };
}

void ApplyLineSettingsToKeys(KeyTable& table, const LineSettingsChoice& choice) {
    // Encoded once and written whether or not a key is in use; the loop leaves key 63 as it was.
    const std::uint8_t byte = EncodeLineSettings(choice);
    for (int key = 0; key < kKeyCount - 1; ++key) {
        table[key][offset::kLineSettings] = byte;
    }
}

std::string LineSettingsSummary(std::uint8_t byte) {
    const DecodedLineSettings settings = DecodeLineSettings(byte);
    // Turns the stored code back into the list's numbering: 2 gives 1 and 3 gives 2. Code 1 gives
    // 0 and so reads like None here, while LineSettingsText tells the two apart.
    const int parityNumber = settings.parityCode == 0 ? 0 : settings.parityCode - 1;
    return ItemText(kBaudItems, settings.baudIndex).value_or("?") + "," +
           std::to_string(parityNumber) + "," + std::to_string(settings.dataBits) + "," +
           std::to_string(settings.stopBits);
}

LineSettingsView ViewLineSettings(std::uint8_t byte) {
    const DecodedLineSettings decoded = DecodeLineSettings(byte);
    const LineSettingsChoice choice = ChoiceFromLineSettings(byte);
    LineSettingsView view{std::nullopt, ItemText(kParityItems, choice.parityIndex),
                          decoded.dataBits, decoded.stopBits};
    // With no valid baud index the rate stays empty, which also keeps -1 away from the array.
    if (choice.baudIndex >= 0) {
        view.baudRate = kBaudRates[static_cast<std::size_t>(choice.baudIndex)];
    }
    return view;
}

std::string LineSettingsText(std::uint8_t byte) {
    const LineSettingsView view = ViewLineSettings(byte);
    // Decoded again because the view drops the raw numbers that the fallback words need. 0xF1
    // reads "baud index 15 (none), parity code 1 (none), 8 data bits, 2 stop bits".
    const DecodedLineSettings decoded = DecodeLineSettings(byte);
    const std::string baud = view.baudRate
                                 ? std::to_string(*view.baudRate) + " baud"
                                 : "baud index " + std::to_string(decoded.baudIndex) + " (none)";
    const std::string parity =
        view.parity.value_or("parity code " + std::to_string(decoded.parityCode) + " (none)");
    return baud + ", " + parity + ", " + std::to_string(view.dataBits) + " data bits, " +
           StopBitsText(view.stopBits);
}

std::string SerialSettingsText(const SerialSettings& settings) {
    const char* parity = settings.parity == Parity::Odd    ? "odd parity"
                         : settings.parity == Parity::Even ? "even parity"
                                                           : "no parity";
    // StopBits::One has the value 0, so the count is chosen by comparison and not by converting
    // the enumerator.
    return std::to_string(settings.baudRate) + " baud, " + parity + ", " +
           std::to_string(settings.dataBits) + " data bits, " +
           StopBitsText(settings.stopBits == StopBits::One ? 1 : 2);
}

}  // namespace zr5
