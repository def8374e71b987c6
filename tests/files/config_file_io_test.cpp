// Saving where the name is a symbolic link or a file its user may not write: the file named is
// the one written, and a read-only file stays as it was.
#include "files/config_file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
    // Root writes any file whatever its bits, so the save runs as an ordinary user.
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(kNobody), 0);
    }
    const std::optional<std::string> failure = WriteFileAtomically(file, kNewer);
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }

    EXPECT_EQ(failure, "Permission denied");
    EXPECT_EQ(Contents(file), kOlder);
    EXPECT_EQ(Names(folder), std::vector<fs::path>{"locked.zr5"});
}

}  // namespace
}  // namespace zr5
