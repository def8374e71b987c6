#include "json_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json_version1.h"
#include "platform/big5_codec.h"
#include "record_fields.h"
#include "terminal_text.h"
#include "unicode_text.h"

namespace zr5::tool {

namespace {

constexpr std::uint8_t kNul = 0;
constexpr std::size_t kTagSize = 4;

std::string Name(std::string_view name) {
    return std::string(name);
}

// The span points into the record and copies nothing, so the record must outlive it.
std::span<const std::uint8_t> RecordBytes(const KeyRecord& record, int first, int size) {
    return std::span<const std::uint8_t>(record).subspan(static_cast<std::size_t>(first),
                                                         static_cast<std::size_t>(size));
}

// A run without its trailing filler bytes; reading pads them back.
std::string TrimmedRun(std::span<const std::uint8_t> bytes, std::uint8_t filler) {
    // A run of nothing but filler shrinks to an empty text, which HexRun turns back into a full
    // run. Filler bytes before the last other byte stay, as their position matters.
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
    // The 1 skips the NUL. The span then runs to the end of the record, so this relies on the name
    // field being the record's last.
    const std::size_t first = offset::kName + nameSize + 1;
    return std::span<const std::uint8_t>(record).subspan(first);
}

// The key's fields into `object`, which may hold the previous key's: its entries are reused, so
// that writing 64 keys costs building one.
void FillRecordJson(Json& object, int index, const KeyRecord& record) {
    object["key"] = index + 1;
    for (const RecordField& field : RecordFields()) {
        const auto bytes = RecordBytes(record, field.offset, field.size);
        Json& value = object[Name(field.jsonName)];
        switch (field.form) {
            case FieldForm::Number:
                value = bytes[0];
                break;
            case FieldForm::Bytes:
                value = TrimmedRun(bytes, kEmptyByte);
                break;
            case FieldForm::Numbers:
                if (!value.is_array()) {
                    value = Json::array();
                }
                value.get_ref<Json::array_t&>().assign(bytes.begin(), bytes.end());
                break;
        }
    }
    const std::string name = ReadName(record);
    // The previous key's name may have been the other of the two fields.
    object.erase("name");
    object.erase("nameBytes");
    PutName(object, name);
    object["nameTail"] = TrimmedRun(NameTail(record, name.size()), kNul);
}

// Reading stops at the first wrong field; the refusal travels up as an exception and leaves
// this file as a value.
struct Refused {
    JsonRefusal refusal;
};

// Does not return, so the code after a call may rely on the condition it checked, as HexBytesOf
// does when it uses a byte after refusing an empty one.
[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw Refused{{path, reason}};
}

// A number as people write it: six significant digits. printf's own %g rather than to_chars,
// whose floating-point form alone made the tool load the C maths library at every start.
std::string NumberText(double number) {
    char text[32];
    const int size = std::snprintf(text, sizeof text, "%g", number);
    return std::string(text, static_cast<std::size_t>(size));
}

// Words that complete "expected ..., found ...". Texts, arrays and objects are named by kind only,
// which keeps a refusal short however large the value is.
std::string Found(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + NumberText(value.get<double>());
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "nothing";
    }
}

// An object whose field names are exactly `names`: an unknown name is as wrong as a missing one.
class ObjectReader {
public:
    // Keeps a reference to the value, not a copy, so the document must outlive the reader. Once
    // the constructor returns, the object holds exactly the names given, and the accessors need
    // not check for a missing field again.
    ObjectReader(const Json& value, std::string path, const std::vector<std::string>& names)
        : path_(std::move(path)), object_(value) {
        if (!value.is_object()) {
            Refuse(path_, "expected an object, found " + Found(value));
        }
        // Every name present and no more: the common case, found without comparing each field
        // with each name.
        const bool exact = object_.size() == names.size() &&
                           std::all_of(names.begin(), names.end(), [&](const std::string& name) {
                               return object_.contains(name);
                           });
        // Equal sizes and every name present prove the sets equal only because `names` holds no
        // name twice.
        if (exact) {
            return;
        }
        // Fields come in alphabetical order, so the first unknown one is named.
        for (const auto& [name, unused] : object_.items()) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                Refuse(ChildPath(path_, name), "unknown field");
            }
        }
        // Reached only when no field is unknown. A misspelt field is therefore reported under its
        // own spelling, not as the absence of the right one.
        for (const std::string& name : names) {
            if (!object_.contains(name)) {
                Refuse(ChildPath(path_, name), "missing");
            }
        }
    }

    // For names the constructor was given. One that may be absent, such as "nameBytes", is to be
    // asked for with has() first, as at() throws an exception of the library, not Refused.
    const Json& value(const std::string& name) const { return object_.at(name); }
    bool has(const std::string& name) const { return object_.contains(name); }
    std::string path(const std::string& name) const { return ChildPath(path_, name); }

    std::int64_t integer(const std::string& name, std::int64_t min, std::int64_t max) const {
        return Integer(value(name), path(name), min, max);
    }

    std::uint8_t byte(const std::string& name) const {
        return static_cast<std::uint8_t>(integer(name, 0, 255));
    }

    std::int32_t int32(const std::string& name) const {
        return static_cast<std::int32_t>(integer(name, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
    }

    std::string text(const std::string& name) const {
        const Json& found = value(name);
        if (!found.is_string()) {
            Refuse(path(name), "expected a text, found " + Found(found));
        }
        return found.get<std::string>();
    }

    static std::int64_t Integer(const Json& value, const std::string& path, std::int64_t min,
                                std::int64_t max) {
        // Compares as a double, so 3, 3.0 and 3e0 are all the number 3, while 2.5 differs from its
        // floor and is refused. The 0 for other types is a mere placeholder; is_number() is asked
        // again below.
        const double number = value.is_number() ? value.get<double>() : 0;
        if (!value.is_number() || number != std::floor(number)) {
            Refuse(path, "expected a whole number, found " + Found(value));
        }
        // Must come before the cast: converting a double that does not fit an std::int64_t is
        // undefined, and 1e300 passes the whole-number test. The limits callers give lie within 32
        // bits, which a double holds exactly.
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            Refuse(path, NumberText(number) + " is out of range " + std::to_string(min) + " to " +
                             std::to_string(max));
        }
        return static_cast<std::int64_t>(number);
    }

private:
    std::string path_;
    const Json& object_;
};

// ASCII blanks only, whatever the locale. AllSpace is the wider test, for white space of other
// scripts.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Calls `each` with every word of the text, the words being apart by blanks.
template <typename Each>
void ForEachWord(std::string_view text, Each each) {
    for (auto at = text.begin(); at != text.end();) {
        const auto start = std::find_if_not(at, text.end(), IsBlank);
        const auto end = std::find_if(start, text.end(), IsBlank);
        if (start != end) {
            each(std::string_view(start, end));
        }
        at = end;
    }
}

// Two hexadecimal digits, or a plus sign and one, as a byte.
std::optional<std::uint8_t> HexByte(std::string_view word) {
    if (word.size() != 2 || !IsHexDigit(word[1]) || !(IsHexDigit(word[0]) || word[0] == '+')) {
        return std::nullopt;
    }
    unsigned byte = 0;
    std::from_chars(word.data() + (word[0] == '+' ? 1 : 0), word.data() + word.size(), byte, 16);
    return static_cast<std::uint8_t>(byte);
}

// Two-digit hexadecimal bytes apart by blanks into `bytes`, as many as it holds at most; gives
// the count read. The words are counted before any is read, so a text too long is refused as
// that whatever its words.
std::size_t ReadHexBytes(std::string_view text, const std::string& path,
                         std::span<std::uint8_t> bytes) {
    std::size_t count = 0;
    ForEachWord(text, [&count](std::string_view) { ++count; });
    if (count > bytes.size()) {
        Refuse(path,
               std::to_string(count) + " bytes, the field holds " + std::to_string(bytes.size()));
    }
    std::size_t read = 0;
    ForEachWord(text, [&](std::string_view word) {
        const auto byte = HexByte(word);
        if (!byte) {
            Refuse(path, "byte " + std::to_string(read + 1) + ", \"" + std::string(word) +
                             "\", is not two hexadecimal digits");
        }
        bytes[read++] = *byte;
    });
    return read;
}

std::vector<std::uint8_t> HexBytesOf(std::string_view text, const std::string& path,
                                     std::size_t most) {
    std::vector<std::uint8_t> bytes(most);
    bytes.resize(ReadHexBytes(text, path, bytes));
    return bytes;
}

// As ReadHexBytes, the rest of `bytes` being `filler`.
void ReadHexRun(std::string_view text, const std::string& path, std::span<std::uint8_t> bytes,
                std::uint8_t filler) {
    const std::size_t read = ReadHexBytes(text, path, bytes);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read), bytes.end(), filler);
}

// Whether the text is nothing but white space, of any script.
bool AllSpace(std::u16string_view text) {
    // True for an empty text too, which is what a name without a tail normally has.
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    });
}

// What a file of each version may hold. Version 1 gave every name as a text, with lone surrogate
// escapes for bytes that are no Big5 character (read as arrays of UTF-16 units, see
// json_version1.h); version 2 gives such a name as "nameBytes" instead.
struct FormVersion {
    int number;
    bool unitNames;  // names may be arrays of UTF-16 units
};

std::vector<std::string> RecordFieldNames(const std::string& nameField) {
    std::vector<std::string> names{"key", nameField, "nameTail"};
    for (const RecordField& field : RecordFields()) {
        names.push_back(Name(field.jsonName));
    }
    return names;
}

std::u16string UnitsFromJson(const Json& value, const std::string& path) {
    std::u16string units;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The whole range of a unit is taken, surrogates included, since a lone one stands for a
        // byte with no Big5 character.
        units +=
            static_cast<char16_t>(ObjectReader::Integer(value[i], ElementPath(path, i), 0, 0xFFFF));
    }
    return units;
}

// The Big5 bytes of the name the text or the UTF-16 units give.
std::string NameFromText(const std::u16string& name, const std::string& path) {
    const std::string bytes = EncodeBig5(name);
    // Decoding the bytes again and comparing catches a character that was lost or replaced in the
    // encoding, which would otherwise change the name unnoticed.
    if (DecodeBig5(bytes) != name) {
        Refuse(path, "a character has no Big5 form");
    }
    return bytes;
}

// A name given as bytes is taken as it is, without the Big5 check, because it is there for bytes
// that no text gives back. Only this way limits the length here; ReadName checks it for both.
std::string NameBytes(const ObjectReader& reader, const FormVersion& version) {
    if (reader.has("nameBytes")) {
        const auto bytes = HexBytesOf(reader.text("nameBytes"), reader.path("nameBytes"),
                                      static_cast<std::size_t>(kNameSize));
        return {bytes.begin(), bytes.end()};
    }
    const std::string path = reader.path("name");
    // Outside a text that was reread with unit arrays, an array falls through to text(), which
    // refuses it as "expected a text, found an array".
    if (version.unitNames && reader.value("name").is_array()) {
        return NameFromText(UnitsFromJson(reader.value("name"), path), path);
    }
    return NameFromText(Utf16(reader.text("name")), path);
}

void RefuseNul(const std::string& nameBytes, const std::string& path) {
    if (nameBytes.find('\0') != std::string::npos) {
        Refuse(path, "holds a NUL character");
    }
}

// The name's bytes, found to hold no NUL, into the record, with the tail after its NUL.
void StoreName(const std::string& bytes, const std::string& path, std::string_view tailText,
               const std::string& tailPath, KeyRecord& record) {
    // A name that fills all 100 bytes has no NUL and so no tail; the window never writes one.
    const bool fillsField = bytes.size() == kNameSize && AllSpace(Utf16(tailText));
    if (bytes.size() > kMaxNameBytes && !fillsField) {
        Refuse(path, std::to_string(bytes.size()) + " bytes in Big5, more than the " +
                         std::to_string(kMaxNameBytes) + " before the NUL");
    }
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset::kName);
    if (fillsField) {
        return;
    }
    record[offset::kName + bytes.size()] = kNul;
    const std::size_t tailSize = kNameSize - bytes.size() - 1;
    ReadHexRun(tailText, tailPath,
               std::span<std::uint8_t>(record).subspan(offset::kName + bytes.size() + 1, tailSize),
               kNul);
}

void ReadName(const ObjectReader& reader, const FormVersion& version, KeyRecord& record) {
    const std::string bytes = NameBytes(reader, version);
    const std::string path = reader.path(reader.has("nameBytes") ? "nameBytes" : "name");
    RefuseNul(bytes, path);
    StoreName(bytes, path, reader.text("nameTail"), reader.path("nameTail"), record);
}

// The field names a key of this version holds: "name" or, from version 2 on, "nameBytes".
const std::vector<std::string>& KeyFieldNames(const Json& value, const std::string& path,
                                              const FormVersion& version) {
    // Built once, at the first key, and shared by all the others; being static, they also outlive
    // the ObjectReader calls that use the returned reference.
    static const std::vector<std::string> kWithName = RecordFieldNames("name");
    static const std::vector<std::string> kWithBytes = RecordFieldNames("nameBytes");
    // In version 1 "nameBytes" is not in the list, so the reader refuses it as an unknown field. A
    // value that is no object also gets this list, and the reader then refuses it for its type.
    if (version.number == 1 || !value.is_object() || !value.contains("nameBytes")) {
        return kWithName;
    }
    if (value.contains("name")) {
        Refuse(ChildPath(path, "name"), "given with nameBytes; a key has one or the other");
    }
    return kWithBytes;
}

KeyRecord RecordFromJson(const Json& value, const std::string& path, int index,
                         const FormVersion& version) {
    const ObjectReader reader(value, path, KeyFieldNames(value, path, version));
    reader.integer("key", index + 1, index + 1);
    KeyRecord record{};
    for (const RecordField& field : RecordFields()) {
        const std::string name = Name(field.jsonName);
        auto* target = record.data() + field.offset;
        switch (field.form) {
            case FieldForm::Number:
                *target = reader.byte(name);
                break;
            case FieldForm::Bytes:
                ReadHexRun(reader.text(name), reader.path(name),
                           {target, static_cast<std::size_t>(field.size)}, kEmptyByte);
                break;
            case FieldForm::Numbers: {
                const Json& values = reader.value(name);
                if (!values.is_array() || values.size() != static_cast<std::size_t>(field.size)) {
                    Refuse(reader.path(name),
                           "expected an array of " + std::to_string(field.size) + " numbers");
                }
                for (std::size_t i = 0; i < values.size(); ++i) {
                    target[i] = static_cast<std::uint8_t>(ObjectReader::Integer(
                        values[i], ElementPath(reader.path(name), i), 0, 255));
                }
                break;
            }
        }
    }
    ReadName(reader, version, record);
    return record;
}

FileTagBytes TagFromText(std::string_view text, const std::string& path) {
    FileTagBytes tag{};
    const bool ascii = text.size() == kTagSize && std::all_of(text.begin(), text.end(), [](char c) {
                           return c >= 0x20 && c <= 0x7E;
                       });
    if (ascii) {
        std::transform(text.begin(), text.end(), tag.begin(),
                       [](char c) { return static_cast<std::uint8_t>(c); });
        return tag;
    }
    if (Utf16(text).size() != 3 * kTagSize - 1) {
        Refuse(path, "expected four ASCII characters or four hexadecimal bytes");
    }
    ReadHexRun(text, path, tag, 0);
    return tag;
}

SettingsRecord SettingsFromJson(const Json& value, const std::string& path) {
    std::vector<std::string> names;
    for (const SettingsField& field : kSettingsFields) {
        names.push_back(Name(field.jsonName));
    }
    const ObjectReader reader(value, path, names);
    SettingsRecord settings;
    // Names and members come from one table, so a setting added to it is checked, read and written
    // without a change here.
    for (const SettingsField& field : kSettingsFields) {
        settings.*field.member = reader.int32(Name(field.jsonName));
    }
    return settings;
}

ConfigFile ReadConfiguration(const Json& document, bool unitNames) {
    const ObjectReader reader(
        document, std::string(),
        {"format", "version", "model", "tag", "advancedFlag", "settings", "keys"});
    if (reader.text("format") != kJsonFormat) {
        Refuse(reader.path("format"), "expected \"" + std::string(kJsonFormat) + "\"");
    }
    const FormVersion version{static_cast<int>(reader.integer("version", 1, kJsonVersion)),
                              unitNames};
    ConfigFile file;
    file.ModelNumber = reader.int32("model");
    file.FileTag = TagFromText(reader.text("tag"), reader.path("tag"));
    file.AdvancedFlag = reader.int32("advancedFlag");
    file.Settings = SettingsFromJson(reader.value("settings"), "settings");
    const std::string keysPath = reader.path("keys");
    const Json& keys = reader.value("keys");
    if (!keys.is_array() || keys.size() != static_cast<std::size_t>(kKeyCount)) {
        Refuse(keysPath, "expected an array of " + std::to_string(kKeyCount) + " keys");
    }
    KeyTable table;
    for (int index = 0; index < kKeyCount; ++index) {
        const auto at = static_cast<std::size_t>(index);
        table[index] = RecordFromJson(keys[at], ElementPath(keysPath, at), index, version);
    }
    file.Image = table.image();
    return file;
}

// The field of an object's table its name gives, by the names in alphabetical order.
class FieldTable {
public:
    explicit FieldTable(std::vector<std::pair<std::string_view, int>> fields)
        : fields_(std::move(fields)) {
        std::sort(fields_.begin(), fields_.end());
    }

    // `next` is where to look first, and moves past the name found: the form's fields come in
    // alphabetical order, so the name is almost always the one there.
    std::optional<int> Find(std::string_view name, std::size_t& next) const {
        if (next < fields_.size() && fields_[next].first == name) {
            return fields_[next++].second;
        }
        const auto found =
            std::lower_bound(fields_.begin(), fields_.end(), name,
                             [](const std::pair<std::string_view, int>& field,
                                std::string_view wanted) { return field.first < wanted; });
        if (found == fields_.end() || found->first != name) {
            return std::nullopt;
        }
        next = static_cast<std::size_t>(found - fields_.begin()) + 1;
        return found->second;
    }

    std::uint32_t AllFields() const { return (std::uint32_t{1} << fields_.size()) - 1; }

private:
    std::vector<std::pair<std::string_view, int>> fields_;
};

// The form as export writes it, read as nlohmann's parser goes without building a document:
// version 2, every field once and of its type, in any order. A text that strays from that in
// any way, right or wrong, is left to ConfigurationFromJsonDocument, the one place that says
// what is wrong with a form; a refusal raised by the helpers they share only means that here,
// so the paths given to them are never shown.
class ExportedFormReader {
public:
    // Whether the text is such a form; `file` then holds what it describes, and otherwise
    // some of it.
    static bool Read(std::string_view text, ConfigFile& file) {
        // nlohmann takes a NUL byte for the end of the text; ParseJson says what follows it.
        if (text.find('\0') != std::string_view::npos) {
            return false;
        }
        ExportedFormReader reader(file);
        return Json::sax_parse(text, &reader) && reader.level_ == Level::Done;
    }

    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_integer(Json::number_integer_t value) { return Number(value); }
    bool number_unsigned(Json::number_unsigned_t value) {
        return value <= static_cast<Json::number_unsigned_t>(kMostInt32) &&
               Number(static_cast<std::int64_t>(value));
    }
    // A whole number written with a fraction or an exponent, which the form never holds.
    bool number_float(Json::number_float_t, const std::string&) { return false; }
    bool binary(Json::binary_t&) { return false; }
    bool string(std::string& value) {
        try {
            return Text(value);
        } catch (const Refused&) {
            return false;
        }
    }
    bool start_object(std::size_t) {
        switch (level_) {
            case Level::Start:
                level_ = Level::Top;
                return true;
            case Level::Top:
                return Begin(kSettings, Level::Settings);
            case Level::Keys:
                if (key_ + 1 >= kKeyCount) {
                    return false;
                }
                ++key_;
                record_ = KeyRecord{};
                keySeen_ = 0;
                keyNext_ = 0;
                level_ = Level::Key;
                return true;
            default:
                return false;
        }
    }
    bool key(std::string& name) {
        const FieldTable& table = level_ == Level::Top        ? TopFields()
                                  : level_ == Level::Settings ? SettingsFields()
                                                              : KeyFields();
        std::uint32_t& seen = level_ == Level::Top        ? topSeen_
                              : level_ == Level::Settings ? settingsSeen_
                                                          : keySeen_;
        std::size_t& next = level_ == Level::Top        ? topNext_
                            : level_ == Level::Settings ? settingsNext_
                                                        : keyNext_;
        const auto field = table.Find(name, next);
        if (!field || (seen & Bit(*field)) != 0) {
            return false;
        }
        seen |= Bit(*field);
        field_ = *field;
        return true;
    }
    bool end_object() {
        switch (level_) {
            case Level::Top:
                level_ = Level::Done;
                return topSeen_ == TopFields().AllFields();
            case Level::Settings:
                level_ = Level::Top;
                return settingsSeen_ == SettingsFields().AllFields();
            case Level::Key:
                level_ = Level::Keys;
                try {
                    return EndKey();
                } catch (const Refused&) {
                    return false;
                }
            default:
                return false;
        }
    }
    bool start_array(std::size_t) {
        if (level_ == Level::Top) {
            return Begin(kKeys, Level::Keys);
        }
        if (level_ == Level::Key && field_ < kRecordFieldCount &&
            RecordFields()[static_cast<std::size_t>(field_)].form == FieldForm::Numbers) {
            numbers_ = 0;
            level_ = Level::Numbers;
            return true;
        }
        return false;
    }
    bool end_array() {
        if (level_ == Level::Keys) {
            level_ = Level::Top;
            return key_ + 1 == kKeyCount;
        }
        if (level_ == Level::Numbers) {
            level_ = Level::Key;
            return numbers_ == RecordFields()[static_cast<std::size_t>(field_)].size;
        }
        return false;
    }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error&) {
        return false;
    }

private:
    enum class Level { Start, Top, Settings, Keys, Key, Numbers, Done };
    enum TopField { kAdvancedFlag, kFormat, kKeys, kModel, kSettings, kTag, kVersion };
    static constexpr int kRecordFieldCount =
        static_cast<int>(std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields())>>);
    // A key's fields after its record fields.
    enum KeyField { kKeyNumber = kRecordFieldCount, kName, kNameBytes, kNameTail };
    static constexpr std::int64_t kMostInt32 = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int64_t kLeastInt32 = std::numeric_limits<std::int32_t>::min();

    explicit ExportedFormReader(ConfigFile& file) : file_(file) {}

    static std::uint32_t Bit(int field) { return std::uint32_t{1} << field; }

    static const FieldTable& TopFields() {
        static const FieldTable table({{"advancedFlag", kAdvancedFlag},
                                       {"format", kFormat},
                                       {"keys", kKeys},
                                       {"model", kModel},
                                       {"settings", kSettings},
                                       {"tag", kTag},
                                       {"version", kVersion}});
        return table;
    }
    static const FieldTable& SettingsFields() {
        static const FieldTable table = [] {
            std::vector<std::pair<std::string_view, int>> fields;
            for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
                fields.emplace_back(kSettingsFields[i].jsonName, static_cast<int>(i));
            }
            return FieldTable(std::move(fields));
        }();
        return table;
    }
    static const FieldTable& KeyFields() {
        static const FieldTable table = [] {
            std::vector<std::pair<std::string_view, int>> fields{{"key", kKeyNumber},
                                                                 {"name", kName},
                                                                 {"nameBytes", kNameBytes},
                                                                 {"nameTail", kNameTail}};
            for (std::size_t i = 0; i < RecordFields().size(); ++i) {
                fields.emplace_back(RecordFields()[i].jsonName, static_cast<int>(i));
            }
            return FieldTable(std::move(fields));
        }();
        return table;
    }

    bool Begin(int field, Level level) {
        if (field_ != field) {
            return false;
        }
        level_ = level;
        return true;
    }

    bool Number(std::int64_t value) {
        const bool int32 = value >= kLeastInt32 && value <= kMostInt32;
        const bool byte = value >= 0 && value <= 255;
        switch (level_) {
            case Level::Top:
                if (field_ == kVersion) {
                    return value == kJsonVersion;
                }
                if (!int32 || (field_ != kModel && field_ != kAdvancedFlag)) {
                    return false;
                }
                (field_ == kModel ? file_.ModelNumber : file_.AdvancedFlag) =
                    static_cast<std::int32_t>(value);
                return true;
            case Level::Settings:
                if (!int32) {
                    return false;
                }
                file_.Settings.*kSettingsFields[static_cast<std::size_t>(field_)].member =
                    static_cast<std::int32_t>(value);
                return true;
            case Level::Key: {
                if (field_ == kKeyNumber) {
                    return value == key_ + 1;
                }
                if (field_ >= kRecordFieldCount || !byte) {
                    return false;
                }
                const RecordField& field = RecordFields()[static_cast<std::size_t>(field_)];
                if (field.form != FieldForm::Number) {
                    return false;
                }
                record_[static_cast<std::size_t>(field.offset)] = static_cast<std::uint8_t>(value);
                return true;
            }
            case Level::Numbers: {
                const RecordField& field = RecordFields()[static_cast<std::size_t>(field_)];
                if (!byte || numbers_ == field.size) {
                    return false;
                }
                record_[static_cast<std::size_t>(field.offset + numbers_++)] =
                    static_cast<std::uint8_t>(value);
                return true;
            }
            default:
                return false;
        }
    }

    bool Text(std::string& value) {
        if (level_ == Level::Top) {
            if (field_ == kFormat) {
                return value == kJsonFormat;
            }
            if (field_ == kTag) {
                file_.FileTag = TagFromText(value, std::string());
                return true;
            }
            return false;
        }
        if (level_ != Level::Key) {
            return false;
        }
        switch (field_) {
            case kKeyNumber:
                return false;
            // Swapped, so that neither the parser's buffer nor this one is made again.
            case kName:
                name_.swap(value);
                return true;
            case kNameBytes:
                nameBytes_.swap(value);
                return true;
            case kNameTail:
                nameTail_.swap(value);
                return true;
            default: {
                const RecordField& field = RecordFields()[static_cast<std::size_t>(field_)];
                if (field.form != FieldForm::Bytes) {
                    return false;
                }
                ReadHexRun(
                    value, std::string(),
                    std::span<std::uint8_t>(record_).subspan(static_cast<std::size_t>(field.offset),
                                                             static_cast<std::size_t>(field.size)),
                    kEmptyByte);
                return true;
            }
        }
    }

    bool EndKey() {
        const bool named = (keySeen_ & Bit(kName)) != 0;
        const bool byBytes = (keySeen_ & Bit(kNameBytes)) != 0;
        if (keySeen_ != (KeyFields().AllFields() & ~Bit(byBytes ? kName : kNameBytes)) ||
            named == byBytes) {
            return false;
        }
        std::string bytes;
        if (byBytes) {
            const auto hex =
                HexBytesOf(nameBytes_, std::string(), static_cast<std::size_t>(kNameSize));
            bytes.assign(hex.begin(), hex.end());
        } else {
            bytes = NameFromText(Utf16(name_), std::string());
        }
        RefuseNul(bytes, std::string());
        StoreName(bytes, std::string(), nameTail_, std::string(), record_);
        std::copy(record_.begin(), record_.end(),
                  file_.Image.begin() + static_cast<std::ptrdiff_t>(kRecordSize) * key_);
        return true;
    }

    Level level_ = Level::Start;
    int field_ = -1;  // of the current object, the field whose value comes next
    std::uint32_t topSeen_ = 0;
    std::uint32_t settingsSeen_ = 0;
    std::uint32_t keySeen_ = 0;
    // Of each object's table, where to look for the next field's name first.
    std::size_t topNext_ = 0;
    std::size_t settingsNext_ = 0;
    std::size_t keyNext_ = 0;
    int key_ = -1;     // the index of the key being read
    int numbers_ = 0;  // of the array being read, the numbers read
    KeyRecord record_{};
    std::string name_;
    std::string nameBytes_;
    std::string nameTail_;
    ConfigFile& file_;
};

// Line and column, counted from 1, of a byte offset into the text. The column counts
// characters, as an editor shows them: a Chinese name is three bytes a character in UTF-8.
std::string Place(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::string_view onLine =
        before.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
    // Bytes of the form 10xxxxxx continue a UTF-8 character begun earlier, so leaving them out
    // counts characters.
    const auto continuation = std::count_if(onLine.begin(), onLine.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    });
    const auto column = static_cast<std::ptrdiff_t>(onLine.size()) - continuation + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string ConfigurationText(const ConfigFile& file) {
    // The layout of nlohmann's dump of the whole document, written a value at a time by its own
    // serialiser: building and freeing that document, 64 keys of 30 fields, cost more than
    // writing it. Its fields in alphabetical order, four blanks a level.
    std::string text;
    text.reserve(128 * 1024);
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(text),
                                                  ' ');
    const auto put = [&serializer](const Json& value, unsigned indent) {
        serializer.dump(value, true, false, 4, indent);
    };
    text += "{\n    \"advancedFlag\": ";
    put(file.AdvancedFlag, 4);
    text += ",\n    \"format\": ";
    put(kJsonFormat, 4);
    text += ",\n    \"keys\": [\n";
    KeyTable table;
    table.setImage(file.Image);
    Json key = Json::object();
    for (int index = 0; index < kKeyCount; ++index) {
        FillRecordJson(key, index, table[index]);
        text += "        ";
        put(key, 8);
        text += index + 1 < kKeyCount ? ",\n" : "\n";
    }
    text += "    ],\n    \"model\": ";
    put(file.ModelNumber, 4);
    Json settings = Json::object();
    for (const SettingsField& field : kSettingsFields) {
        settings[Name(field.jsonName)] = file.Settings.*field.member;
    }
    text += ",\n    \"settings\": ";
    put(settings, 4);
    text += ",\n    \"tag\": ";
    put(TagText(file.FileTag), 4);
    text += ",\n    \"version\": ";
    put(kJsonVersion, 4);
    text += "\n}\n";
    return text;
}

std::variant<ConfigFile, JsonRefusal> ConfigurationFromJsonDocument(std::string_view text) {
    auto parsed = ParseJson(text);
    bool unitNames = false;
    if (const auto* error = std::get_if<JsonSyntaxError>(&parsed)) {
        // Only version 1 may hold lone surrogate escapes; to any other text they are the
        // syntax error the parser found.
        const auto units = LoneSurrogateTextsAsUnits(text);
        auto again = units ? ParseJson(*units) : parsed;
        const auto* document = std::get_if<Json>(&again);
        if (!document || !document->is_object() || document->value("version", Json()) != 1) {
            return JsonRefusal{std::string(), Place(text, error->offset) + ": " + error->reason};
        }
        parsed = std::move(again);
        unitNames = true;
    }
    if (auto* error = std::get_if<JsonFieldError>(&parsed)) {
        return JsonRefusal{std::move(error->path), std::move(error->reason)};
    }
    try {
        return ReadConfiguration(std::get<Json>(parsed), unitNames);
    } catch (const Refused& refused) {
        return refused.refusal;
    }
}

std::variant<ConfigFile, JsonRefusal> ConfigurationFromJson(std::string_view text) {
    // Filled where it is returned: each copy of a configuration's 13,736 bytes on its way out
    // cost pages of stack.
    std::variant<ConfigFile, JsonRefusal> read;
    if (!ExportedFormReader::Read(text, std::get<ConfigFile>(read))) {
        read = ConfigurationFromJsonDocument(text);
    }
    return read;
}

}  // namespace zr5::tool
