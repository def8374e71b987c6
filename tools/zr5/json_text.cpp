#include "json_text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/big5_codec.h"
#include "terminal_text.h"
#include "unicode_text.h"

namespace zr5::tool {

namespace {

// nlohmann's own explanation of a syntax error, without the place (the caller names it in
// characters, as an editor counts them) and without the token last read, which can be the whole
// rest of the text. Its words are "[json.exception.parse_error.101] parse error at line L,
// column C: syntax error while parsing WHAT - WHY; last read: 'TOKEN'; expected TOKEN".
std::string ParserExplanation(const Json::parse_error& error) {
    std::string_view what = error.what();
    if (const std::size_t words = what.find("syntax error"); words != std::string_view::npos) {
        what.remove_prefix(words);
    }
    const std::size_t lastRead = what.find("; last read: '");
    if (lastRead == std::string_view::npos) {
        return std::string(what);
    }
    const std::size_t expected = what.rfind("'; expected ");
    const bool hasExpected = expected != std::string_view::npos && expected > lastRead;
    return std::string(what.substr(0, lastRead)) +
           (hasExpected ? std::string(what.substr(expected + 1)) : std::string());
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
    return document.dump(4) + '\n';
}

void PutName(Json& object, std::string_view bigFiveBytes) {
    const std::u16string name = DecodeBig5(bigFiveBytes);
    // A byte with no Big5 character decodes to a lone surrogate, which no JSON text may hold;
    // a duplicate code decodes to a character whose own code is another pair.
    const bool plain = std::none_of(name.begin(), name.end(),
                                    [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    if (plain && EncodeBig5(name) == bigFiveBytes) {
        object["name"] = Utf8(name);
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(bigFiveBytes.data());
        object["nameBytes"] = HexBytes({bytes, bigFiveBytes.size()});
    }
}

std::variant<Json, JsonSyntaxError, JsonFieldError> ParseJson(std::string_view text) {
    Json document;
    WatchedReader reader(document);
    if (Json::sax_parse(text, &reader)) {
        // nlohmann takes a NUL byte for the end of the text, so anything after one is
        // trailing text it never looked at.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
            return JsonSyntaxError{nul, "text after the end of the document"};
        }
        if (!document.is_object() && !document.is_array()) {
            const std::size_t start = text.find_first_not_of(" \t\n\r");
            return JsonSyntaxError{start == std::string_view::npos ? text.size() : start,
                                   "expected an object or an array"};
        }
        return document;
    }
    if (reader.FieldError()) {
        return *reader.FieldError();
    }
    const Json::parse_error& error = *reader.SyntaxError();
    // nlohmann counts the bytes it read, the last one being where it stopped.
    const std::size_t read = std::min(error.byte, text.size() + 1);
    return JsonSyntaxError{read == 0 ? 0 : read - 1, ParserExplanation(error)};
}

}  // namespace zr5::tool
