#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "configuration.h"
#include "history/download_history.h"

// The record of downloads on the command line: listing it, taking a configuration out of it,
// and adding to it after each download.
namespace zr5::tool {

extern const std::string kHistoryDetails;
extern const std::string kHistoryExitCodes;
std::vector<OptionSpec> HistoryOptions();

// zr5 history [--port PORT] [--json], zr5 history export ID -o FILE
int RunHistory(const CommandLine& parser);

// Whether a diff names a recorded download ("@ID", "@last", "@last:PORT") in place of a file.
bool IsRecordedDownload(const std::string& name);
// The configuration of the download `name` names, or nothing, said on standard error.
std::optional<OpenedConfiguration> OpenRecordedDownload(const std::string& name);

// Adds the download to the history, with this program's name; a history that cannot be written
// is said on standard error and changes nothing else.
void RecordInHistory(DownloadRecord record);

}  // namespace zr5::tool
