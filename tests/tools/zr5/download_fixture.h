#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "expected_frames.h"
#include "zr5_fixture.h"

// What the tests of zr5 download share, whichever system's zr5 they run: the files they send,
// the frames a panel should receive for them and the texts the tool ends with.
namespace zr5::test {

inline const std::string kNoAnswer =
    "介面設備無回應，請依下列步驟檢查...\n"
    "1. 確認設備電源啟動進入載入狀態動作是否正確\n"
    "2. 確認設備與電腦之連結線是否正確\n"
    "3. 確認連接埠設定是否正確\n"
    "4. 動作確定無誤請重新執行載入動作\n"
    "5. 以上動作皆無效請聯絡廠商處理\n";
inline const std::string kConnectedLines = "硬體設備連線中...\n載入中...\n";

// A directory of its own under /tmp for the files of one test, removed with what it holds.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/zr5-download-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Scratch() { std::system(("rm -rf '" + path_ + "'").c_str()); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline KeyRecord RecordOf(FixtureFile& file, int key) {
    KeyRecord record;
    std::copy_n(&file.At(key, 0), record.size(), record.begin());
    return record;
}

// The connect request and the blocks of these key indexes; keys not in use carry the relay
// values 255 that a newly started window's empty relay boxes give.
inline std::vector<Frame> ExpectedFrames(FixtureFile& file, const std::vector<int>& blocks) {
    std::vector<Frame> frames{expected::ConnectRequest()};
    for (const int i : blocks) {
        frames.push_back(expected::KeyBlock(RecordOf(file, i + 1), i, 255, 255, 255));
    }
    return frames;
}

inline std::vector<int> FirstBlocks(int count) {
    std::vector<int> blocks(static_cast<std::size_t>(count));
    std::iota(blocks.begin(), blocks.end(), 0);
    return blocks;
}

// Key 1 sends 41 42 and key 6 is stored empty; the rest as a newly started editor leaves them.
inline FixtureFile PlainFile() {
    FixtureFile file;
    for (int key = 1; key <= 64; ++key) {
        for (std::size_t at = 2; at <= 108; ++at) {
            file.At(key, at) = 0xFF;
        }
    }
    file.UseKey(1);
    file.SetTx(1, {0x41, 0x42});
    file.UseKey(6);
    return file;
}

inline FixtureFile AdvancedFile() {
    FixtureFile file = PlainFile();
    file.Put32(kAdvancedAt, 1);
    file.UseKey(64);
    file.SetTx(64, {0x5A});
    return file;
}

inline std::string Hex(const Frame& frame) {
    std::string text;
    char digits[4];
    for (const std::uint8_t byte : frame) {
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}

inline bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace zr5::test
