#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "configuration.h"
#include "download_outcome.h"
#include "history/download_history.h"

// The record of downloads on the command line: listing it, taking a configuration out of it,
// and adding to it after each download.
namespace zr5::tool {

extern const std::string kHistoryDetails;
extern const std::string kHistoryExitCodes;

struct HistoryRequest {
    std::optional<std::string> port;
    bool json = false;
    bool exporting = false;  // the words chose the export command
    std::string id;
    std::string output;
};

// Adds the list's options and the export command to `command`.
void AddHistoryOptions(CLI::App& command, HistoryRequest& request);
// zr5 history [--port PORT] [--json], zr5 history export ID -o FILE
int RunHistory(const HistoryRequest& request);

// Whether a diff names a recorded download ("@ID", "@last", "@last:PORT") in place of a file.
bool IsRecordedDownload(const std::string& name);
// The configuration of the download `name` names, or nothing, said on standard error.
std::optional<OpenedConfiguration> OpenRecordedDownload(const std::string& name);

// Adds a port's download to the history, with this program's name, when it got as far as the
// connect request; why it could not be recorded, or nothing.
std::optional<std::string> RecordInHistory(const DownloadOutcome& outcome, int exitCode);
// A history that cannot be written is said on standard error and changes nothing else.
void SayUnrecorded(const std::optional<std::string>& failure);

}  // namespace zr5::tool
