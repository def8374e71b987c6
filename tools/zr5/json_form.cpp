#include "json_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

#include "platform/qt_big5_codec.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

constexpr std::uint8_t kNul = 0;
constexpr std::size_t kTagSize = 4;

QString Name(std::string_view name) {
    return Utf8(name);
}

std::span<const std::uint8_t> RecordBytes(const KeyRecord& record, int first, int size) {
    return std::span<const std::uint8_t>(record).subspan(static_cast<std::size_t>(first),
                                                         static_cast<std::size_t>(size));
}

// A run without its trailing filler bytes; reading pads them back.
QString TrimmedRun(std::span<const std::uint8_t> bytes, std::uint8_t filler) {
    while (!bytes.empty() && bytes.back() == filler) {
        bytes = bytes.first(bytes.size() - 1);
    }
    return HexBytes(bytes);
}

// The bytes of the name field after the name's NUL; none when the field holds no NUL.
std::span<const std::uint8_t> NameTail(const KeyRecord& record, std::size_t nameSize) {
    if (nameSize >= static_cast<std::size_t>(kNameSize)) {
        return {};
    }
    const std::size_t first = offset::kName + nameSize + 1;
    return std::span<const std::uint8_t>(record).subspan(first);
}

QJsonObject RecordToJson(int index, const KeyRecord& record) {
    QJsonObject object;
    object[QStringLiteral("key")] = index + 1;
    for (const RecordField& field : RecordFields()) {
        const auto bytes = RecordBytes(record, field.offset, field.size);
        switch (field.form) {
            case FieldForm::Number:
                object[Name(field.jsonName)] = bytes[0];
                break;
            case FieldForm::Bytes:
                object[Name(field.jsonName)] = TrimmedRun(bytes, kEmptyByte);
                break;
            case FieldForm::Numbers: {
                QJsonArray values;
                for (const std::uint8_t byte : bytes) {
                    values.append(byte);
                }
                object[Name(field.jsonName)] = values;
                break;
            }
        }
    }
    const std::string name = ReadName(record);
    object[QStringLiteral("name")] = FromBig5(name);
    object[QStringLiteral("nameTail")] = TrimmedRun(NameTail(record, name.size()), kNul);
    return object;
}

// Reading stops at the first wrong field; the refusal travels up as an exception and leaves
// this file as a value.
struct Refused {
    JsonRefusal refusal;
};

[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    throw Refused{{path, reason}};
}

QString Child(const QString& path, const QString& name) {
    return path.isEmpty() ? name : path + QChar(u'.') + name;
}

QString Element(const QString& path, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(path).arg(index);
}

QString Found(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QStringLiteral("the number %1").arg(value.toDouble());
        case QJsonValue::String:
            return QStringLiteral("a text");
        case QJsonValue::Array:
            return QStringLiteral("an array");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        case QJsonValue::Undefined:
            break;
    }
    return QStringLiteral("nothing");
}

// An object whose field names are exactly `names`: an unknown name is as wrong as a missing one.
class ObjectReader {
public:
    ObjectReader(const QJsonValue& value, QString path, const QStringList& names)
        : path_(std::move(path)) {
        if (!value.isObject()) {
            Refuse(path_, QStringLiteral("expected an object, found %1").arg(Found(value)));
        }
        object_ = value.toObject();
        for (const QString& name : object_.keys()) {
            if (!names.contains(name)) {
                Refuse(Child(path_, name), QStringLiteral("unknown field"));
            }
        }
        for (const QString& name : names) {
            if (!object_.contains(name)) {
                Refuse(Child(path_, name), QStringLiteral("missing"));
            }
        }
    }

    QJsonValue value(const QString& name) const { return object_.value(name); }
    QString path(const QString& name) const { return Child(path_, name); }

    std::int64_t integer(const QString& name, std::int64_t min, std::int64_t max) const {
        return Integer(value(name), path(name), min, max);
    }

    std::uint8_t byte(const QString& name) const {
        return static_cast<std::uint8_t>(integer(name, 0, 255));
    }

    std::int32_t int32(const QString& name) const {
        return static_cast<std::int32_t>(integer(name, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
    }

    QString text(const QString& name) const {
        const QJsonValue found = value(name);
        if (!found.isString()) {
            Refuse(path(name), QStringLiteral("expected a text, found %1").arg(Found(found)));
        }
        return found.toString();
    }

    static std::int64_t Integer(const QJsonValue& value, const QString& path, std::int64_t min,
                                std::int64_t max) {
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::floor(number)) {
            Refuse(path, QStringLiteral("expected a whole number, found %1").arg(Found(value)));
        }
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            Refuse(path,
                   QStringLiteral("%1 is out of range %2 to %3").arg(number).arg(min).arg(max));
        }
        return static_cast<std::int64_t>(number);
    }

private:
    QString path_;
    QJsonObject object_;
};

// Two-digit hexadecimal bytes apart by blanks, at most `size` of them; the rest is `filler`.
std::vector<std::uint8_t> HexRun(const QString& text, const QString& path, std::size_t size,
                                 std::uint8_t filler) {
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    const QStringList tokens = text.split(kBlanks, Qt::SkipEmptyParts);
    if (static_cast<std::size_t>(tokens.size()) > size) {
        Refuse(path, QStringLiteral("%1 bytes, the field holds %2").arg(tokens.size()).arg(size));
    }
    std::vector<std::uint8_t> bytes(size, filler);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        bool ok = false;
        const uint value = tokens[i].toUInt(&ok, 16);
        if (tokens[i].size() != 2 || !ok) {
            Refuse(path, QStringLiteral("byte %1, \"%2\", is not two hexadecimal digits")
                             .arg(i + 1)
                             .arg(tokens[i]));
        }
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

QStringList RecordFieldNames() {
    QStringList names{QStringLiteral("key"), QStringLiteral("name"), QStringLiteral("nameTail")};
    for (const RecordField& field : RecordFields()) {
        names << Name(field.jsonName);
    }
    return names;
}

void ReadName(const ObjectReader& reader, KeyRecord& record) {
    const QString name = reader.text(QStringLiteral("name"));
    const std::string bytes = ToBig5(name);
    const QString path = reader.path(QStringLiteral("name"));
    if (FromBig5(bytes) != name) {
        Refuse(path, QStringLiteral("a character has no Big5 form"));
    }
    if (bytes.find('\0') != std::string::npos) {
        Refuse(path, QStringLiteral("holds a NUL character"));
    }
    const QString tailText = reader.text(QStringLiteral("nameTail"));
    // A name that fills all 100 bytes has no NUL and so no tail; the window never writes one.
    const bool fillsField = bytes.size() == kNameSize && tailText.trimmed().isEmpty();
    if (bytes.size() > kMaxNameBytes && !fillsField) {
        Refuse(path, QStringLiteral("%1 bytes in Big5, more than the %2 before the NUL")
                         .arg(bytes.size())
                         .arg(kMaxNameBytes));
    }
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset::kName);
    if (fillsField) {
        return;
    }
    record[offset::kName + bytes.size()] = kNul;
    const std::size_t tailSize = kNameSize - bytes.size() - 1;
    const std::vector<std::uint8_t> tail =
        HexRun(tailText, reader.path(QStringLiteral("nameTail")), tailSize, kNul);
    std::copy(tail.begin(), tail.end(), record.begin() + offset::kName + bytes.size() + 1);
}

KeyRecord RecordFromJson(const QJsonValue& value, const QString& path, int index) {
    static const QStringList kNames = RecordFieldNames();
    const ObjectReader reader(value, path, kNames);
    reader.integer(QStringLiteral("key"), index + 1, index + 1);
    KeyRecord record{};
    for (const RecordField& field : RecordFields()) {
        const QString name = Name(field.jsonName);
        auto* target = record.data() + field.offset;
        switch (field.form) {
            case FieldForm::Number:
                *target = reader.byte(name);
                break;
            case FieldForm::Bytes: {
                const auto bytes = HexRun(reader.text(name), reader.path(name),
                                          static_cast<std::size_t>(field.size), kEmptyByte);
                std::copy(bytes.begin(), bytes.end(), target);
                break;
            }
            case FieldForm::Numbers: {
                const QJsonValue found = reader.value(name);
                const QJsonArray values = found.toArray();
                if (!found.isArray() || values.size() != field.size) {
                    Refuse(reader.path(name),
                           QStringLiteral("expected an array of %1 numbers").arg(field.size));
                }
                for (qsizetype i = 0; i < values.size(); ++i) {
                    target[i] = static_cast<std::uint8_t>(
                        ObjectReader::Integer(values[i], Element(reader.path(name), i), 0, 255));
                }
                break;
            }
        }
    }
    ReadName(reader, record);
    return record;
}

FileTagBytes TagFromJson(const ObjectReader& reader) {
    const QString text = reader.text(QStringLiteral("tag"));
    FileTagBytes tag{};
    const bool ascii = text.size() == static_cast<qsizetype>(kTagSize) &&
                       std::all_of(text.begin(), text.end(), [](QChar c) {
                           return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
                       });
    if (ascii) {
        std::transform(text.begin(), text.end(), tag.begin(),
                       [](QChar c) { return static_cast<std::uint8_t>(c.unicode()); });
        return tag;
    }
    if (text.size() != 3 * static_cast<qsizetype>(kTagSize) - 1) {
        Refuse(reader.path(QStringLiteral("tag")),
               QStringLiteral("expected four ASCII characters or four hexadecimal bytes"));
    }
    const auto bytes = HexRun(text, reader.path(QStringLiteral("tag")), kTagSize, 0);
    std::copy(bytes.begin(), bytes.end(), tag.begin());
    return tag;
}

SettingsRecord SettingsFromJson(const QJsonValue& value, const QString& path) {
    QStringList names;
    for (const SettingsField& field : kSettingsFields) {
        names << Name(field.jsonName);
    }
    const ObjectReader reader(value, path, names);
    SettingsRecord settings;
    for (const SettingsField& field : kSettingsFields) {
        settings.*field.member = reader.int32(Name(field.jsonName));
    }
    return settings;
}

ConfigFile ReadConfiguration(const QJsonValue& document) {
    const ObjectReader reader(
        document, QString(),
        {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("model"),
         QStringLiteral("tag"), QStringLiteral("advancedFlag"), QStringLiteral("settings"),
         QStringLiteral("keys")});
    if (reader.text(QStringLiteral("format")) != Utf8(kJsonFormat)) {
        Refuse(reader.path(QStringLiteral("format")),
               QStringLiteral("expected \"%1\"").arg(Utf8(kJsonFormat)));
    }
    reader.integer(QStringLiteral("version"), kJsonVersion, kJsonVersion);
    ConfigFile file;
    file.ModelNumber = reader.int32(QStringLiteral("model"));
    file.FileTag = TagFromJson(reader);
    file.AdvancedFlag = reader.int32(QStringLiteral("advancedFlag"));
    file.Settings =
        SettingsFromJson(reader.value(QStringLiteral("settings")), QStringLiteral("settings"));
    const QString keysPath = reader.path(QStringLiteral("keys"));
    const QJsonValue keys = reader.value(QStringLiteral("keys"));
    if (!keys.isArray() || keys.toArray().size() != kKeyCount) {
        Refuse(keysPath, QStringLiteral("expected an array of %1 keys").arg(kKeyCount));
    }
    KeyTable table;
    for (int index = 0; index < kKeyCount; ++index) {
        table[index] = RecordFromJson(keys.toArray()[index], Element(keysPath, index), index);
    }
    file.Image = table.image();
    return file;
}

// Line and column, counted from 1, of a character offset into the text.
QString Place(const QByteArray& text, int offset) {
    const QByteArray before = text.left(offset);
    const auto line = before.count('\n') + 1;
    const auto column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

}  // namespace

QJsonObject ConfigurationToJson(const ConfigFile& file) {
    QJsonObject settings;
    for (const SettingsField& field : kSettingsFields) {
        settings[Name(field.jsonName)] = file.Settings.*field.member;
    }
    KeyTable table;
    table.setImage(file.Image);
    QJsonArray keys;
    for (int index = 0; index < kKeyCount; ++index) {
        keys.append(RecordToJson(index, table[index]));
    }
    return QJsonObject{
        {QStringLiteral("format"), Utf8(kJsonFormat)},
        {QStringLiteral("version"), kJsonVersion},
        {QStringLiteral("model"), file.ModelNumber},
        {QStringLiteral("tag"), TagText(file.FileTag)},
        {QStringLiteral("advancedFlag"), file.AdvancedFlag},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("keys"), keys},
    };
}

std::variant<ConfigFile, JsonRefusal> ConfigurationFromJson(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        return JsonRefusal{QString(),
                           Place(text, error.offset) + QStringLiteral(": ") + error.errorString()};
    }
    try {
        return ReadConfiguration(document.isObject() ? QJsonValue(document.object())
                                                     : QJsonValue(document.array()));
    } catch (const Refused& refused) {
        return refused.refusal;
    }
}

}  // namespace zr5::tool
