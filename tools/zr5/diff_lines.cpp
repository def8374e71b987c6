#include "diff_lines.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "key_view.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

QString Change(const QString& what, const QString& before, const QString& after) {
    return QStringLiteral("%1: %2 -> %3").arg(what, before, after);
}

QString WithText(std::uint8_t value, const std::optional<QString>& text) {
    return text ? QStringLiteral("%1 (%2)").arg(value).arg(*text) : QString::number(value);
}

// A byte in the form that suits its field: hexadecimal for hexadecimal-kind data, the list
// item for a list, decimal for the rest.
QString ByteValue(int offset, std::uint8_t value) {
    const bool data = offset >= offset::kData && offset < offset::kData + kDataCount;
    if (data && KindOfDataByte(offset - offset::kData) == DataByteKind::Hex) {
        return QString::fromStdString(ByteToHexText(value));
    }
    switch (offset) {
        case offset::kLineSettings:
            return QStringLiteral("%1 (%2)").arg(QString::fromStdString(ByteToHexText(value)),
                                                 LineSettingsText(value));
        case offset::kRelayAction:
            return WithText(value, RelayActionText(value));
        case offset::kSendMode:
            return WithText(value, SendModeText(value));
        case offset::kOption:
            return WithText(value, OptionText(value));
        default:
            return QString::number(value);
    }
}

void DiffRecords(int index, const KeyRecord& before, const KeyRecord& after, QStringList& lines) {
    const QString key = QStringLiteral("key %1").arg(index + 1);
    const std::string nameBefore = ReadName(before);
    const std::string nameAfter = ReadName(after);
    if (nameBefore != nameAfter) {
        lines << Change(key + QStringLiteral(": name"), QuotedName(KeyName(before)),
                        QuotedName(KeyName(after)));
    }
    for (int at = 0; at < offset::kName; ++at) {
        if (before[at] != after[at]) {
            lines << Change(key + QStringLiteral(": ") + Utf8(ByteLabel(at)),
                            ByteValue(at, before[at]), ByteValue(at, after[at]));
        }
    }
    // The rest of the name field, after both names and their NULs.
    const auto first = std::min<std::size_t>(std::max(nameBefore.size(), nameAfter.size()) + 1,
                                             static_cast<std::size_t>(kNameSize));
    for (std::size_t at = offset::kName + first; at < kRecordSize; ++at) {
        if (before[at] != after[at]) {
            lines << Change(
                key + QStringLiteral(": name byte %1 after the NUL").arg(at - offset::kName),
                QString::fromStdString(ByteToHexText(before[at])),
                QString::fromStdString(ByteToHexText(after[at])));
        }
    }
}

}  // namespace

QStringList DiffLines(const ConfigFile& before, const ConfigFile& after) {
    QStringList lines;
    if (before.ModelNumber != after.ModelNumber) {
        lines << Change(QStringLiteral("model"), QString::number(before.ModelNumber),
                        QString::number(after.ModelNumber));
    }
    if (before.FileTag != after.FileTag) {
        lines << Change(QStringLiteral("tag"),
                        QStringLiteral("\"%1\"").arg(TagText(before.FileTag)),
                        QStringLiteral("\"%1\"").arg(TagText(after.FileTag)));
    }
    if (before.AdvancedFlag != after.AdvancedFlag) {
        lines << Change(QStringLiteral("advanced flag"), QString::number(before.AdvancedFlag),
                        QString::number(after.AdvancedFlag));
    }
    for (const SettingsField& item : kSettingsFields) {
        if (before.Settings.*item.member != after.Settings.*item.member) {
            lines << Change(QStringLiteral("settings: ") + Utf8(item.label),
                            QString::number(before.Settings.*item.member),
                            QString::number(after.Settings.*item.member));
        }
    }
    KeyTable tableBefore;
    KeyTable tableAfter;
    tableBefore.setImage(before.Image);
    tableAfter.setImage(after.Image);
    for (int index = 0; index < kKeyCount; ++index) {
        DiffRecords(index, tableBefore[index], tableAfter[index], lines);
    }
    return lines;
}

}  // namespace zr5::tool
