// Any burst against any key table: the key found holds the burst within its own record, from
// its offset, and no earlier key does; nothing past a record counts. The key's answer is its
// RX group 1 up to the first empty byte, and the shown text gives back every byte.
//
// Input: byte 0 sets the follow-up window (bit 0) and the key the burst is planted in (bits
// 1 to 6); byte 1 is the burst's length; then the burst, then the bytes that fill the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "testing/burst_match.h"

namespace {

using zr5::KeyRecord;
using zr5::KeyTable;

bool HoldsBurst(const KeyRecord& record, std::span<const std::uint8_t> burst, bool followUp) {
    const std::size_t first =
        static_cast<std::size_t>(zr5::offset::kData + zr5::BurstOffset(record, followUp));
    if (first + burst.size() > record.size()) {
        return false;
    }
    for (std::size_t p = 0; p < burst.size(); ++p) {
        if (record[first + p] != burst[p]) {
            return false;
        }
    }
    return true;
}

// Reads the text back: each token up to a blank is one character or "<XX>".
std::vector<std::uint8_t> ReadBack(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        FUZZ_REQUIRE(blank != std::string::npos);
        const std::string token = text.substr(at, blank - at);
        if (token.size() == 1) {
            FUZZ_REQUIRE(token[0] > ' ' && token[0] < 0x7F);
            bytes.push_back(static_cast<std::uint8_t>(token[0]));
        } else {
            FUZZ_REQUIRE(token.size() == 4 && token.front() == '<' && token.back() == '>');
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(token.substr(1, 2), nullptr, 16)));
        }
        at = blank + 1;
    }
    return bytes;
}

void CheckAnswer(const KeyRecord& record) {
    const std::vector<std::uint8_t> answer = zr5::AnswerOfKey(record);
    FUZZ_REQUIRE(answer.size() <= 16);
    FUZZ_REQUIRE(std::equal(answer.begin(), answer.end(), record.begin() + 56));
    FUZZ_REQUIRE(std::find(answer.begin(), answer.end(), 0xFF) == answer.end());
    FUZZ_REQUIRE(answer.size() == 16 || record[56 + answer.size()] == 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool followUp = (data[0] & 1) != 0;
    const int planted = (data[0] >> 1) & 63;
    const std::size_t length = std::min<std::size_t>(data[1], size - 2);
    const std::span<const std::uint8_t> burst(data + 2, length);
    const std::span<const std::uint8_t> fill(data + 2 + length, size - 2 - length);

    // On the heap at its own size, so a read past the last record is caught.
    auto table = std::make_unique<KeyTable>();
    for (int key = 0; key < zr5::kKeyCount; ++key) {
        KeyRecord& record = (*table)[key];
        for (std::size_t i = 0; i < record.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(key) * record.size() + i;
            record[i] = fill.empty() ? std::uint8_t{0xFF} : fill[at % fill.size()];
        }
    }
    // The burst where the planted key is compared, as far as the record reaches.
    KeyRecord& target = (*table)[planted];
    const std::size_t first =
        static_cast<std::size_t>(zr5::offset::kData + zr5::BurstOffset(target, followUp));
    std::copy_n(burst.begin(), std::min(burst.size(), target.size() - first),
                target.begin() + static_cast<std::ptrdiff_t>(first));

    const std::optional<int> found = zr5::MatchBurst(*table, burst, followUp);
    const int end = found ? *found : zr5::kKeyCount;
    for (int key = 0; key < end; ++key) {
        FUZZ_REQUIRE(!HoldsBurst((*table)[key], burst, followUp));
    }
    if (found) {
        FUZZ_REQUIRE(HoldsBurst((*table)[*found], burst, followUp));
        CheckAnswer((*table)[*found]);
    }
    if (first + burst.size() <= target.size()) {
        FUZZ_REQUIRE(found && *found <= planted);
    }

    const std::string hex = zr5::MonitorBytesText(burst, 0);
    FUZZ_REQUIRE(hex.size() == 3 * burst.size());
    for (std::size_t p = 0; p < burst.size(); ++p) {
        FUZZ_REQUIRE(std::stoi(hex.substr(3 * p, 2), nullptr, 16) == burst[p]);
        FUZZ_REQUIRE(hex[3 * p + 2] == ' ');
    }
    const std::string characters = zr5::MonitorBytesText(burst, 1);
    FUZZ_REQUIRE(ReadBack(characters) == std::vector<std::uint8_t>(burst.begin(), burst.end()));
    return 0;
}
