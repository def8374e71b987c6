/*
 * Turns a burst of received bytes into the texts the monitor shows and the answer to send back.
 * EvaluateBurstOn ties the steps together: it renders the burst, looks up its key through
 * MatchBurst and fetches an answer only outside the follow-up window. Nothing is remembered
 * between calls, so the caller passes in the earlier texts and the window state.
 */
#include "testing/burst_match.h"

#include <algorithm>

#include "editor/byte_text.h"

namespace zr5 {

int BurstOffset(const KeyRecord& record, bool awaitingFollowUp) {
    return awaitingFollowUp ? FollowUpIndex(record[offset::kOption]) : data::kTxCount;
}

std::optional<int> MatchBurst(const KeyTable& table, std::span<const std::uint8_t> burst,
                              bool awaitingFollowUp) {
    for (int key = 0; key < kKeyCount; ++key) {
        const KeyRecord& record = table[key];
        const auto first =
            static_cast<std::size_t>(offset::kData + BurstOffset(record, awaitingFollowUp));
        if (burst.size() > record.size() - first) {
            continue;
        }
        // Only the burst's own length is compared, so the leading part of a command matches too,
        // and the lowest key index wins.
        if (std::equal(burst.begin(), burst.end(), record.begin() + first)) {
            return key;
        }
    }
    return std::nullopt;
}

bool FollowUpWindowOver(std::uint32_t now, std::uint32_t answeredAt) {
    // Exactly 1000 ms still counts as open. Across a wrap, answeredAt 0xFFFFFF00 and now 0x100
    // give 512, also open.
    return static_cast<std::uint32_t>(now - answeredAt) > kFollowUpWindowMs;
}

namespace {

bool IsCharacterOnItsOwn(std::uint8_t byte) {
    return byte > ' ' && byte < 0x7F;
}

}  // namespace

std::string MonitorBytesText(std::span<const std::uint8_t> bytes, int asciiMode) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (asciiMode == 0) {
            text += ByteToHexText(byte);
        } else if (IsCharacterOnItsOwn(byte)) {
            text += static_cast<char>(byte);
        } else {
            // A received '<' shows as "< ", so it stays distinct from "<3C> ".
            text += '<' + ByteToHexText(byte) + '>';
        }
        text += ' ';
    }
    return text;
}

std::string_view UnknownBurstText() {
    // "測試資料正確" in Big5, then five blanks.
    return "\xB4\xFA\xB8\xD5\xB8\xEA\xAE\xC6\xA5\xBF\xBD\x54     ";
}

void AddFollowUpLine(std::string& received) {
    // "41 " becomes "41 \n,\n", while empty text gains no leading line break.
    if (!received.empty() && received.back() != '\n') {
        received += '\n';
    }
    received += ",\n";
}

MonitorShown ProgressShown(std::span<const std::uint8_t> received, int asciiMode) {
    MonitorShown shown;
    shown.received = MonitorBytesText(received, asciiMode);
    return shown;
}

BurstOutcome EvaluateBurstOn(const MonitorShown& before, const KeyTable& table,
                             std::span<const std::uint8_t> burst, int asciiMode,
                             bool awaitingFollowUp) {
    BurstOutcome outcome;
    outcome.followUp = awaitingFollowUp;
    if (awaitingFollowUp) {
        outcome.shown = before;
        AddFollowUpLine(outcome.shown.received);
    }
    outcome.shown.received += MonitorBytesText(burst, asciiMode);
    const std::optional<int> key = MatchBurst(table, burst, awaitingFollowUp);
    outcome.key = key;
    if (!key) {
        // During the follow-up window the key box keeps the earlier key; only the answer text is
        // replaced.
        outcome.shown.answered = UnknownBurstText();
        return outcome;
    }
    outcome.shown.key = std::to_string(*key);
    if (!awaitingFollowUp) {
        outcome.answer = AnswerOfKey(table[*key]);
        outcome.shown.answered += MonitorBytesText(outcome.answer, asciiMode);
    }
    return outcome;
}

}  // namespace zr5
