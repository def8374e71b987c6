/*
 * Keeps records of downloads in a folder, one file for each, and reads them back. Recording takes
 * some fields from the configuration and the clock, writes text fields followed by the raw
 * configuration to a temporary file, and then publishes that file under a name made of the time
 * and a number. Listing parses the entries, sorts them newest first and keeps the names of those
 * it cannot parse. Selecting takes the first match, so it depends on that order. Expected failures
 * come back as text or as a list of names, not as exceptions.
 */
#include "history/download_history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>

#include "files/config_file.h"
#include "files/native_file.h"
#include "history/history_platform.h"

namespace zr5 {

namespace {

namespace fs = std::filesystem;

// EntryFields compares this line exactly, so changing it makes the entries already on disk
// unreadable.
constexpr std::string_view kFirstLine = "ZR5 download record";
constexpr std::string_view kEntryEnding = ".download";
constexpr std::string_view kConfigurationField = "configuration";
// Far more than an entry holds; a file beyond it is no entry.
constexpr std::uint64_t kMostEntryBytes = 1 << 20;
// Downloads recorded in the same millisecond take the next number.
constexpr int kMostSameTime = 1000;

std::string Reason(const std::error_code& error) {
    return error.message();
}

// Gives UTF-8 on Windows too, where the path's own string() would use the system's code page.
std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Keeps a field on one line whatever it holds: a newline becomes \x0A and a backslash is doubled,
// so Unescaped can tell an escape from plain text. Bytes from 0x80 up pass through, which leaves
// UTF-8 readable.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Undoes Escaped. A backslash followed by anything but another backslash or x and two hex digits
// makes the whole value invalid.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
        } else if (text.substr(i + 1, 1) == "\\") {
            plain += '\\';
            i += 1;
        } else if (text.substr(i + 1, 1) == "x" && i + 3 < text.size()) {
            unsigned byte = 0;
            const char* first = text.data() + i + 2;
            // Both digits must be consumed: \x4g stops after one and is refused. The length test
            // above keeps first + 2 within the text.
            if (std::from_chars(first, first + 2, byte, 16).ptr != first + 2) {
                return std::nullopt;
            }
            plain += static_cast<char>(byte);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return plain;
}

// The whole text must be a number that fits an int. Empty text, "12x" and an overflowing value all
// give nothing, so a missing field fails like a garbled one.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "20261215-012512.123" for the id, "2026-12-15T01:25:12.123Z" for the entry.
struct TimeTexts {
    std::string forId;
    std::string utc;
};

TimeTexts TimeOf(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto milliseconds = floor<std::chrono::milliseconds>(now);
    const auto day = floor<days>(milliseconds);
    const year_month_day date{day};
    // What is left after taking off the whole days is the time since midnight UTC.
    const hh_mm_ss time{milliseconds - day};
    const int y = static_cast<int>(date.year());
    const unsigned mo = static_cast<unsigned>(date.month());
    const unsigned d = static_cast<unsigned>(date.day());
    const auto h = static_cast<int>(time.hours().count());
    const auto mi = static_cast<int>(time.minutes().count());
    const auto s = static_cast<int>(time.seconds().count());
    const auto ms = static_cast<int>(time.subseconds().count());
    char id[32];
    char utc[32];
    // The zero padding matters beyond looks: with fixed widths, comparing two time parts as text
    // also compares them as times, which IdOrder relies on.
    std::snprintf(id, sizeof id, "%04d%02u%02u-%02d%02d%02d.%03d", y, mo, d, h, mi, s, ms);
    std::snprintf(utc, sizeof utc, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", y, mo, d, h, mi, s, ms);
    return {id, utc};
}

std::string EntryText(const DownloadRecord& record) {
    std::string text(kFirstLine);
    text += '\n';
    const auto field = [&text](std::string_view name, std::string_view value) {
        text.append(name).append(": ").append(Escaped(value)).append("\n");
    };
    field("time", record.time);
    field("program", record.program);
    field("port", record.portName);
    field("device", record.portDevice);
    field("file", record.filePath);
    field("model", std::to_string(record.model));
    field("tag", record.tag);
    field("status", record.statusText);
    // The line is left out when there is no exit status, and ParseEntry reads its absence the same
    // way.
    if (record.exitStatus) {
        field("exit", std::to_string(*record.exitStatus));
    }
    field("acknowledged", std::to_string(record.blocksAcknowledged));
    field("total", std::to_string(record.blocksTotal));
    // This field has to stay last. EntryFields stops after it, and the configuration's bytes begin
    // right behind its newline.
    field(kConfigurationField, std::to_string(record.configuration.size()));
    return text;
}

// The fields of an entry's text part, up to and with its configuration's size.
std::optional<std::map<std::string, std::string, std::less<>>> EntryFields(std::string_view text,
                                                                           std::size_t& end) {
    std::map<std::string, std::string, std::less<>> fields;
    std::size_t at = kFirstLine.size() + 1;
    if (text.substr(0, at) != std::string(kFirstLine) + "\n") {
        return std::nullopt;
    }
    // Stopping at the configuration field keeps the raw bytes after it from being read as lines.
    while (!fields.contains(kConfigurationField)) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::size_t colon = text.find(": ", at);
        // A line without ": " is refused, because the search then finds one on a later line or
        // returns npos, the largest value. Further ": " inside a value do no harm, since the first
        // one splits the line.
        if (lineEnd == std::string_view::npos || colon >= lineEnd) {
            return std::nullopt;
        }
        auto value = Unescaped(text.substr(colon + 2, lineEnd - colon - 2));
        if (!value) {
            return std::nullopt;
        }
        // If a name appears twice, the later value wins.
        fields[std::string(text.substr(at, colon - at))] = std::move(*value);
        at = lineEnd + 1;
    }
    end = at;
    return fields;
}

// Rebuilds a record from a file's bytes. The id comes from the file name, as the entry itself does
// not hold it. Missing text fields such as the program become empty, but a missing number rejects
// the entry.
std::optional<DownloadRecord> ParseEntry(const std::string& id,
                                         const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t end = 0;
    const auto fields = EntryFields(text, end);
    if (!fields) {
        return std::nullopt;
    }
    const auto get = [&fields](std::string_view name) {
        const auto found = fields->find(name);
        return found == fields->end() ? std::string() : found->second;
    };
    const auto model = Number(get("model"));
    const auto acknowledged = Number(get("acknowledged"));
    const auto total = Number(get("total"));
    const auto size = Number(get(kConfigurationField));
    // Tells an absent exit status, which is allowed, from one that is present but no number, which
    // rejects the entry.
    const bool hasExit = fields->contains("exit");
    const auto exitStatus = Number(get("exit"));
    const bool tagWhole = get("tag").size() == std::tuple_size_v<FileTagBytes>;
    // The stated size must equal the bytes remaining after the text, so an entry that was cut
    // short or has something appended is refused. A negative size converts to a huge one and fails
    // too.
    if (!model || !acknowledged || !total || !size || (hasExit && !exitStatus) || !tagWhole ||
        static_cast<std::size_t>(*size) != bytes.size() - end) {
        return std::nullopt;
    }
    return DownloadRecord{
        .id = id,
        .time = get("time"),
        .program = get("program"),
        .portName = get("port"),
        .portDevice = get("device"),
        .filePath = get("file"),
        .model = *model,
        .tag = get("tag"),
        .statusText = get("status"),
        .exitStatus = hasExit ? exitStatus : std::nullopt,
        .blocksAcknowledged = *acknowledged,
        .blocksTotal = *total,
        .configuration = {bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end()}};
}

// The time part and the number of an id, which order entries.
std::optional<std::pair<std::string, int>> IdOrder(const std::string& id) {
    // The id has two dashes and the last one precedes the number: "20261215-012512.123-10" splits
    // into "20261215-012512.123" and 10. Comparing the number as an int puts 10 after 2, which
    // text order would not.
    const std::size_t dash = id.rfind('-');
    const auto number = dash == std::string::npos ? std::nullopt : Number(id.substr(dash + 1));
    if (!number) {
        return std::nullopt;
    }
    return std::pair{id.substr(0, dash), *number};
}

// The leading dot makes ListDownloads skip a file still being written or left behind. Each thread
// has its own generator, so no lock is needed.
std::string TemporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[40];
    std::snprintf(name, sizeof name, ".recording-%016llx",
                  static_cast<unsigned long long>(random()));
    return name;
}

std::optional<std::string> Failure(const fs::path& folder, const std::string& reason) {
    return "cannot record the download in " + PathText(folder) + ": " + reason;
}

// The entry gets the first free name of its millisecond.
RecordingResult Publish(const fs::path& folder, const fs::path& temporary,
                        const std::string& timeId) {
    // The first download of a millisecond gets "-1" and the next "-2". Trying to publish is itself
    // the test for a free name, so there is no separate check that another process could overtake.
    for (int number = 1; number <= kMostSameTime; ++number) {
        const std::string id = timeId + "-" + std::to_string(number);
        const auto error =
            PublishWithoutReplacing(temporary, folder / (id + std::string(kEntryEnding)));
        if (!error) {
            // The entry is whole under its name by now; an unsynced folder only risks losing
            // it to a power cut.
            SyncFolder(folder);
            return {id, std::nullopt};
        }
        // Only a taken name is worth another try. Any other error ends the loop, and the temporary
        // file is removed without letting a failed removal hide the real reason.
        if (*error != std::errc::file_exists) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return {{}, Failure(folder, Reason(*error))};
        }
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return {{}, Failure(folder, "every name of this millisecond is taken")};
}

}  // namespace

std::variant<fs::path, std::string> DownloadHistoryFolder() {
    auto folder = UserDataFolder();
    if (auto* path = std::get_if<fs::path>(&folder)) {
        return *path / "zr5" / "downloads";
    }
    return folder;
}

// Writes the complete entry under a temporary name before publishing it, so a reader does not meet
// a half-written one. The caller's model, tag and time are overwritten here.
RecordingResult RecordDownload(const fs::path& folder, DownloadRecord record,
                               std::chrono::system_clock::time_point now) {
    // Checked before anything is decoded or created, so a configuration of the wrong size leaves
    // no trace on disk.
    if (record.configuration.size() != kConfigFileSize) {
        return {
            {},
            Failure(folder, "the configuration is " + std::to_string(record.configuration.size()) +
                                " bytes, not " + std::to_string(kConfigFileSize))};
    }
    ConfigFile file;
    DecodeConfigFile(record.configuration, file);
    record.model = file.ModelNumber;
    record.tag.assign(file.FileTag.begin(), file.FileTag.end());
    const TimeTexts time = TimeOf(now);
    record.time = time.utc;

    std::error_code error;
    // A folder that exists already is no error.
    fs::create_directories(folder, error);
    if (error) {
        return {{}, Failure(folder, Reason(error))};
    }
    const std::string text = EntryText(record);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), record.configuration.begin(), record.configuration.end());
    const fs::path temporary = folder / TemporaryName();
    // The empty path means there is no file to replace, so the entry gets the mode of an ordinary
    // new file.
    if (const auto failure = WriteNewFile(temporary, {}, bytes)) {
        return {{}, Failure(folder, Reason(failure->error))};
    }
    return Publish(folder, temporary, time.forId);
}

std::optional<std::string> RecordDownloadNow(DownloadRecord record) {
    const auto folder = DownloadHistoryFolder();
    if (const auto* reason = std::get_if<std::string>(&folder)) {
        return "cannot record the download: " + *reason;
    }
    return RecordDownload(std::get<fs::path>(folder), std::move(record),
                          std::chrono::system_clock::now())
        .failure;
}

DownloadHistory ListDownloads(const fs::path& folder) {
    DownloadHistory history;
    std::error_code error;
    fs::directory_iterator names(folder, error);
    // A folder that does not exist yet means nothing has been recorded: an empty history, not a
    // failure.
    if (error == std::errc::no_such_file_or_directory) {
        return history;
    }
    if (error) {
        history.failure = "cannot read " + PathText(folder) + ": " + Reason(error);
        return history;
    }
    for (const fs::directory_entry& entry : names) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') || !name.ends_with(kEntryEnding)) {
            continue;
        }
        const std::string id = name.substr(0, name.size() - kEntryEnding.size());
        const FileBytes read = ReadRegularFile(entry.path(), kMostEntryBytes);
        // A file over the limit was read only in part, so it is turned away before parsing.
        // Requiring a valid id here also means that each listed entry has an order to sort by.
        auto record = read.failure || read.fileSize > kMostEntryBytes || !IdOrder(id)
                          ? std::nullopt
                          : ParseEntry(id, read.bytes);
        if (record) {
            history.entries.push_back(std::move(*record));
        } else {
            history.unreadable.push_back(name);
        }
    }
    // Directory order is unspecified. Sorting in descending order puts the newest entry first, and
    // within one millisecond the highest number.
    std::sort(history.entries.begin(), history.entries.end(),
              [](const DownloadRecord& a, const DownloadRecord& b) {
                  return IdOrder(a.id) > IdOrder(b.id);
              });
    std::sort(history.unreadable.begin(), history.unreadable.end());
    return history;
}

bool SamePort(const std::string& named, const std::string& recorded) {
    std::string upper = named;
    // Changes only ASCII letters, whatever the locale.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    // Ignoring case is limited to four-character COM names, so com3 finds COM3. Other names, such
    // as device paths, must match exactly.
    const bool comName = upper.size() == 4 && upper.starts_with("COM");
    return named == recorded || (comName && upper == recorded);
}

// The selector is an id, "last", or "last:" and a port name. With the newest entry first, the
// first match is the latest download, for "last:com3" the latest on COM3. The result is a copy
// that does not depend on the history's lifetime.
std::optional<DownloadRecord> FindDownload(const DownloadHistory& history,
                                           const std::string& selector) {
    const std::string lastFor = "last:";
    const auto found = std::find_if(
        history.entries.begin(), history.entries.end(), [&](const DownloadRecord& record) {
            if (selector.starts_with(lastFor)) {
                return SamePort(selector.substr(lastFor.size()), record.portName);
            }
            return selector == "last" || selector == record.id;
        });
    if (found == history.entries.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace zr5
