/*
 * Gathers what a download sends. For an opened file it applies the file to a state and fields of
 * its own, then passes them through the same conversion as the window's values, so no window is
 * touched.
 */
#include "download/download_job.h"

#include "editor/byte_text.h"
#include "editor/key_fields.h"
#include "files/configuration_state.h"

namespace zr5 {

DownloadJob DownloadJobFromWindow(const EditorState& state, std::string_view relay1Text,
                                  std::string_view relay2Text, std::string_view relay3Text) {
    return DownloadJob{
        .table = state.Table,
        .advancedFlag = state.AdvancedFlag,
        .identityString = state.IdentityString,
        .relay1 = DecimalTextToByte(relay1Text),
        .relay2 = DecimalTextToByte(relay2Text),
        .relay3 = DecimalTextToByte(relay3Text),
    };
}

std::optional<DownloadJob> DownloadJobForOpenedFile(const ConfigFile& opened) {
    EditorState state;
    KeyFields fields;
    ForgetOpenedFile(state);
    ApplyConfigFile(opened, state, fields);
    // The check reads the state, so it has to follow ApplyConfigFile.
    if (CheckOpenedFile(state) == OpenedFile::WrongTag) {
        return std::nullopt;
    }
    return DownloadJobFromWindow(state, fields.RelayValue1, fields.RelayValue2, fields.RelayValue3);
}

}  // namespace zr5
