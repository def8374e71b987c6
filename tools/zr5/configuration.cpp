/*
 * Turns the bytes behind a path into the configuration a newly started window would hold, and
 * separately describes what was unusual about them. OpenConfiguration fails only when reading
 * does: a wrong size or tag still opens. ReadingNotes then judges the opened file from its
 * contents and its recorded size.
 */
#include "configuration.h"

#include "files/config_file_io.h"
#include "input_file.h"
#include "model/editor_state.h"
#include "terminal_text.h"

namespace zr5::tool {

OpenResult OpenConfiguration(const std::string& path) {
    // The limit is the size of a whole configuration, so the input's real length has to travel
    // separately in fileSize; ReadingNotes needs it to recognise a long file.
    const FileBytes read = ReadInput(path, kConfigFileSize);
    if (read.failure) {
        return {std::nullopt, *read.failure};
    }
    return {
        OpenedConfiguration{
            .path = path, .file = OpenInNewlyStartedWindow(read.bytes), .fileSize = read.fileSize},
        std::string()};
}

std::vector<std::string> ReadingNotes(const OpenedConfiguration& opened) {
    std::vector<std::string> notes;
    const std::string size = std::to_string(kConfigFileSize);
    if (opened.fileSize < kConfigFileSize) {
        notes.push_back(std::to_string(opened.fileSize) + " bytes, short of the " + size +
                        " of a configuration: the rest reads as a newly started editor holds "
                        "it, as in the window");
    } else if (opened.fileSize > kConfigFileSize) {
        notes.push_back(std::to_string(opened.fileSize) + " bytes: the bytes after the first " +
                        size + " are ignored, as in the window");
    }
    // Independent of the size check: a short file with another tag gets two notes.
    if (!TagMatchesIdentity(opened.file.FileTag, kIdentityString)) {
        notes.push_back("tag \"" + TagText(opened.file.FileTag) + "\" is not this product's \"" +
                        TagText(IdentityTag(kIdentityString)) +
                        "\": the window refuses the file and shows and downloads none of its "
                        "keys");
    }
    if (IsAdvanced(opened.file.AdvancedFlag)) {
        notes.push_back(
            "an advanced configuration: the window covers its keys and offers no Save, and the "
            "download sends key 64 too");
    }
    return notes;
}

}  // namespace zr5::tool
