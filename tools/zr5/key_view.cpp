#include "key_view.h"

#include <algorithm>

#include "model/list_items.h"
#include "platform/qt_big5_codec.h"
#include "terminal_text.h"

namespace zr5::tool {

std::optional<QString> RelayActionText(std::uint8_t value) {
    if (value >= kRelayActionItems.size()) {
        return std::nullopt;
    }
    return Utf8(kRelayActionItems[value]);
}

std::optional<QString> SendModeText(std::uint8_t code) {
    const int index = SendModeIndexFromCode(code);
    if (index < 0) {
        return std::nullopt;
    }
    return Utf8(SendModeItemText(index));
}

QString OptionText(std::uint8_t value) {
    if (value == 0 || value >= kOptionCaptions.size()) {
        return QStringLiteral("none");
    }
    const std::string_view caption = kOptionCaptions[value];
    return caption.empty() ? QStringLiteral("box %1").arg(value) : Utf8(caption);
}

LineSettingsView ViewLineSettings(std::uint8_t byte) {
    const DecodedLineSettings decoded = DecodeLineSettings(byte);
    LineSettingsView view{std::nullopt, std::nullopt, decoded.dataBits, decoded.stopBits};
    if (decoded.baudIndex < static_cast<int>(kBaudRates.size())) {
        view.baudRate = kBaudRates[static_cast<std::size_t>(decoded.baudIndex)];
    }
    const int parityIndex = ParityIndexFromCode(decoded.parityCode);
    if (parityIndex >= 0) {
        view.parity = Utf8(kParityItems[static_cast<std::size_t>(parityIndex)]);
    }
    return view;
}

QString LineSettingsText(std::uint8_t byte) {
    const LineSettingsView view = ViewLineSettings(byte);
    const DecodedLineSettings decoded = DecodeLineSettings(byte);
    const QString baud = view.baudRate
                             ? QStringLiteral("%1 baud").arg(*view.baudRate)
                             : QStringLiteral("baud index %1 (none)").arg(decoded.baudIndex);
    const QString parity =
        view.parity.value_or(QStringLiteral("parity code %1 (none)").arg(decoded.parityCode));
    return QStringLiteral("%1, %2, %3 data bits, %4 stop bit%5")
        .arg(baud, parity)
        .arg(view.dataBits)
        .arg(view.stopBits)
        .arg(view.stopBits == 1 ? QString() : QStringLiteral("s"));
}

std::uint8_t DataByte(const KeyRecord& record, int index) {
    return record[static_cast<std::size_t>(offset::kData + index)];
}

std::vector<std::uint8_t> PresentBytes(const KeyRecord& record, const ByteGroup& group) {
    std::vector<std::uint8_t> bytes;
    for (int index = group.firstBox; index <= group.lastBox; ++index) {
        bytes.push_back(DataByte(record, index));
    }
    while (!bytes.empty() && bytes.back() == kEmptyByte) {
        bytes.pop_back();
    }
    return bytes;
}

int GroupCount(const KeyRecord& record, const ByteGroup& group) {
    const std::uint8_t count = DataByte(record, group.countBox);
    return count == kEmptyByte ? 0 : count;
}

std::vector<std::uint8_t> CountedBytes(const KeyRecord& record, const ByteGroup& group) {
    const int count = std::min(GroupCount(record, group), group.limit);
    std::vector<std::uint8_t> bytes;
    for (int index = group.firstBox; index < group.firstBox + count; ++index) {
        bytes.push_back(DataByte(record, index));
    }
    return bytes;
}

QString KeyName(const KeyRecord& record) {
    return FromBig5(ReadName(record));
}

}  // namespace zr5::tool
