#include "json_text.h"

#include <charconv>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "unicode_text.h"

namespace zr5::tool {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnitEscape(std::string& text, unsigned unit) {
    text += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += kHexDigits[unit >> shift & 0xF];
    }
}

void WriteString(std::string& out, const std::string& text) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint code = NextCodePoint(text, at);
        at = code.next;
        const char32_t c = code.value;
        switch (c) {
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            case U'\b':
                out += "\\b";
                break;
            case U'\f':
                out += "\\f";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    AppendUnitEscape(out, c);
                } else if (c >= kLoneSurrogateCarrier) {
                    AppendUnitEscape(out, 0xD800 + (c - kLoneSurrogateCarrier));
                } else {
                    AppendUtf8(out, c);
                }
        }
    }
    out += '"';
}

std::string NumberText(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return std::string(buffer, result.ptr);
}

void WriteValue(std::string& out, const Json& value, int indent) {
    const std::string inner(4 * static_cast<std::size_t>(indent + 1), ' ');
    switch (value.type()) {
        case Json::value_t::object:
        case Json::value_t::array: {
            const bool object = value.is_object();
            out += object ? "{\n" : "[\n";
            bool first = true;
            for (auto item = value.begin(); item != value.end(); ++item) {
                out += first ? "" : ",\n";
                first = false;
                out += inner;
                if (object) {
                    WriteString(out, item.key());
                    out += ": ";
                }
                WriteValue(out, item.value(), indent + 1);
            }
            out += value.empty() ? "" : "\n";
            out += std::string(4 * static_cast<std::size_t>(indent), ' ');
            out += object ? '}' : ']';
            break;
        }
        case Json::value_t::string:
            WriteString(out, value.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            out += NumberText(value.get<double>());
            break;
        default:
            out += "null";
    }
}

// The four hexadecimal digits at `at`, if there are four.
std::optional<unsigned> HexUnit(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) {
        return std::nullopt;
    }
    unsigned unit = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + at + 4, unit, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + at + 4) {
        return std::nullopt;
    }
    return unit;
}

bool IsSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The text with every lone surrogate escape replaced by its carrier, and where each
// replacement shifted the rest, so that a place in the new text can be found in the old.
struct CarriedText {
    std::string text;
    std::vector<std::pair<std::size_t, std::ptrdiff_t>> shifts;  // (new offset, shift so far)

    std::size_t OriginalOffset(std::size_t offset) const {
        std::ptrdiff_t shift = 0;
        for (const auto& [from, total] : shifts) {
            if (from <= offset) {
                shift = total;
            }
        }
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) - shift);
    }
};

CarriedText CarryLoneSurrogates(std::string_view text) {
    constexpr std::size_t kEscapeSize = 6;  // \uXXXX
    CarriedText carried;
    carried.text.reserve(text.size());
    bool inString = false;
    std::ptrdiff_t shift = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
        } else if (inString && c == '\\' && i + 1 < text.size()) {
            const auto unit = text[i + 1] == 'u' ? HexUnit(text, i + 2) : std::nullopt;
            if (unit && *unit >= 0xD800 && *unit <= 0xDBFF &&
                text.substr(i + kEscapeSize, 2) == "\\u") {
                const auto low = HexUnit(text, i + kEscapeSize + 2);
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                    carried.text += text.substr(i, 2 * kEscapeSize);
                    i += 2 * kEscapeSize - 1;
                    continue;
                }
            }
            if (unit && IsSurrogate(*unit)) {
                const std::size_t before = carried.text.size();
                AppendUtf8(carried.text, kLoneSurrogateCarrier + (*unit - 0xD800));
                shift += static_cast<std::ptrdiff_t>(carried.text.size() - before) -
                         static_cast<std::ptrdiff_t>(kEscapeSize);
                carried.shifts.emplace_back(carried.text.size(), shift);
                i += kEscapeSize - 1;
                continue;
            }
            carried.text += text.substr(i, 2);
            ++i;
            continue;
        }
        carried.text += c;
    }
    return carried;
}

// The reason in the words of the editor's other JSON reader where nlohmann's mistake has one
// of them, else nlohmann's words after its place ("syntax error while parsing value - ...").
std::string SyntaxReason(const Json::parse_error& error) {
    static const std::pair<std::string_view, std::string_view> kReasons[] = {
        {"; expected end of input", "garbage at the end of the document"},
        {"missing closing quote", "unterminated string"},
        {"ill-formed UTF-8", "invalid UTF8 string"},
        {"forbidden character after backslash", "invalid escape sequence"},
        {"must be followed by 4 hex digits", "invalid escape sequence"},
        {"surrogate U+", "invalid escape sequence"},
        {"parsing value - unexpected end of input", "illegal value"},
    };
    const std::string what = error.what();
    for (const auto& [words, reason] : kReasons) {
        if (what.find(words) != std::string::npos) {
            return std::string(reason);
        }
    }
    const std::size_t words = what.find("syntax error");
    return words == std::string::npos ? what : what.substr(words);
}

// Whether the number's digits before its exponent hold more than zeros: such a number that
// reads as 0 was too small for a double.
bool HasNonZeroDigit(std::string_view number) {
    const std::string_view digits = number.substr(0, number.find_first_of("eE"));
    return digits.find_first_of("123456789") != std::string_view::npos;
}

// nlohmann's own document builder, watched on its way: a field given twice would otherwise
// leave only its last value, and a number beyond a double's range would end the reading with
// no field to name. Either is refused with the path of the field it is in.
class WatchedReader : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit WatchedReader(Json& document) : Builder(document, false) {}

    bool null() { return Value() && Builder::null(); }
    bool boolean(bool value) { return Value() && Builder::boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return Value() && Builder::number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Value() && Builder::number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        if (!Value()) {
            return false;
        }
        if (value == 0 && HasNonZeroDigit(text)) {
            return Refuse("the number " + text + " is too small to be told from 0");
        }
        return Builder::number_float(value, text);
    }
    bool string(std::string& value) { return Value() && Builder::string(value); }
    bool start_object(std::size_t size) {
        return Value() && Enter(true) && Builder::start_object(size);
    }
    bool key(std::string& name) {
        Level& level = levels_.back();
        level.key = name;
        if (!level.names.insert(name).second) {
            return Refuse("given twice");
        }
        return Builder::key(name);
    }
    bool end_object() {
        levels_.pop_back();
        return Builder::end_object();
    }
    bool start_array(std::size_t size) {
        return Value() && Enter(false) && Builder::start_array(size);
    }
    bool end_array() {
        levels_.pop_back();
        return Builder::end_array();
    }
    // Called with nlohmann's parse_error for a syntax error, and with its out_of_range for a
    // number beyond a double's range, in place of the value it would have been.
    template <class Error>
    bool parse_error(std::size_t, const std::string& token, const Error& error) {
        if constexpr (std::is_same_v<Error, Json::parse_error>) {
            syntaxError_.emplace(error);
            return false;
        } else {
            Value();
            return Refuse("the number " + token + " is beyond the range a number can hold");
        }
    }

    const std::optional<Json::parse_error>& SyntaxError() const { return syntaxError_; }
    const std::optional<JsonFieldError>& FieldError() const { return fieldError_; }

private:
    struct Level {
        bool object;
        std::string key;  // of an object: the field being read
        std::set<std::string> names;
        std::size_t index = 0;  // of an array: the element being read
        bool started = false;
    };

    bool Value() {
        if (!levels_.empty() && !levels_.back().object) {
            Level& array = levels_.back();
            array.index += array.started ? 1 : 0;
            array.started = true;
        }
        return true;
    }
    bool Enter(bool object) {
        levels_.push_back({object, {}, {}, 0, false});
        return true;
    }
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            path = level.object ? ChildPath(path, level.key) : ElementPath(path, level.index);
        }
        return path;
    }
    bool Refuse(std::string reason) {
        fieldError_ = JsonFieldError{Path(), std::move(reason)};
        return false;
    }

    std::vector<Level> levels_;
    std::optional<Json::parse_error> syntaxError_;
    std::optional<JsonFieldError> fieldError_;
};

}  // namespace

std::string ChildPath(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + '.' + name;
}

std::string ElementPath(const std::string& path, std::size_t index) {
    return path + '[' + std::to_string(index) + ']';
}

std::string JsonText(const Json& document) {
    std::string text;
    WriteValue(text, document, 0);
    return text + '\n';
}

std::variant<Json, JsonSyntaxError, JsonFieldError> ParseJson(std::string_view text) {
    const CarriedText carried = CarryLoneSurrogates(text);
    Json document;
    WatchedReader reader(document);
    if (Json::sax_parse(carried.text, &reader)) {
        // nlohmann takes a NUL byte for the end of the text, so anything after one is
        // trailing text it never looked at.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
            return JsonSyntaxError{nul, "garbage at the end of the document"};
        }
        if (!document.is_object() && !document.is_array()) {
            // Where reading stopped: one past the start of the value.
            const std::size_t start = text.find_first_not_of(" \t\n\r");
            return JsonSyntaxError{start == std::string_view::npos ? text.size() : start + 1,
                                   "illegal value"};
        }
        return document;
    }
    if (reader.FieldError()) {
        return *reader.FieldError();
    }
    const Json::parse_error& error = *reader.SyntaxError();
    // nlohmann counts the characters it read; a text that ends too early ends at its end.
    const bool endedEarly =
        error.byte > carried.text.size() ||
        std::string_view(error.what()).find("unexpected end of input") != std::string_view::npos ||
        std::string_view(error.what()).find("missing closing quote") != std::string_view::npos;
    const std::size_t read = endedEarly ? carried.text.size() : error.byte - 1;
    return JsonSyntaxError{carried.OriginalOffset(read), SyntaxReason(error)};
}

}  // namespace zr5::tool
