// The command-line tool's JSON form from the file side: any bytes, read as the window opens a
// file, export to a form that imports to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "files/config_file.h"
#include "fuzz_check.h"
#include "json_form.h"
#include "json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zr5::ConfigFile file =
        zr5::OpenInNewlyStartedWindow(std::span<const std::uint8_t>(data, size));
    const std::string text = zr5::tool::ConfigurationText(file);
    // Written a value at a time, the text is still exactly nlohmann's dump of its document.
    FUZZ_REQUIRE(zr5::tool::JsonText(zr5::tool::Json::parse(text)) == text);
    const auto read = zr5::tool::ConfigurationFromJson(text);
    FUZZ_REQUIRE(std::holds_alternative<zr5::ConfigFile>(read));
    FUZZ_REQUIRE(zr5::EncodeConfigFile(std::get<zr5::ConfigFile>(read)) ==
                 zr5::EncodeConfigFile(file));
    return 0;
}
