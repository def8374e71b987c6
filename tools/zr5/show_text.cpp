#include "show_text.h"

#include <QJsonArray>
#include <QStringList>

#include "editor/byte_text.h"
#include "key_view.h"
#include "model/editor_state.h"
#include "model/list_items.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

struct NamedGroup {
    const char* jsonName;
    const char* title;
    ByteGroup group;
    int linkIndex;  // -1 for none
};

constexpr std::array<NamedGroup, 3> kGroups{{
    {"tx", "TX", kByteGroups[0], -1},
    {"rx1", "RX 1", kByteGroups[1], kRx1LinkIndex},
    {"rx2", "RX 2", kByteGroups[2], kRx2LinkIndex},
}};

constexpr int kLabelWidth = 15;
constexpr int kDataGridColumns = 10;

QString ByteOrDash(std::uint8_t byte) {
    return byte == kEmptyByte ? QStringLiteral("-") : QString::number(byte);
}

QJsonValue ByteOrNull(std::optional<QString> text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

template <std::size_t N>
std::optional<QString> ListItem(const std::array<std::string_view, N>& items, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return std::nullopt;
    }
    return Utf8(items[static_cast<std::size_t>(index)]);
}

std::optional<QString> BaudItem(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kBaudRates.size()) {
        return std::nullopt;
    }
    return QString::number(kBaudRates[static_cast<std::size_t>(index)]);
}

QString Line(const QString& label, const QString& value) {
    return QStringLiteral("  %1%2\n").arg(label, -kLabelWidth).arg(value);
}

QString WithCode(std::uint8_t value, const std::optional<QString>& text) {
    return QStringLiteral("%1  %2").arg(value).arg(text.value_or(QStringLiteral("(no item)")));
}

KeyRecord RecordOf(const ConfigFile& file, int index) {
    KeyTable table;
    table.setImage(file.Image);
    return table[index];
}

std::array<std::uint8_t, 3> RelayValues(const KeyRecord& record) {
    return {record[offset::kRelayValue1], record[offset::kRelayValue2],
            record[offset::kRelayValue3]};
}

QString RelayValuesText(const KeyRecord& record) {
    const auto values = RelayValues(record);
    return QStringLiteral("1 ON %1, OFF %2, 2 ON %3").arg(values[0]).arg(values[1]).arg(values[2]);
}

QString SettingsText(const SettingsRecord& settings) {
    const auto item = [](const std::optional<QString>& text, std::int32_t index) {
        return QStringLiteral("%1 (index %2)")
            .arg(text.value_or(QStringLiteral("no item")))
            .arg(index);
    };
    return QStringLiteral("baud %1, parity %2, data %3, stop %4; relay values %5, %6, %7")
        .arg(item(BaudItem(settings.BaudIndex), settings.BaudIndex),
             item(ListItem(kParityItems, settings.ParityIndex), settings.ParityIndex),
             item(ListItem(kDataBitsItems, settings.DataBitsIndex), settings.DataBitsIndex),
             item(ListItem(kStopBitsItems, settings.StopBitsIndex), settings.StopBitsIndex))
        .arg(settings.RelayValue1)
        .arg(settings.RelayValue2)
        .arg(settings.RelayValue3);
}

QString GroupText(const KeyRecord& record, const NamedGroup& named) {
    const std::uint8_t count = DataByte(record, named.group.countBox);
    QString text =
        count == kEmptyByte ? QStringLiteral("count -") : QStringLiteral("count %1").arg(count);
    const auto present = PresentBytes(record, named.group);
    if (!present.empty()) {
        text += QStringLiteral(": ") + HexBytes(present);
    }
    if (named.linkIndex >= 0) {
        text += QStringLiteral(", link ") + ByteOrDash(DataByte(record, named.linkIndex));
    }
    return text;
}

QString ScheduleText(const KeyRecord& record) {
    QStringList pairs;
    for (int pair = 0; pair < kSchedulePairs; ++pair) {
        const int first = kScheduleFirstIndex + 2 * pair;
        pairs << QStringLiteral("%1/%2").arg(ByteOrDash(DataByte(record, first)),
                                             ByteOrDash(DataByte(record, first + 1)));
    }
    return pairs.join(QStringLiteral("  "));
}

QString KeyText(const KeyRecord& record, int index) {
    QString text = QStringLiteral("Key %1  %2\n").arg(index + 1).arg(QuotedName(KeyName(record)));
    const std::uint8_t lineSettings = record[offset::kLineSettings];
    text += Line(QStringLiteral("Line settings"),
                 QStringLiteral("%1  %2").arg(QString::fromStdString(ByteToHexText(lineSettings)),
                                              LineSettingsText(lineSettings)));
    const std::uint8_t action = record[offset::kRelayAction];
    text += Line(QStringLiteral("Relay action"), WithCode(action, RelayActionText(action)));
    const std::uint8_t sendMode = record[offset::kSendMode];
    text += Line(QStringLiteral("Send mode"), WithCode(sendMode, SendModeText(sendMode)));
    const std::uint8_t option = record[offset::kOption];
    text += Line(QStringLiteral("Option"),
                 QStringLiteral("%1  %2, read value %3")
                     .arg(option)
                     .arg(OptionText(option), ByteOrDash(record[offset::kReadValue])));
    for (const NamedGroup& named : kGroups) {
        text += Line(QLatin1String(named.title), GroupText(record, named));
    }
    text += Line(QStringLiteral("Schedule"), ScheduleText(record) + QStringLiteral("  (time/key)"));
    text +=
        Line(QStringLiteral("Delayed"), QStringLiteral("time %1, key %2")
                                            .arg(ByteOrDash(DataByte(record, kDelayedTimeIndex)),
                                                 ByteOrDash(DataByte(record, kDelayedKeyIndex))));
    return text;
}

QJsonObject LineSettingsJson(std::uint8_t byte) {
    const LineSettingsView view = ViewLineSettings(byte);
    return {{QStringLiteral("byte"), byte},
            {QStringLiteral("baud"), view.baudRate ? QJsonValue(*view.baudRate) : QJsonValue()},
            {QStringLiteral("parity"), ByteOrNull(view.parity)},
            {QStringLiteral("dataBits"), view.dataBits},
            {QStringLiteral("stopBits"), view.stopBits}};
}

QJsonObject CodeJson(std::uint8_t value, const std::optional<QString>& text) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), ByteOrNull(text)}};
}

QJsonObject KeyJson(const KeyRecord& record, int index) {
    QJsonObject key{
        {QStringLiteral("key"), index + 1},
        {QStringLiteral("name"), KeyName(record)},
        {QStringLiteral("lineSettings"), LineSettingsJson(record[offset::kLineSettings])},
        {QStringLiteral("relayAction"),
         CodeJson(record[offset::kRelayAction], RelayActionText(record[offset::kRelayAction]))},
        {QStringLiteral("sendMode"),
         CodeJson(record[offset::kSendMode], SendModeText(record[offset::kSendMode]))},
        {QStringLiteral("option"),
         CodeJson(record[offset::kOption], OptionText(record[offset::kOption]))},
        {QStringLiteral("readValue"), record[offset::kReadValue]},
    };
    for (const NamedGroup& named : kGroups) {
        QJsonObject group{
            {QStringLiteral("count"), DataByte(record, named.group.countBox)},
            {QStringLiteral("bytes"), HexBytes(PresentBytes(record, named.group))},
        };
        if (named.linkIndex >= 0) {
            group[QStringLiteral("link")] = DataByte(record, named.linkIndex);
        }
        key[QLatin1String(named.jsonName)] = group;
    }
    QJsonArray schedule;
    for (int pair = 0; pair < kSchedulePairs; ++pair) {
        const int first = kScheduleFirstIndex + 2 * pair;
        schedule.append(QJsonObject{{QStringLiteral("time"), DataByte(record, first)},
                                    {QStringLiteral("key"), DataByte(record, first + 1)}});
    }
    key[QStringLiteral("schedule")] = schedule;
    key[QStringLiteral("delayedExecution")] =
        QJsonObject{{QStringLiteral("time"), DataByte(record, kDelayedTimeIndex)},
                    {QStringLiteral("key"), DataByte(record, kDelayedKeyIndex)}};
    return key;
}

QJsonArray ByteArray(std::span<const std::uint8_t> bytes) {
    QJsonArray values;
    for (const std::uint8_t byte : bytes) {
        values.append(byte);
    }
    return values;
}

}  // namespace

QString ShowText(const OpenedConfiguration& opened) {
    const ConfigFile& file = opened.file;
    KeyTable table;
    table.setImage(file.Image);
    const bool advanced = IsAdvanced(file.AdvancedFlag);
    QString text;
    text += QStringLiteral("File           %1\n").arg(opened.path);
    text += QStringLiteral("Model          %1\n").arg(file.ModelNumber);
    text += QStringLiteral("Tag            \"%1\"%2\n")
                .arg(TagText(file.FileTag), TagMatchesIdentity(file.FileTag, kIdentityString)
                                                ? QString()
                                                : QStringLiteral(" (another product's)"));
    text += QStringLiteral("Advanced       %1 (flag %2)\n")
                .arg(advanced ? QStringLiteral("yes") : QStringLiteral("no"))
                .arg(file.AdvancedFlag);
    text += QStringLiteral("Settings       %1\n").arg(SettingsText(file.Settings));
    text += QStringLiteral("Relay values   %1\n").arg(RelayValuesText(table[0]));
    QStringList keys;
    for (int index = 0; index < kKeyCount; ++index) {
        if (IsInUse(table[index])) {
            keys << KeyText(table[index], index);
        }
    }
    text += QStringLiteral("Keys in use    %1\n").arg(keys.size());
    for (const QString& key : keys) {
        text += QChar(u'\n') + key;
    }
    return text;
}

QJsonObject ShowJson(const OpenedConfiguration& opened) {
    const ConfigFile& file = opened.file;
    KeyTable table;
    table.setImage(file.Image);
    QJsonArray keys;
    for (int index = 0; index < kKeyCount; ++index) {
        if (IsInUse(table[index])) {
            keys.append(KeyJson(table[index], index));
        }
    }
    const SettingsRecord& settings = file.Settings;
    const QJsonObject settingsJson{
        {QStringLiteral("baudIndex"), settings.BaudIndex},
        {QStringLiteral("baud"), ByteOrNull(BaudItem(settings.BaudIndex))},
        {QStringLiteral("parityIndex"), settings.ParityIndex},
        {QStringLiteral("parity"), ByteOrNull(ListItem(kParityItems, settings.ParityIndex))},
        {QStringLiteral("dataBitsIndex"), settings.DataBitsIndex},
        {QStringLiteral("dataBits"), ByteOrNull(ListItem(kDataBitsItems, settings.DataBitsIndex))},
        {QStringLiteral("stopBitsIndex"), settings.StopBitsIndex},
        {QStringLiteral("stopBits"), ByteOrNull(ListItem(kStopBitsItems, settings.StopBitsIndex))},
        {QStringLiteral("relayValue1"), settings.RelayValue1},
        {QStringLiteral("relayValue2"), settings.RelayValue2},
        {QStringLiteral("relayValue3"), settings.RelayValue3},
    };
    return {
        {QStringLiteral("file"), opened.path},
        {QStringLiteral("fileSize"), opened.fileSize},
        {QStringLiteral("notes"), QJsonArray::fromStringList(ReadingNotes(opened))},
        {QStringLiteral("model"), file.ModelNumber},
        {QStringLiteral("tag"), TagText(file.FileTag)},
        {QStringLiteral("tagMatches"), TagMatchesIdentity(file.FileTag, kIdentityString)},
        {QStringLiteral("advancedFlag"), file.AdvancedFlag},
        {QStringLiteral("advanced"), IsAdvanced(file.AdvancedFlag)},
        {QStringLiteral("settings"), settingsJson},
        {QStringLiteral("relayValues"), ByteArray(RelayValues(table[0]))},
        {QStringLiteral("keys"), keys},
    };
}

QString ShowKeyText(const ConfigFile& file, int index) {
    const KeyRecord record = RecordOf(file, index);
    QString text = KeyText(record, index);
    text += Line(QStringLiteral("In use"),
                 QStringLiteral("%1 (mark %2)")
                     .arg(IsInUse(record) ? QStringLiteral("yes") : QStringLiteral("no"))
                     .arg(record[offset::kInUse]));
    text += Line(QStringLiteral("Key index"), QString::number(record[offset::kKeyIndex]));
    text += Line(QStringLiteral("End mark"), QString::number(record[offset::kEndMark]));
    text += Line(QStringLiteral("Relay values"), RelayValuesText(record));
    text += Line(QStringLiteral("Relay copies"), QStringLiteral("%1, %2, %3")
                                                     .arg(record[offset::kRelayValue1Copy])
                                                     .arg(record[offset::kRelayValue2Copy])
                                                     .arg(record[offset::kRelayValue3Copy]));
    text += QStringLiteral("  Data bytes (hexadecimal; row + column is the data index)\n     ");
    for (int column = 0; column < kDataGridColumns; ++column) {
        text += QStringLiteral("%1").arg(column, 3);
    }
    for (int index = 0; index < kDataCount; ++index) {
        if (index % kDataGridColumns == 0) {
            text += QStringLiteral("\n  %1 ").arg(index, 2);
        }
        text +=
            QStringLiteral(" ") + QString::fromStdString(ByteToHexText(DataByte(record, index)));
    }
    return text + QChar(u'\n');
}

QJsonObject ShowKeyJson(const ConfigFile& file, int index) {
    const KeyRecord record = RecordOf(file, index);
    QJsonObject key = KeyJson(record, index);
    key[QStringLiteral("inUse")] = record[offset::kInUse];
    key[QStringLiteral("keyIndex")] = record[offset::kKeyIndex];
    key[QStringLiteral("endMark")] = record[offset::kEndMark];
    key[QStringLiteral("relayValues")] = ByteArray(RelayValues(record));
    key[QStringLiteral("relayValueCopies")] =
        QJsonArray{record[offset::kRelayValue1Copy], record[offset::kRelayValue2Copy],
                   record[offset::kRelayValue3Copy]};
    key[QStringLiteral("data")] = ByteArray(std::span(record).subspan(offset::kData, kDataCount));
    return key;
}

}  // namespace zr5::tool
