/*
 * Turns dialog list indexes into port settings, writes their encoded byte into key records, and
 * derives a write timeout from the baud rate.
 */
#include "serial/line_settings.h"

namespace zr5 {

std::optional<SerialSettings> SerialSettingsFromChoice(const LineSettingsChoice& choice) {
    const auto inList = [](int index, std::size_t size) {
        return index >= 0 && static_cast<std::size_t>(index) < size;
    };
    static constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even};
    // All four indexes are checked before any is used, so -1 gives nullopt instead of an
    // out-of-range read.
    if (!inList(choice.baudIndex, kBaudRates.size()) || !inList(choice.parityIndex, 3) ||
        !inList(choice.dataBitsIndex, 2) || !inList(choice.stopBitsIndex, 2)) {
        return std::nullopt;
    }
    return SerialSettings{
        .baudRate = static_cast<std::uint32_t>(kBaudRates[choice.baudIndex]),
        .dataBits = static_cast<std::uint8_t>(choice.dataBitsIndex == 0 ? 8 : 7),
        .parity = kParities[choice.parityIndex],
        .stopBits = choice.stopBitsIndex == 0 ? StopBits::Two : StopBits::One,
    };
}

void ApplyLineSettingsToKeys(KeyTable& table, const LineSettingsChoice& choice) {
    const std::uint8_t byte = EncodeLineSettings(choice);
    for (int key = 0; key < kKeyCount - 1; ++key) {
        table[key][offset::kLineSettings] = byte;
    }
}

std::uint32_t WriteTimeoutMsPerByte(std::uint32_t baudRate) {
    // Integer division: 9600 gives 2 and 19200 gives 1, while faster rates give 0, meaning no
    // limit.
    return baudRate == 0 ? 0 : 19200 / baudRate;
}

}  // namespace zr5
