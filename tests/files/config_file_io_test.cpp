// Saving where the name is a symbolic link or a file its user may not write: the file named is
// the one written, and a read-only file stays as it was. A save leaves nothing else behind, and
// the file keeps its owner and mode.
#include "files/config_file_io.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zr5 {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kOlder{'o', 'l', 'd'};
const std::vector<std::uint8_t> kNewer{'n', 'e', 'w', 0, 0xFF};

std::vector<std::uint8_t> Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> Names(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr uid_t kNobody = 65534;

// Runs `save` as the user nobody when the test runs as root, whom no permission bit stops.
template <typename Save>
std::optional<std::string> AsAnOrdinaryUser(Save save) {
    const bool root = geteuid() == 0;
    if (root && seteuid(kNobody) != 0) {
        return "could not become nobody";
    }
    std::optional<std::string> failure = save();
    if (root && seteuid(0) != 0) {
        std::abort();
    }
    return failure;
}

class SavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zr5-saving-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

TEST_F(SavingTest, ThroughASymbolicLinkTheFileItNamesIsWritten) {
    Put(folder / "real.zr5", kOlder);
    fs::create_symlink("real.zr5", folder / "link.zr5");

    EXPECT_EQ(WriteFileAtomically(folder / "link.zr5", kNewer), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(folder / "link.zr5"));
    EXPECT_EQ(Contents(folder / "real.zr5"), kNewer);
    EXPECT_EQ(Names(folder), (std::vector<fs::path>{"link.zr5", "real.zr5"}));
}

// The folder lets anyone replace the file; only the file's own bits forbid writing it.
TEST_F(SavingTest, AFileItsUserMayNotWriteStaysAsItWas) {
    const fs::path file = folder / "locked.zr5";
    Put(file, kOlder);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::all);
    const std::optional<std::string> failure =
        AsAnOrdinaryUser([&] { return WriteFileAtomically(file, kNewer); });

    EXPECT_EQ(failure, "Permission denied");
    EXPECT_EQ(Contents(file), kOlder);
    EXPECT_EQ(Names(folder), std::vector<fs::path>{"locked.zr5"});
}

TEST_F(SavingTest, AFolderThatCannotBeWrittenIsNamed) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);

    const std::optional<std::string> failure =
        AsAnOrdinaryUser([&] { return WriteFileAtomically(folder / "new.zr5", kNewer); });

    EXPECT_EQ(failure, "the folder " + folder.string() + " cannot be written: Permission denied");
    EXPECT_TRUE(Names(folder).empty());
}

TEST_F(SavingTest, ASymbolicLinkLoopIsRefusedAndLeftAlone) {
    fs::create_symlink("b.zr5", folder / "a.zr5");
    fs::create_symlink("a.zr5", folder / "b.zr5");

    EXPECT_EQ(WriteFileAtomically(folder / "a.zr5", kNewer), "Too many levels of symbolic links");

    EXPECT_TRUE(fs::is_symlink(folder / "a.zr5"));
    EXPECT_EQ(Names(folder), (std::vector<fs::path>{"a.zr5", "b.zr5"}));
}

// A write that fails half-way (here at the file size limit, as on a full disk) removes its copy.
TEST_F(SavingTest, AFailedWriteLeavesTheOldFileAndNoCopy) {
    const fs::path file = folder / "kept.zr5";
    Put(file, kOlder);
    const std::vector<std::uint8_t> big(64 * 1024, 0x41);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<std::string> failure = WriteFileAtomically(file, big);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(failure, "File too large");
    EXPECT_EQ(Contents(file), kOlder);
    EXPECT_EQ(Names(folder), std::vector<fs::path>{"kept.zr5"});
}

struct FolderEvent {
    std::uint32_t mask;
    std::string name;
};

// What happened in the folder, in order, as the kernel reported it.
std::vector<FolderEvent> ReadEvents(int watch) {
    std::vector<FolderEvent> events;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            events.push_back({event->mask, event->len > 0 ? event->name : ""});
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return events;
}

// The copy has a hidden name, and a private file's mode before its first byte: a crash while
// it is written leaves nothing that others may read.
TEST_F(SavingTest, TheCopyIsHiddenAndPrivateBeforeItsFirstByte) {
    const fs::path file = folder / "private.zr5";
    Put(file, kOlder);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MODIFY), 0);

    EXPECT_EQ(WriteFileAtomically(file, kNewer), std::nullopt);

    const std::vector<FolderEvent> events = ReadEvents(watch);
    close(watch);
    ASSERT_GE(events.size(), 3U);
    EXPECT_EQ(events[0].mask, static_cast<std::uint32_t>(IN_CREATE));
    EXPECT_TRUE(events[0].name.starts_with(".private.zr5.zr5-saving-")) << events[0].name;
    EXPECT_EQ(events[1].mask, static_cast<std::uint32_t>(IN_ATTRIB));
    EXPECT_EQ(events[1].name, events[0].name);
    struct stat saved {};
    ASSERT_EQ(stat(file.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0600U);
    EXPECT_EQ(Contents(file), kNewer);
}

struct OwnerCase {
    const char* name;
    uid_t owner;    // of the file before the save
    bool asNobody;  // the saver; root otherwise
    mode_t mode;    // before the save
    uid_t ownerAfter;
    gid_t groupAfter;  // nobody saving keeps root's group, which only seteuid changed
    mode_t modeAfter;
};

class SavingOwnerTest : public SavingTest, public ::testing::WithParamInterface<OwnerCase> {};

// Root can give the copy to the file's owner; nobody cannot give it to root, and then the
// set-user-ID and set-group-ID bits go.
TEST_P(SavingOwnerTest, TheFileKeepsItsOwnerOrLosesItsSpecialBits) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "saving over another user's file needs root";
    }
    const OwnerCase& row = GetParam();
    fs::permissions(folder, fs::perms::all);
    const fs::path file = folder / "owned.zr5";
    Put(file, kOlder);
    ASSERT_EQ(chown(file.c_str(), row.owner, row.owner), 0);
    ASSERT_EQ(chmod(file.c_str(), row.mode), 0);

    const auto save = [&] { return WriteFileAtomically(file, kNewer); };
    EXPECT_EQ(row.asNobody ? AsAnOrdinaryUser(save) : save(), std::nullopt);

    struct stat saved {};
    ASSERT_EQ(stat(file.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, row.ownerAfter);
    EXPECT_EQ(saved.st_gid, row.groupAfter);
    EXPECT_EQ(saved.st_mode & 07777, row.modeAfter);
    EXPECT_EQ(Contents(file), kNewer);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SavingOwnerTest,
    ::testing::Values(OwnerCase{"RootOverNobodys", kNobody, false, 04755, kNobody, kNobody, 04755},
                      OwnerCase{"RootOverNobodysPrivate", kNobody, false, 0600, kNobody, kNobody,
                                0600},
                      OwnerCase{"NobodyOverRoots", 0, true, 06777, kNobody, 0, 0777}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr5
