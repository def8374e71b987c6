/*
 * Feeds received bursts to the monitor's matching code and checks the key found, the texts shown
 * and the answer to send. A burst is compared with the data bytes of the records in key order, and
 * the first record that holds it decides the key and the answer. The lower tests call each step by
 * itself: offset, match, answer, window and text; the EvaluateBurst tests join them for one burst,
 * and the MonitorState test carries texts and window from burst to burst. The order of calls
 * matters there, because the follow-up window opens with AnswerSent and not with Evaluate.
 */
#include "testing/burst_match.h"
#include "testing/monitor_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Data bytes from index `first` on, as storing a key would leave them.
void SetData(KeyTable& table, int key, int first, std::initializer_list<std::uint8_t> bytes) {
    // The copy checks no bounds, so `first` plus the number of bytes must stay within the record's
    // 206 data bytes. Bytes outside the list keep their old value, so on a reset table 0xFF still
    // follows a short command.
    std::copy(bytes.begin(), bytes.end(), table[key].begin() + offset::kData + first);
}

// Keys as the window holds them after start-up (every data byte empty), with commands in
// keys 3 and 5 that begin alike, and a key 4 left empty.
KeyTable TableWithCommands() {
    KeyTable table;
    ResetAtStartUp(table);
    // Keys 0 to 2 get 02 61 0D, 02 62 0D and 02 63 0D, so the second byte already tells them
    // apart.
    for (int key = 0; key < 3; ++key) {
        SetData(table, key, 0, {0x02, static_cast<std::uint8_t>(0x61 + key), 0x0D});
    }
    SetData(table, 3, 0, {0x05, 0x31, 0x32, 0x33, 0x34, 0x35});
    // Data byte 48 starts the answer to send; the 0xFF ends it, leaving 02 4F 4B.
    SetData(table, 3, 48, {0x02, 0x4F, 0x4B, 0xFF});
    SetData(table, 5, 0, {0x05, 0x31, 0x39});
    // The key number is the second byte, so the last key holds 01 3F and can be found only if the
    // search reaches the end of the table.
    for (int key = 6; key < kKeyCount; ++key) {
        SetData(table, key, 0, {0x01, static_cast<std::uint8_t>(key)});
    }
    return table;
}

// The lowest matching key wins: 05 31 fits keys 3 and 5 and gives 3, while 05 31 39 fails on key
// 3's third byte and gives 5. Empty bytes are compared like others, so a trailing FF still fits
// key 5, whose fourth byte is FF, but a trailing 00 does not fit key 63.
TEST(MatchBurst, FirstKeyWhoseCommandBeginsWithTheBurst) {
    const KeyTable table = TableWithCommands();
    struct Case {
        const char* what;
        Bytes burst;
        std::optional<int> key;
    };
    const Case cases[] = {
        {"the six-byte command of key 3", {0x05, 0x31, 0x32, 0x33, 0x34, 0x35}, 3},
        {"the beginning of key 3's command", {0x05, 0x31}, 3},
        {"the byte count of keys 3 and 5", {0x05}, 3},
        {"key 5's command after a shared start", {0x05, 0x31, 0x39}, 5},
        {"the command of the last key", {0x01, 63}, 63},
        {"empty bytes: the first key without data", {0xFF, 0xFF, 0xFF}, 4},
        {"longer than the command, then empty bytes", {0x05, 0x31, 0x39, 0xFF}, 5},
        {"no key's command", {0x05, 0x32}, std::nullopt},
        {"a byte after the command that the key does not hold", {0x01, 63, 0x00}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchBurst(table, c.burst, false), c.key) << c.what;
    }
}

// The match does not look at the in-use mark: key 40 is found although IsInUse denies it.
TEST(MatchBurst, EveryRecordTakesPartStoredOrNot) {
    KeyTable table;
    ZeroTable(table);
    SetData(table, 40, 0, {0x07, 0x08});
    EXPECT_EQ(MatchBurst(table, Bytes{0x07, 0x08}, false), 40);
    EXPECT_FALSE(IsInUse(table[40]));
}

// A record holds 206 bytes from data byte 0 to its end; beyond lie the next record's in-use
// mark and relay copy, and after the last record nothing at all.
TEST(MatchBurst, NothingIsComparedPastTheEndOfARecord) {
    KeyTable table;
    ZeroTable(table);
    // The whole table is zero, so a comparison running on into the next record would still succeed
    // at 207 bytes. Only the limit at the record's end can give no match.
    EXPECT_EQ(MatchBurst(table, Bytes(206, 0x00), false), 0);
    EXPECT_EQ(MatchBurst(table, Bytes(207, 0x00), false), std::nullopt);

    // Option 1 moves the start of a follow-up comparison to data byte 16, which leaves 206 - 16 =
    // 190 bytes to the record's end.
    for (int key = 0; key < kKeyCount; ++key) {
        table[key][offset::kOption] = 1;
    }
    EXPECT_EQ(MatchBurst(table, Bytes(190, 0x00), true), 0);
    EXPECT_EQ(MatchBurst(table, Bytes(191, 0x00), true), std::nullopt);

    // Only the last record holds these bytes to its end; a longer burst would run off the table.
    std::fill(table[63].begin() + offset::kData, table[63].end(), 0x5A);
    EXPECT_EQ(MatchBurst(table, Bytes(206, 0x5A), false), 63);
    EXPECT_EQ(MatchBurst(table, Bytes(207, 0x5A), false), std::nullopt);
    EXPECT_EQ(MatchBurst(table, Bytes(4096, 0x5A), false), std::nullopt);
}

// Longer than the working copies of 80 and 96 bytes: every byte of the burst is compared.
TEST(MatchBurst, ALongBurstIsComparedWhole) {
    KeyTable table;
    ResetAtStartUp(table);
    Bytes burst(100);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<std::uint8_t>(i);
    }
    std::copy(burst.begin(), burst.end(), table[0].begin() + offset::kData);
    // Key 0 differs from the burst only at index 96, where the burst holds 0x60. A comparison that
    // stopped after 96 bytes would report key 0 instead of key 1.
    table[0][offset::kData + 96] = 0xEE;
    std::copy(burst.begin(), burst.end(), table[1].begin() + offset::kData);
    EXPECT_EQ(MatchBurst(table, burst, false), 1);
}

TEST(MatchBurst, FollowUpOffsetsByOption) {
    KeyTable table;
    ResetAtStartUp(table);
    // Options 1 and 2 select data bytes 16 and 32; the other values tried, 3 and 0xFF, fall back
    // to 0.
    const std::pair<std::uint8_t, int> options[] = {{1, 16}, {2, 32}, {3, 0}, {0xFF, 0}};
    for (const auto& [option, dataIndex] : options) {
        table[7][offset::kOption] = option;
        SetData(table, 7, 0, {0x11, 0x12});
        SetData(table, 7, 16, {0x21, 0x22});
        SetData(table, 7, 32, {0x31, 0x32});
        // Each start holds different bytes, so a wrong offset finds no match instead of passing by
        // chance.
        const Bytes burst = dataIndex == 16   ? Bytes{0x21, 0x22}
                            : dataIndex == 32 ? Bytes{0x31, 0x32}
                                              : Bytes{0x11, 0x12};
        EXPECT_EQ(BurstOffset(table[7], true), dataIndex) << int(option);
        EXPECT_EQ(MatchBurst(table, burst, true), 7) << int(option);
        // Outside a follow-up the option has no effect and the comparison starts at data byte 0.
        EXPECT_EQ(BurstOffset(table[7], false), 0) << int(option);
        EXPECT_EQ(MatchBurst(table, Bytes{0x11, 0x12}, false), 7) << int(option);
    }
}

TEST(AnswerOfKey, RxGroupOneUpToTheFirstEmptyByte) {
    KeyRecord record{};
    std::fill(record.begin(), record.end(), 0xFF);
    EXPECT_EQ(AnswerOfKey(record), Bytes{});

    // Record index 56 is data byte 48. The 0x33 behind the 0xFF must not reach the answer.
    std::copy_n(Bytes{0x02, 0x4F, 0x4B, 0xFF, 0x33}.begin(), 5, record.begin() + 56);
    EXPECT_EQ(AnswerOfKey(record), (Bytes{0x02, 0x4F, 0x4B}));

    // Seventeen bytes without an 0xFF among them: the answer still ends after 16, so 0x20 at index
    // 72 is left out.
    for (int i = 0; i < 17; ++i) {
        record[static_cast<std::size_t>(56 + i)] = static_cast<std::uint8_t>(0x10 + i);
    }
    Bytes sixteen(16);
    for (int i = 0; i < 16; ++i) {
        sixteen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x10 + i);
    }
    EXPECT_EQ(AnswerOfKey(record), sixteen);
}

// Exactly 1000 ms is still inside the window and 1001 is over. The difference is taken in unsigned
// 32-bit arithmetic, so it survives the wrap: from 0xFFFFFF00 to 0x000002E8 is 0x100 + 0x2E8 =
// 0x3E8, or 1000.
TEST(FollowUpWindow, ClosesAfterOneSecondOnTheWrappingTickCount) {
    const struct {
        std::uint32_t answeredAt;
        std::uint32_t now;
        bool over;
    } cases[] = {
        {5000, 5000, false},
        {5000, 6000, false},
        {5000, 6001, true},
        {0xFFFFFF00, 0x000002E8, false},
        {0xFFFFFF00, 0x000002E9, true},
        {0xFFFFFFFF, 0x3E8, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FollowUpWindowOver(c.now, c.answeredAt), c.over) << c.answeredAt << " " << c.now;
    }
}

TEST(MonitorBytesText, HexadecimalAndCharacters) {
    const Bytes burst{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
    EXPECT_EQ(MonitorBytesText(burst, 0), "05 31 32 33 34 35 ");
    EXPECT_EQ(MonitorBytesText(burst, 1), "<05> 1 2 3 4 5 ");

    // In mode 1 the characters from '!' to '~' stand for themselves; the space, control bytes and
    // those from 0x7F up appear as bracketed hexadecimal.
    const Bytes edges{'!', '~', ' ', 0x00, 0x0D, 0x7F, 0x80, 0xA4, 0xFF};
    EXPECT_EQ(MonitorBytesText(edges, 0), "21 7E 20 00 0D 7F 80 A4 FF ");
    EXPECT_EQ(MonitorBytesText(edges, 1), "! ~ <20> <00> <0D> <7F> <80> <A4> <FF> ");
    EXPECT_EQ(MonitorBytesText(Bytes{}, 1), "");
}

TEST(EvaluateBurst, AnswerThenFollowUpUnderACommaLine) {
    KeyTable table = TableWithCommands();
    // With option 1 the follow-up is looked for from data byte 16, where 41 42 is stored, and not
    // in the command at byte 0.
    table[3][offset::kOption] = 1;
    SetData(table, 3, 16, {0x41, 0x42});

    const BurstOutcome answered =
        EvaluateBurstOn(MonitorShown{.key = "9", .received = "old ", .answered = "x"}, table,
                        Bytes{0x05, 0x31, 0x32, 0x33, 0x34, 0x35}, 0, false);
    EXPECT_EQ(
        answered.shown,
        (MonitorShown{.key = "3", .received = "05 31 32 33 34 35 ", .answered = "02 4F 4B "}));
    EXPECT_EQ(answered.answer, (Bytes{0x02, 0x4F, 0x4B}));

    // A follow-up appends to the received text and keeps the answered text, but yields no answer
    // to send.
    const BurstOutcome followUp =
        EvaluateBurstOn(answered.shown, table, Bytes{0x41, 0x42}, 0, true);
    EXPECT_EQ(followUp.shown, (MonitorShown{.key = "3",
                                            .received = "05 31 32 33 34 35 \n,\n41 42 ",
                                            .answered = "02 4F 4B "}));
    EXPECT_TRUE(followUp.answer.empty());

    // An unknown follow-up is appended too, yet it replaces the answered text.
    const BurstOutcome unknown = EvaluateBurstOn(followUp.shown, table, Bytes{0x99}, 0, true);
    EXPECT_EQ(unknown.shown.received, "05 31 32 33 34 35 \n,\n41 42 \n,\n99 ");
    EXPECT_EQ(unknown.shown.answered, UnknownBurstText());
    EXPECT_TRUE(unknown.answer.empty());
}

TEST(EvaluateBurst, UnknownAndUnansweredBursts) {
    const KeyTable table = TableWithCommands();
    const MonitorShown before{.key = "3", .received = "05 ", .answered = "02 4F 4B "};

    const BurstOutcome unknown = EvaluateBurstOn(before, table, Bytes{0x05, 0x32}, 1, false);
    EXPECT_EQ(unknown.shown.key, "");
    EXPECT_EQ(unknown.shown.received, "<05> 2 ");
    EXPECT_EQ(unknown.shown.answered, UnknownBurstText());
    EXPECT_EQ(UnknownBurstText().size(), 17u);
    EXPECT_TRUE(unknown.answer.empty());

    // FF matches the empty key 4, which has no answer, so the answered text is emptied and does
    // not become the unknown-burst text.
    const BurstOutcome empty = EvaluateBurstOn(before, table, Bytes{0xFF}, 0, false);
    EXPECT_EQ(empty.shown, (MonitorShown{.key = "4", .received = "FF ", .answered = ""}));
    EXPECT_TRUE(empty.answer.empty());
}

// The state carries the boxes' texts and the follow-up window from burst to burst: a burst
// within the second after an answer left is shown under the last one and not answered; one
// after it starts afresh. A growing burst and "清除" replace the texts, not the window.
TEST(MonitorState, FollowUpWindowFromTheAnswersDepartureAndTheTextsCarried) {
    const KeyTable table = TableWithCommands();
    const Bytes key3{0x05, 0x31, 0x32, 0x33, 0x34, 0x35};
    MonitorState state;

    const BurstOutcome first = state.Evaluate(table, key3, 0, 100);
    EXPECT_EQ(first.answer, (Bytes{0x02, 0x4F, 0x4B}));
    EXPECT_FALSE(state.AwaitingFollowUp());
    // The window counts from this departure at 150, not from the burst at 100: the follow-up at
    // 1150 is exactly 1000 ms later and still inside, where counting from 100 would give 1050.
    state.AnswerSent(150);

    const BurstOutcome followUp = state.Evaluate(table, Bytes{0x02, 0x61}, 0, 1150);
    EXPECT_TRUE(followUp.followUp);
    EXPECT_TRUE(followUp.answer.empty());
    EXPECT_EQ(state.Shown(), (MonitorShown{.key = "0",
                                           .received = "05 31 32 33 34 35 \n,\n02 61 ",
                                           .answered = "02 4F 4B "}));

    EXPECT_EQ(state.Progress(Bytes{0x05, 0x31}, 1),
              (MonitorShown{.key = "", .received = "<05> 1 ", .answered = ""}));
    state.Clear();
    EXPECT_EQ(state.Shown(), MonitorShown{});
    EXPECT_TRUE(state.AwaitingFollowUp());

    // At 1151 the window is over by 1 ms. The follow-up at 1150 did not restart it, and
    // AwaitingFollowUp stays false until the new answer is reported sent.
    const BurstOutcome afresh = state.Evaluate(table, key3, 0, 1151);
    EXPECT_FALSE(afresh.followUp);
    EXPECT_FALSE(state.AwaitingFollowUp());
    EXPECT_EQ(afresh.shown.received, "05 31 32 33 34 35 ");
    EXPECT_EQ(afresh.answer, (Bytes{0x02, 0x4F, 0x4B}));
}

}  // namespace
}  // namespace zr5
