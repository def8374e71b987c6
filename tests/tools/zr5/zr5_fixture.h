#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Configuration files for the tests, put together byte by byte from the file's documented
// layout: 64 records of 214 bytes, a settings record of seven little-endian integers, the
// advanced flag, the four tag bytes and the model number; 13,736 bytes in all.
namespace zr5::test {

inline constexpr std::size_t kFileSize = 13736;
inline constexpr std::size_t kRecordSize = 214;
inline constexpr std::size_t kSettingsAt = 13696;
inline constexpr std::size_t kAdvancedAt = 13724;
inline constexpr std::size_t kTagAt = 13728;
inline constexpr std::size_t kModelAt = 13732;
inline constexpr std::size_t kDataAt = 8;    // data byte j at 8 + j of a record
inline constexpr std::size_t kNameAt = 114;  // NUL-terminated Big5 name

struct FixtureFile {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kFileSize, 0);

    explicit FixtureFile(std::int32_t model = 5170) {
        SetTag("5170");
        Put32(kModelAt, model);
        // 19200 baud, 8 data bits, no parity, "1 bit"; relay values 0.
        const std::int32_t settings[] = {7, 0, 0, 1, 0, 0, 0};
        for (std::size_t i = 0; i < 7; ++i) {
            Put32(kSettingsAt + 4 * i, settings[i]);
        }
    }

    void Put32(std::size_t at, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }

    void SetTag(std::string_view tag) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[kTagAt + i] = static_cast<std::uint8_t>(tag[i]);
        }
    }

    // Byte `offset` of key `key`, keys counted from 1.
    std::uint8_t& At(int key, std::size_t offset) {
        return bytes[kRecordSize * static_cast<std::size_t>(key - 1) + offset];
    }
    std::uint8_t& Data(int key, std::size_t index) { return At(key, kDataAt + index); }

    // A key as storing it in the window leaves it: in use, named "OK", one-shot send mode at
    // 19200 baud, no relay action, no option, every data byte empty, relay values 0.
    void UseKey(int key) {
        At(key, 0) = 1;
        At(key, 2) = static_cast<std::uint8_t>(key - 1);
        At(key, 3) = 0x70;
        At(key, 4) = 0;
        At(key, 5) = 1;
        At(key, 6) = 0;
        At(key, 7) = 0xFF;
        for (std::size_t j = 0; j < 100; ++j) {
            Data(key, j) = 0xFF;
        }
        At(key, 111) = 0xFF;
        SetName(key, "OK");
    }

    void SetName(int key, std::string_view big5) {
        for (std::size_t i = 0; i < big5.size(); ++i) {
            At(key, kNameAt + i) = static_cast<std::uint8_t>(big5[i]);
        }
        At(key, kNameAt + big5.size()) = 0;
    }

    // A byte group: its count at data index `countIndex`, the bytes after it.
    void SetGroup(int key, std::size_t countIndex, std::initializer_list<std::uint8_t> group) {
        Data(key, countIndex) = static_cast<std::uint8_t>(group.size());
        std::size_t j = countIndex + 1;
        for (const std::uint8_t byte : group) {
            Data(key, j++) = byte;
        }
    }
    void SetTx(int key, std::initializer_list<std::uint8_t> tx) { SetGroup(key, 0, tx); }
    void SetRx1(int key, std::initializer_list<std::uint8_t> rx) { SetGroup(key, 48, rx); }
};

// Two keys as the window stores them: key 1 sends 30 31; key 3, named "開門", sends 41 42 43 at
// 38400 baud, even parity, 7 data bits, "1 bit", with relay action "一 ON 二 OFF", a 125 ms
// repeat, "加" with read value 37, expects 4F 4B linked to key 1, is scheduled at 10 for key 1
// and runs key 1 after a delay of 30.
inline FixtureFile KnownFile() {
    FixtureFile file;
    file.UseKey(1);
    file.SetTx(1, {0x30, 0x31});
    file.UseKey(3);
    file.SetName(3, "\xB6\x7D\xAA\xF9");
    file.At(3, 3) = 0x8F;
    file.At(3, 4) = 5;
    file.At(3, 5) = 26;
    file.At(3, 6) = 4;
    file.At(3, 7) = 37;
    file.SetTx(3, {0x41, 0x42, 0x43});
    file.SetRx1(3, {0x4F, 0x4B});
    file.Data(3, 65) = 1;
    file.Data(3, 84) = 10;
    file.Data(3, 85) = 1;
    file.Data(3, 94) = 30;
    file.Data(3, 87) = 1;
    return file;
}

}  // namespace zr5::test
