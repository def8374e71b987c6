// The command-line tool's JSON form from the text side: any text is either refused with a reason
// or read as a configuration that exports and reads back as itself, and the document reader alone
// says the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "files/config_file.h"
#include "fuzz_check.h"
#include "json_form.h"
#include "json_text.h"

namespace {

std::string Exported(const zr5::ConfigFile& file) {
    return zr5::tool::ConfigurationText(file);
}

void CheckImport(std::string_view text) {
    const auto read = zr5::tool::ConfigurationFromJson(text);
    // Read without a document or through one, every text gives the same configuration or the
    // same refusal.
    const auto byDocument = zr5::tool::ConfigurationFromJsonDocument(text);
    if (const auto* refusal = std::get_if<zr5::tool::JsonRefusal>(&read)) {
        FUZZ_REQUIRE(!refusal->reason.empty());
        const auto* same = std::get_if<zr5::tool::JsonRefusal>(&byDocument);
        FUZZ_REQUIRE(same != nullptr && same->path == refusal->path &&
                     same->reason == refusal->reason);
        return;
    }
    const zr5::ConfigFile& file = std::get<zr5::ConfigFile>(read);
    FUZZ_REQUIRE(std::holds_alternative<zr5::ConfigFile>(byDocument));
    FUZZ_REQUIRE(std::get<zr5::ConfigFile>(byDocument) == file);
    const auto again = zr5::tool::ConfigurationFromJson(Exported(file));
    FUZZ_REQUIRE(std::holds_alternative<zr5::ConfigFile>(again));
    FUZZ_REQUIRE(std::get<zr5::ConfigFile>(again) == file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckImport(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
