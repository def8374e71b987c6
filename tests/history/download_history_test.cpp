/*
 * Records downloads into temporary folders and checks what can be read back from them. Most tests
 * take the same path: Sample builds a record, At supplies a fixed time, RecordDownload writes it
 * as a file, and ListDownloads reads the folder again, so both directions are tested against real
 * files. Some tests also plant damaged or foreign files, or compare raw bytes. The last test
 * leaves the disk alone and changes environment variables, which the whole process shares.
 */
#include "history/download_history.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "zr5_fixture.h"

namespace zr5 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test::FixtureFile;

// Owns a new directory under the system's temporary folder and deletes it with its contents on
// destruction. Declare it before anything that still writes into it, such as threads, because
// locals are destroyed in reverse order.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal. The pointer it returns points into that string, and path_
        // takes its own copy.
        std::string pattern = (fs::temp_directory_path() / "zr5-history-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// 2026-12-15 01:25:12.123 UTC, plus `extra`.
system_clock::time_point At(milliseconds extra = {}) {
    // sys_days counts in UTC, so the expected ids and times do not depend on the machine's time
    // zone. A negative `extra` goes back: -1000 ms gives 01:25:11.123.
    return sys_days{year{2026} / 12 / 15} + hours{1} + minutes{25} + seconds{12} +
           milliseconds{123} + extra;
}

// Reads in binary so that the size and the bytes match the disk exactly. A file that cannot be
// opened gives an empty string, which then fails the caller's comparison.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The strings are chosen to strain the one-line-per-field format: a backslash, line feeds,
// multi-byte text and a lone 0xFF byte that is not valid UTF-8. Model and tag are given only to
// the fixture, not to the record, yet the tests expect both in the entry that is read back.
DownloadRecord Sample(const std::string& port = "COM1") {
    FixtureFile file(6170);
    file.SetTag("51\n0");
    file.UseKey(3);
    return {.program = "zr5 2.0",
            .portName = port,
            .portDevice = "/dev/ttyS0",
            .filePath = "/site/a\\b\nc\xff.zr5",
            .statusText = "介面設備無回應\n1. 確認",
            .exitStatus = 4,
            .blocksAcknowledged = 5,
            .blocksTotal = 63,
            .configuration = file.bytes};
}

// Keeps the order of the listing, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::string> Ids(const DownloadHistory& history) {
    std::vector<std::string> ids;
    for (const DownloadRecord& record : history.entries) {
        ids.push_back(record.id);
    }
    return ids;
}

TEST(DownloadHistoryTest, AnEntryReadsBackWithEveryField) {
    Folder folder;
    const fs::path downloads = folder.path() / "zr5" / "downloads";
    // Neither "zr5" nor "downloads" exists yet, so recording has to create both levels.
    const RecordingResult result = RecordDownload(downloads, Sample(), At());
    ASSERT_EQ(result.failure, std::nullopt);
    // The id is the UTC date and time down to the millisecond, then a number that starts at 1 for
    // that millisecond.
    EXPECT_EQ(result.id, "20261215-012512.123-1");

    const DownloadHistory history = ListDownloads(downloads);
    ASSERT_EQ(history.failure, std::nullopt);
    EXPECT_TRUE(history.unreadable.empty());
    ASSERT_EQ(history.entries.size(), 1u);
    const DownloadRecord& entry = history.entries[0];
    const DownloadRecord sample = Sample();
    EXPECT_EQ(entry.id, "20261215-012512.123-1");
    EXPECT_EQ(entry.time, "2026-12-15T01:25:12.123Z");
    EXPECT_EQ(entry.program, "zr5 2.0");
    EXPECT_EQ(entry.portName, "COM1");
    EXPECT_EQ(entry.portDevice, "/dev/ttyS0");
    EXPECT_EQ(entry.filePath, sample.filePath);
    EXPECT_EQ(entry.model, 6170);
    EXPECT_EQ(entry.tag, "51\n0");
    EXPECT_EQ(entry.statusText, sample.statusText);
    EXPECT_EQ(entry.exitStatus, 4);
    EXPECT_EQ(entry.blocksAcknowledged, 5);
    EXPECT_EQ(entry.blocksTotal, 63);
    EXPECT_EQ(entry.configuration, sample.configuration);

    // One line per field, escaped, then the configuration's bytes.
    const std::string text = Contents(downloads / "20261215-012512.123-1.download");
    // A line feed becomes \x0A and a backslash is doubled, so a real line feed stays distinct from
    // a path that contains the characters \x0A. The 0xFF byte and the Chinese text pass through
    // unchanged.
    const std::string head =
        "ZR5 download record\n"
        "time: 2026-12-15T01:25:12.123Z\n"
        "program: zr5 2.0\n"
        "port: COM1\n"
        "device: /dev/ttyS0\n"
        "file: /site/a\\\\b\\x0Ac\xff.zr5\n"
        "model: 6170\n"
        "tag: 51\\x0A0\n"
        "status: 介面設備無回應\\x0A1. 確認\n"
        "exit: 4\n"
        "acknowledged: 5\n"
        "total: 63\n"
        "configuration: 13736\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The configuration is the end of the file: not even a closing line feed may follow it.
    EXPECT_EQ(text.size(), head.size() + test::kFileSize);
}

TEST(DownloadHistoryTest, AWindowsDownloadHasNoExitStatusAndMayHaveNoFile) {
    Folder folder;
    DownloadRecord record = Sample();
    // A missing exit status has to stay distinct from 0, and an empty path must still read back as
    // an entry.
    record.exitStatus.reset();
    record.filePath.clear();
    ASSERT_EQ(RecordDownload(folder.path(), record, At()).failure, std::nullopt);
    const DownloadHistory history = ListDownloads(folder.path());
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries[0].exitStatus, std::nullopt);
    EXPECT_EQ(history.entries[0].filePath, "");
}

// Newest first; downloads in the same millisecond take the next number and never replace one
// another.
TEST(DownloadHistoryTest, EntriesListNewestFirstAndFindByIdOrLast) {
    Folder folder;
    const fs::path downloads = folder.path();
    // The order of recording differs from the order of time on purpose. The three records at
    // offset 0 get numbers 1, 2 and 3 in the order they were made, while the one recorded last is
    // a second older and must be listed last.
    for (const auto& [port, when] :
         std::vector<std::pair<std::string, milliseconds>>{{"COM1", milliseconds{0}},
                                                           {"COM2", milliseconds{0}},
                                                           {"/dev/ttyUSB0", milliseconds{5}},
                                                           {"COM2", milliseconds{0}},
                                                           {"COM1", milliseconds{-1000}}}) {
        ASSERT_EQ(RecordDownload(downloads, Sample(port), At(when)).failure, std::nullopt);
    }
    const DownloadHistory history = ListDownloads(downloads);
    EXPECT_EQ(Ids(history),
              (std::vector<std::string>{"20261215-012512.128-1", "20261215-012512.123-3",
                                        "20261215-012512.123-2", "20261215-012512.123-1",
                                        "20261215-012511.123-1"}));

    struct Case {
        std::string selector;
        std::optional<std::string> id;
    };
    // "last:" with a port takes the newest entry of that port: COM2 has numbers 2 and 3, and 3
    // wins. Case is ignored for "com1" but counts for a device path, so /dev/TTYUSB0 finds
    // nothing. An id must be complete; without its "-1" it does not match as a prefix.
    for (const Case& c : std::vector<Case>{{"last", "20261215-012512.128-1"},
                                           {"last:COM2", "20261215-012512.123-3"},
                                           {"last:com1", "20261215-012512.123-1"},
                                           {"last:/dev/ttyUSB0", "20261215-012512.128-1"},
                                           {"20261215-012512.123-2", "20261215-012512.123-2"},
                                           {"last:COM3", std::nullopt},
                                           {"last:/dev/TTYUSB0", std::nullopt},
                                           {"20261215-012512.123", std::nullopt},
                                           {"", std::nullopt}}) {
        // Reduces the result to an optional id, so that finding nothing and finding the wrong
        // entry both fail in one comparison.
        const auto found = FindDownload(history, c.selector);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << c.selector;
    }
}

// A program that dies while recording leaves its temporary file; a damaged or foreign file
// that looks like an entry is named, the rest is listed.
TEST(DownloadHistoryTest, ALeftOverTemporaryFileIsSkippedAndADamagedEntryNamed) {
    Folder folder;
    ASSERT_EQ(RecordDownload(folder.path(), Sample(), At()).failure, std::nullopt);
    const std::string whole = Contents(folder.path() / "20261215-012512.123-1.download");
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the folder is listed. This file must show up neither as an entry nor as unreadable.
    std::ofstream(folder.path() / ".recording-0123456789abcdef", std::ios::binary)
        << whole.substr(0, 100);
    // Only the last byte of the configuration is missing, so the header is intact and the length
    // alone gives the damage away.
    std::ofstream(folder.path() / "20261215-012513.000-1.download", std::ios::binary)
        << whole.substr(0, whole.size() - 1);
    const std::string fullTag = "tag: 51\\x0A0\n";
    std::string shortTag = whole;
    // The line is still well formed and the configuration is complete; only the tag differs from
    // the recorded one. That is enough for the entry to be refused.
    shortTag.replace(shortTag.find(fullTag), fullTag.size(), "tag: 51\n");
    std::ofstream(folder.path() / "20261215-012514.000-1.download", std::ios::binary) << shortTag;
    // A name that does not look like an entry is passed over without being reported.
    std::ofstream(folder.path() / "notes.txt") << "mine";

    const DownloadHistory history = ListDownloads(folder.path());
    EXPECT_EQ(Ids(history), std::vector<std::string>{"20261215-012512.123-1"});
    EXPECT_EQ(history.unreadable, (std::vector<std::string>{"20261215-012513.000-1.download",
                                                            "20261215-012514.000-1.download"}));
}

TEST(DownloadHistoryTest, AFolderThatCannotBeMadeIsSaidAndAMissingOneIsEmpty) {
    Folder folder;
    // A regular file takes the place of the parent folder, so creating or reading anything below
    // it fails with the system's "Not a directory".
    std::ofstream(folder.path() / "zr5") << "a file where the folder should be";
    const fs::path downloads = folder.path() / "zr5" / "downloads";

    const RecordingResult result = RecordDownload(downloads, Sample(), At());
    EXPECT_EQ(result.failure,
              "cannot record the download in " + downloads.string() + ": Not a directory");
    EXPECT_EQ(result.id, "");
    // A folder that does not exist is the normal state before the first download, so it gives an
    // empty list and no failure, unlike the blocked path below.
    EXPECT_EQ(ListDownloads(folder.path() / "none").entries.size(), 0u);
    EXPECT_EQ(ListDownloads(folder.path() / "none").failure, std::nullopt);
    EXPECT_EQ(ListDownloads(downloads).failure,
              "cannot read " + downloads.string() + ": Not a directory");
}

TEST(DownloadHistoryTest, AConfigurationOfAnotherSizeIsNotRecorded) {
    Folder folder;
    DownloadRecord record = Sample();
    record.configuration.resize(100);
    EXPECT_EQ(RecordDownload(folder.path(), record, At()).failure,
              "cannot record the download in " + folder.path().string() +
                  ": the configuration is 100 bytes, not 13736");
    // The refusal must leave nothing behind, not even a temporary file.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Recorders racing for the same millisecond each get a name of their own.
TEST(DownloadHistoryTest, RecordersAtOnceNeverShareAnId) {
    Folder folder;
    constexpr int kEach = 20;
    std::vector<std::string> ids[2];
    std::vector<std::jthread> recorders;
    // Each thread appends to its own vector, so the ids need no lock and the folder is the only
    // thing they compete for. All 40 records carry the same time and must therefore end up with
    // different numbers.
    for (auto& mine : ids) {
        recorders.emplace_back([&folder, &mine] {
            for (int i = 0; i < kEach; ++i) {
                mine.push_back(RecordDownload(folder.path(), Sample(), At()).id);
            }
        });
    }
    // Destroying a jthread joins it. This has to happen before the ids are read, or the threads
    // could still be appending to them.
    recorders.clear();
    std::set<std::string> distinct(ids[0].begin(), ids[0].end());
    distinct.insert(ids[1].begin(), ids[1].end());
    EXPECT_EQ(distinct.size(), 2u * kEach);
    // An empty id is what a failed recording returns, so this shows that none of them failed.
    EXPECT_FALSE(distinct.contains(""));
    EXPECT_EQ(ListDownloads(folder.path()).entries.size(), 2u * kEach);
    // Counts the raw files too: 40 entries and no temporary file left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              2 * kEach);
}

TEST(DownloadHistoryTest, TheFolderFollowsXdgDataHome) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // The result is either a path or an error text. std::get throws on the wrong one, which fails
    // the test.
    EXPECT_EQ(std::get<fs::path>(DownloadHistoryFolder()), fs::path("/data/home/zr5/downloads"));
    // A relative one is ignored, as the base directory rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    // HOME counts only once XDG_DATA_HOME is unusable, so it is set after the first check.
    setenv("HOME", "/home/tech", 1);
    EXPECT_EQ(std::get<fs::path>(DownloadHistoryFolder()),
              fs::path("/home/tech/.local/share/zr5/downloads"));
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(std::get<std::string>(DownloadHistoryFolder()),
              "neither XDG_DATA_HOME nor HOME names a folder");
}

}  // namespace
}  // namespace zr5
