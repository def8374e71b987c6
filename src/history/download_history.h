#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The record of every download that reached the panel: one file per download in the user's
// data folder, written whole or not at all and never replaced, so that whatever happens to a
// program while it records, the history stays readable and says what each panel was sent.
namespace zr5 {

struct DownloadRecord {
    std::string id{};    // given when recorded; sorts by time
    std::string time{};  // UTC, "2026-12-15T01:25:12.123Z"
    std::string program{};
    std::string portName{};  // "COM1", or the device path a port was given by
    std::string portDevice{};
    std::string filePath{};  // empty for a configuration that came from no file
    std::int32_t model = 0;
    std::string tag{};  // the file's four tag bytes
    std::string statusText{};
    std::optional<int> exitStatus{};  // the command-line tool's
    int blocksAcknowledged = 0;
    int blocksTotal = 0;
    // As a ".zr5" file's 13,736 bytes: the configuration as it went out.
    std::vector<std::uint8_t> configuration{};
};

// $XDG_DATA_HOME/zr5/downloads (~/.local/share/zr5/downloads without it) or, on Windows, zr5
// in the local application data folder; the reason when neither can be found.
std::variant<std::filesystem::path, std::string> DownloadHistoryFolder();

// Records `record` in `folder`, made when missing, with a new id and its time, model and tag
// taken from `now` and the configuration. The id, or why nothing was recorded.
struct RecordingResult {
    std::string id;
    std::optional<std::string> failure;
};
RecordingResult RecordDownload(const std::filesystem::path& folder, DownloadRecord record,
                               std::chrono::system_clock::time_point now);

// RecordDownload in DownloadHistoryFolder() at the present time: why nothing was recorded, or
// nothing when it was.
std::optional<std::string> RecordDownloadNow(DownloadRecord record);

// Every readable entry, newest first; a folder that does not exist yet holds none. The names
// of files that look like entries but cannot be read are kept apart.
struct DownloadHistory {
    std::vector<DownloadRecord> entries;
    std::vector<std::string> unreadable;
    std::optional<std::string> failure;  // why the folder itself cannot be listed
};
DownloadHistory ListDownloads(const std::filesystem::path& folder);

// Whether a port named on the command line is the port of an entry; COM1 to COM8 in any case.
bool SamePort(const std::string& named, const std::string& recorded);

// The entry `selector` names in `history`: an id, "last" (the newest) or "last:PORT" (the
// newest for that port). Nothing when none matches.
std::optional<DownloadRecord> FindDownload(const DownloadHistory& history,
                                           const std::string& selector);

}  // namespace zr5
