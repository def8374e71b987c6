#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/key_table.h"

// The response monitor's rules, apart from its window and its thread: which key a burst of
// received bytes is the command of, what that key answers, and how the monitor shows bytes.
namespace zr5 {

// How long after an answer bursts are taken as follow-up commands.
inline constexpr std::uint32_t kFollowUpWindowMs = 1000;

// Where in record `record` a burst is compared from, as a data byte index: its TX bytes from the
// start, or during the follow-up window from where its follow-up command begins.
int BurstOffset(const KeyRecord& record, bool awaitingFollowUp);

// The first of the 64 keys whose record holds the burst from its offset on, every record
// taking part whether stored or not; none when no key matches. A burst that runs past the end
// of a record from its offset matches nothing there: the bytes beyond belong to the next record.
std::optional<int> MatchBurst(const KeyTable& table, std::span<const std::uint8_t> burst,
                              bool awaitingFollowUp);

// Whether the follow-up window that opened at tick `answeredAt` has closed at tick `now`; the
// tick count wraps, so the difference is taken in unsigned 32-bit arithmetic.
bool FollowUpWindowOver(std::uint32_t now, std::uint32_t answeredAt);

// Bytes as the monitor shows them, each followed by one blank (Big5 bytes). With asciiMode 0
// a byte is two upper-case hexadecimal digits; with 1 it is the character itself when it is
// one: a printable ASCII character from '!' to '~'. Every other byte - a control code, the
// blank, and 0x7F to 0xFF, which in Big5 are no character on their own - shows as its two
// hexadecimal digits in angle brackets ("<0D>"), so that every byte stays visible and no byte
// can be taken for another.
std::string MonitorBytesText(std::span<const std::uint8_t> bytes, int asciiMode);

// What the monitor's three boxes show: the key recognised, the received bytes and the answer.
// Texts are Big5 bytes; "\n" separates the lines of the received bytes.
struct MonitorShown {
    std::string key;
    std::string received;
    std::string answered;
    bool operator==(const MonitorShown&) const = default;
};

// The answer box's text for a burst that is no key's command, "測試資料正確     ": twelve
// bytes of Big5 and five blanks.
std::string_view UnknownBurstText();

// Adds the line "," under what has been received, as the follow-up window's separator.
void AddFollowUpLine(std::string& received);

// What a progress step shows while a burst is still growing: the bytes so far, alone.
MonitorShown ProgressShown(std::span<const std::uint8_t> received, int asciiMode);

// The evaluation of a burst: what the boxes show afterwards, and the answer to send, which
// is empty for a burst that is no key's command, for a key without an answer, and for every
// burst during the follow-up window.
struct BurstOutcome {
    MonitorShown shown;
    std::vector<std::uint8_t> answer;
    std::optional<int> key;  // the key recognised, by index
    bool followUp = false;   // evaluated during the follow-up window
};
// `before` is what the boxes show now: during the follow-up window the received bytes gain a
// "," line and the new burst under it; otherwise the boxes start afresh.
BurstOutcome EvaluateBurstOn(const MonitorShown& before, const KeyTable& table,
                             std::span<const std::uint8_t> burst, int asciiMode,
                             bool awaitingFollowUp);

}  // namespace zr5
