#include "configuration.h"

#include "files/qt_config_file_io.h"
#include "model/editor_state.h"
#include "terminal_text.h"

namespace zr5::tool {

ConfigFile NewlyStartedEditor() {
    KeyTable table;
    ResetAtStartUp(table);
    return ConfigFile{.Image = table.image(), .Settings = SettingsFromFields(KeyFields{})};
}

OpenResult OpenConfiguration(const QString& path) {
    const ConfigFileBytes read = ReadConfigFileBytes(path);
    if (read.failure) {
        return {std::nullopt, *read.failure};
    }
    OpenedConfiguration opened{
        .path = path, .file = NewlyStartedEditor(), .fileSize = read.fileSize};
    DecodeConfigFile(read.bytes, opened.file);
    return {opened, QString()};
}

QStringList ReadingNotes(const OpenedConfiguration& opened) {
    QStringList notes;
    const auto size = static_cast<qint64>(kConfigFileSize);
    if (opened.fileSize < size) {
        notes << QStringLiteral(
                     "%1 bytes, short of the %2 of a configuration: the rest reads as a newly "
                     "started editor holds it, as in the window")
                     .arg(opened.fileSize)
                     .arg(size);
    } else if (opened.fileSize > size) {
        notes << QStringLiteral(
                     "%1 bytes: the bytes after the first %2 are ignored, as in the window")
                     .arg(opened.fileSize)
                     .arg(size);
    }
    if (!TagMatchesIdentity(opened.file.FileTag, kIdentityString)) {
        notes << QStringLiteral(
                     "tag \"%1\" is not this product's \"%2\": the window refuses the file and "
                     "shows and downloads none of its keys")
                     .arg(TagText(opened.file.FileTag), TagText(IdentityTag(kIdentityString)));
    }
    if (IsAdvanced(opened.file.AdvancedFlag)) {
        notes << QStringLiteral(
            "an advanced configuration: the window covers its keys and offers no Save, and the "
            "download sends key 64 too");
    }
    return notes;
}

}  // namespace zr5::tool
