#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "download/download_exchange.h"
#include "files/config_file.h"
#include "model/editor_state.h"

namespace zr5 {

// What Load sends for the editor's state, with the relay values read from the texts of the
// three relay boxes (255 for an empty text or one that is not a number).
DownloadJob DownloadJobFromWindow(const EditorState& state, std::string_view relay1Text,
                                  std::string_view relay2Text, std::string_view relay3Text);

// What a newly started window sends when it has opened this file (OpenInNewlyStartedWindow) and
// Load is chosen at once: no key has been selected, so the relay boxes still hold start-up's
// empty texts. Nothing when the window refuses to load the file, for a tag of another product.
std::optional<DownloadJob> DownloadJobForOpenedFile(const ConfigFile& opened);

}  // namespace zr5
