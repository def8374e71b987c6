/*
 * Runs DownloadExchange against a scripted panel on virtual time, so waits of seconds cost nothing
 * and every delay is exact to the millisecond. One VirtualTimePanel object is passed as link,
 * clock and, in nearly all tests, observer, so that sends, pauses, resets, polls, flushes and
 * status changes land in one log in the order they happened. A test scripts the replies, calls Run
 * or Connect, then compares the returned status, the frames sent and the log with expected ones
 * built by the helpers. The replies must be set before the exchange runs, because each is looked
 * up at the moment its frame is sent.
 */
#include "download/download_exchange.h"
#include "editor/byte_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "expected_frames.h"
#include "virtual_time_link.h"

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the characters alone, with no terminating zero, so "OK" becomes two bytes.
Bytes Text(std::string_view text) {
    return {text.begin(), text.end()};
}

// What a panel says to the connect request: seven bytes of its own, then its identity.
Bytes IdentityAnswer(std::string_view identity) {
    Bytes answer{0x0A, 0xAA, 0xA0, 0x17, 0x0D, 0xFE, 0x00};
    // Room is made first and the identity is then copied in, counted back from the new end. "QTN
    // R-5170" has 10 characters, so the answer is 17 bytes long with the identity starting at
    // index 7.
    answer.resize(answer.size() + identity.size());
    std::copy(identity.begin(), identity.end(), answer.end() - identity.size());
    return answer;
}

struct Reply {
    Bytes bytes;
    int delayMs;  // after the frame was sent
};

// A panel on virtual time, playing the link, the clock and the observer. Each sent frame may
// schedule a reply. Sends and the observer's reports join the link's log.
class VirtualTimePanel final : public VirtualTimeLink, public DownloadObserver {
public:
    // The starting tick count can be chosen so that a run crosses the point where the 32-bit count
    // wraps.
    explicit VirtualTimePanel(std::uint32_t startTicks = 1000) : VirtualTimeLink(startTicks) {}

    // By default the identity arrives 10 ms after the request, well inside the connect wait. An
    // empty optional means the panel never answers the request.
    std::optional<Reply> connectReply = Reply{IdentityAnswer("QTN R-5170"), 10};
    // Replies to the n-th block sent (resends count), by n; any other block gets "OK" after
    // 50 ms. An empty optional keeps the panel silent.
    std::map<int, std::optional<Reply>> blockReplies;

    // Runs after every pause, so that a test can act in the middle of a wait.
    std::function<void()> afterPause;

    // Holds the connect request at index 0, so without resends block i is at index i + 1.
    std::vector<Frame> sent;
    std::vector<DownloadStatus> statuses;
    std::vector<std::pair<int, int>> progress;

    // The frame starts zeroed and the copy is bounded, so a short send is padded with zeros and a
    // long one is cut to the frame size. Byte 5 tells a block from the connect request, and byte 6
    // is the block number written to the log.
    bool SendBytes(std::span<const std::uint8_t> bytes) override {
        VirtualTimeLink::SendBytes(bytes);
        Frame frame{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), frame.size()), frame.begin());
        const bool isBlock = frame[5] == kKeyBlockCommand;
        log.push_back(isBlock ? "send block " + std::to_string(frame[6]) : "send connect");
        // BlockReply() advances the send count, so it must be called for blocks only; a connect
        // request that used up a number would shift every key in blockReplies.
        const std::optional<Reply> reply = isBlock ? BlockReply() : connectReply;
        if (reply) {
            FarSends(reply->bytes, reply->delayMs);
        }
        sent.push_back(frame);
        return true;
    }

    void Sleep(int milliseconds) override {
        VirtualTimeLink::Sleep(milliseconds);
        // The hook comes after the base class's pause, so it sees what arrived during that pause.
        if (afterPause) {
            afterPause();
        }
    }

    void StatusChanged(DownloadStatus status) override {
        statuses.push_back(status);
        log.push_back("status " + std::to_string(static_cast<int>(status)));
    }
    // Progress goes to its own list and not to the log, which is why the expected logs have no
    // entry for it.
    void BlocksAcknowledged(int acknowledged, int total) override {
        progress.push_back({acknowledged, total});
    }

private:
    // The key is the number of the send, not of the block. If send 5 is answered "NG", the resend
    // of block 5 is send 6 and gets the default "OK" unless 6 is scripted too.
    std::optional<Reply> BlockReply() {
        const auto scripted = blockReplies.find(blockSends_++);
        return scripted != blockReplies.end() ? scripted->second : Reply{Text("OK"), 50};
    }

    int blockSends_ = 0;
};

// Must give the same text as VirtualTimePanel::StatusChanged, since the expected logs are compared
// with it as strings.
std::string StatusEntry(DownloadStatus status) {
    return "status " + std::to_string(static_cast<int>(status));
}

// A configuration with keys 0, 5 and 63 in use, every byte of them distinct.
DownloadJob SampleJob() {
    DownloadJob job;
    ResetAtStartUp(job.table);
    for (int key : {0, 5, 63}) {
        for (int b = 0; b < kRecordSize; ++b) {
            job.table[key][b] = static_cast<std::uint8_t>(key + b);
        }
        // These two bytes replace the pattern. Key 0 would otherwise have 0 in byte 0, and byte 2
        // holds the key's own number instead of key + 2.
        job.table[key][0] = 1;
        job.table[key][2] = static_cast<std::uint8_t>(key);
    }
    job.relay1 = DecimalTextToByte("7");
    job.relay2 = DecimalTextToByte("8");
    job.relay3 = DecimalTextToByte("9");
    return job;
}

// The relay values 7, 8 and 9 are fixed here and have to match those in SampleJob(). Each record
// appears once, so a test with a resend must add the repeated frame itself.
std::vector<Frame> ExpectedBlocks(const DownloadJob& job, int count) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(expected::KeyBlock(job.table[i], i, 7, 8, 9));
    }
    return frames;
}

// Skips the connect request and keeps resends. At least one frame must have been sent, or the
// range would begin past its end.
std::vector<Frame> BlocksSent(const VirtualTimePanel& panel) {
    return {panel.sent.begin() + 1, panel.sent.end()};
}

// Other tests cut this list by position: the first four entries run up to the 30 ms pause, and the
// last two are the flush and the final status. A new entry means adjusting those cuts.
const std::vector<std::string> kConnected = {
    StatusEntry(DownloadStatus::Connecting),
    "reset",
    "send connect",
    "sleep 30",
    "sleep 2000",
    "flush",
    StatusEntry(DownloadStatus::Downloading),
};

// The same where a stop can be requested: the answer time waited out in slices, each a look
// at the stop.
std::vector<std::string> ConnectedWithStopPossible() {
    std::vector<std::string> log(kConnected.begin(), kConnected.begin() + 4);
    // 40 slices of 50 ms make up the same 2,000 ms that is otherwise a single pause.
    log.insert(log.end(), 40, "sleep 50");
    log.insert(log.end(), kConnected.end() - 2, kConnected.end());
    return log;
}

// The default "OK" comes 50 ms after the send, so it lands 20 ms after the reset that ends the 30
// ms pause, and the wait for it shows as a single "poll".
std::vector<std::string> AcknowledgedBlock(int index) {
    return {"send block " + std::to_string(index), "sleep 30", "reset", "poll", "flush"};
}

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class DownloadExchangeRun : public testing::TestWithParam<std::uint32_t> {};

// Also run just before the tick count wraps, where a naive deadline would end every wait early.
INSTANTIATE_TEST_SUITE_P(StartTicks, DownloadExchangeRun,
                         testing::Values(1000u, 0xFFFFFFFFu - 2500u));

// The second start value wraps 2,501 ms into the run. The connect step takes 2,030 ms of that, so
// the wrap falls among the block waits. Comparing the whole log also catches an extra or misplaced
// pause, reset or flush.
TEST_P(DownloadExchangeRun, FullDownloadSendsEveryBlockInOrder) {
    VirtualTimePanel panel(GetParam());
    DownloadExchange exchange(panel, panel, panel);
    const DownloadJob job = SampleJob();

    EXPECT_EQ(exchange.Run(job), DownloadStatus::Succeeded);

    ASSERT_EQ(panel.sent.size(), 64u);
    EXPECT_EQ(panel.sent[0], expected::ConnectRequest());
    EXPECT_EQ(BlocksSent(panel), ExpectedBlocks(job, 63));
    std::vector<std::vector<std::string>> parts{kConnected};
    for (int i = 0; i < 63; ++i) {
        parts.push_back(AcknowledgedBlock(i));
    }
    parts.push_back({StatusEntry(DownloadStatus::Succeeded)});
    EXPECT_EQ(panel.log, Concat(parts));
    // One report of 0 before the first block and one after each of the 63 blocks make 64.
    ASSERT_EQ(panel.progress.size(), 64u);
    EXPECT_EQ(panel.progress.front(), std::make_pair(0, 63));
    EXPECT_EQ(panel.progress.back(), std::make_pair(63, 63));
}

TEST(DownloadExchange, AdvancedConfigurationSendsRecord63Last) {
    VirtualTimePanel panel;
    DownloadExchange exchange(panel, panel, panel);
    DownloadJob job = SampleJob();
    job.advancedFlag = 1;

    EXPECT_EQ(exchange.Run(job), DownloadStatus::Succeeded);

    EXPECT_EQ(BlocksSent(panel), ExpectedBlocks(job, 64));
    // Checks one byte without the help of expected::KeyBlock: byte 3 of record 63 is 63 + 3 = 66
    // and must appear at byte 7 of the last frame.
    EXPECT_EQ(panel.sent.back()[7], job.table[63][3]);
    EXPECT_EQ(panel.progress.back(), std::make_pair(64, 64));
}

TEST(DownloadExchange, NoKeyInUseSendsEmptyKeyBlocks) {
    VirtualTimePanel panel;
    DownloadExchange exchange(panel, panel, panel);
    DownloadJob job;
    // The conversion keeps the low eight bits, so "300" becomes 300 - 256 = 44, while text that is
    // no number, such as "abc", becomes 255. Both show up in the expected frames below.
    job.relay1 = DecimalTextToByte("300");
    job.relay2 = DecimalTextToByte("abc");
    job.relay3 = DecimalTextToByte("");

    EXPECT_EQ(exchange.Run(job), DownloadStatus::Succeeded);

    ASSERT_EQ(panel.sent.size(), 64u);
    for (int i = 0; i < 63; ++i) {
        EXPECT_EQ(panel.sent[i + 1], expected::KeyBlock(job.table[i], i, 44, 255, 255)) << i;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ConnectCase {
    const char* name;
    std::optional<Reply> reply;
    DownloadStatus result;
};

class ConnectAnswer : public testing::TestWithParam<ConnectCase> {};

// The answer is judged 30 + 2,000 = 2,030 ms after the request: one landing at 2,030 counts, one
// at 2,031 is too late. A single byte is treated as no answer, whereas seven bytes without an
// identity are a wrong one. Text after the right identity does no harm.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectAnswer,
    testing::Values(
        ConnectCase{"Silent", std::nullopt, DownloadStatus::NoAnswer},
        ConnectCase{"OneByte", Reply{{0x0A}, 10}, DownloadStatus::NoAnswer},
        ConnectCase{"AfterTheWait", Reply{IdentityAnswer("QTN R-5170"), 2031},
                    DownloadStatus::NoAnswer},
        ConnectCase{"SevenBytes", Reply{Bytes(7, 0x20), 10}, DownloadStatus::WrongIdentity},
        ConnectCase{"IdentityCutShort", Reply{IdentityAnswer("QTN R-517"), 10},
                    DownloadStatus::WrongIdentity},
        ConnectCase{"OtherProduct", Reply{IdentityAnswer("QTN R-6170"), 10},
                    DownloadStatus::WrongIdentity},
        ConnectCase{"RightIdentityAndMore", Reply{IdentityAnswer("QTN R-5170 v2"), 2030},
                    DownloadStatus::Downloading}),
    [](const testing::TestParamInfo<ConnectCase>& info) { return info.param.name; });

TEST_P(ConnectAnswer, DecidesTheConnectStep) {
    VirtualTimePanel panel;
    panel.connectReply = GetParam().reply;
    DownloadExchange exchange(panel, panel, panel);

    EXPECT_EQ(exchange.Connect(kIdentityString), GetParam().result);

    EXPECT_EQ(panel.sent.size(), 1u);
    // Drops the final flush and status, whose order depends on the result, and adds them back
    // below. The default branch serves both NoAnswer and Downloading.
    std::vector<std::string> expected(kConnected.begin(), kConnected.end() - 2);
    // The no-answer text follows the flush; the identity complaint comes before it.
    switch (GetParam().result) {
        case DownloadStatus::WrongIdentity:
            expected.insert(expected.end(), {StatusEntry(GetParam().result), "flush"});
            break;
        default:
            expected.insert(expected.end(), {"flush", StatusEntry(GetParam().result)});
    }
    EXPECT_EQ(panel.log, expected);
}

TEST(DownloadExchange, FailedConnectSendsNoBlock) {
    VirtualTimePanel panel;
    panel.connectReply = Reply{Bytes(7, 0x20), 10};
    DownloadExchange exchange(panel, panel, panel);

    EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::WrongIdentity);

    EXPECT_EQ(panel.sent.size(), 1u);
    // Not even the opening report of 0 blocks is made when the connect step fails.
    EXPECT_TRUE(panel.progress.empty());
}

// The count is reset 30 ms after a block goes out, and the wait runs 1,000 ms from then,
// whether the link is polled or blocks until the answer lands.
TEST(DownloadExchange, BlockAnswerCountsOnlyBetweenTheResetAndTheTimeOut) {
    // Delays count from the send, and the reset comes at 30. An answer at 29 is wiped by that
    // reset, so the block seems unanswered; one at 1,030 lands 1,000 ms after the reset and is
    // still in time; one at 1,032 is too late.
    const std::pair<int, DownloadStatus> cases[] = {
        {29, DownloadStatus::NoAnswer},
        {31, DownloadStatus::Succeeded},
        {1030, DownloadStatus::Succeeded},
        {1032, DownloadStatus::NoAnswer},
    };
    for (const bool blocks : {false, true}) {
        for (const auto& [delayMs, result] : cases) {
            VirtualTimePanel panel;
            panel.blocks = blocks;
            panel.blockReplies[0] = Reply{Text("OK"), delayMs};
            DownloadExchange exchange(panel, panel, panel);
            EXPECT_EQ(exchange.Run(SampleJob()), result) << delayMs << (blocks ? " blocking" : "");
        }
    }
}

// A blocking link is asked to wait for what is left of the time-out, and is polled no more.
TEST(DownloadExchange, BlockingLinkWaitsForTheAnswerUntilTheTimeOut) {
    VirtualTimePanel panel;
    panel.blocks = true;
    // Send 1 is answered exactly 1,000 ms after its reset and is still accepted, which fits the
    // link being asked to wait 1,001 ms. Send 2 gets no answer and ends the run.
    panel.blockReplies[1] = Reply{Text("OK"), 1030};
    panel.blockReplies[2] = std::nullopt;
    DownloadExchange exchange(panel, panel, panel);

    EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::NoAnswer);

    const auto block0 = std::find(panel.log.begin(), panel.log.end(), "send block 0");
    // Blocks 0 and 1 leave five entries each and block 2 leaves six, counting the final status: 5
    // + 5 + 6 = 16.
    ASSERT_EQ(panel.log.end() - block0, 16);
    const std::vector<std::string> blocks(block0, panel.log.end());
    EXPECT_EQ(blocks, (std::vector<std::string>{
                          "send block 0", "sleep 30", "reset", "wait 1001", "flush", "send block 1",
                          "sleep 30", "reset", "wait 1001", "flush", "send block 2", "sleep 30",
                          "reset", "wait 1001", "flush", StatusEntry(DownloadStatus::NoAnswer)}));
}

TEST(DownloadExchange, RejectedBlockIsSentOnceMore) {
    VirtualTimePanel panel;
    panel.blockReplies[5] = Reply{Text("NG"), 50};
    DownloadExchange exchange(panel, panel, panel);
    const DownloadJob job = SampleJob();

    EXPECT_EQ(exchange.Run(job), DownloadStatus::Succeeded);

    std::vector<Frame> expected = ExpectedBlocks(job, 63);
    // The resend must be identical to the first try, so frame 5 is doubled. vector::insert allows
    // its argument to be an element of the same vector.
    expected.insert(expected.begin() + 5, expected[5]);
    EXPECT_EQ(BlocksSent(panel), expected);
    const auto resend = std::find(panel.log.begin(), panel.log.end(), "send block 5");
    // Four entries for the rejected try, which has no flush of its own, and five for the accepted
    // one. The check keeps the range below from running past the end of the log.
    ASSERT_GE(panel.log.end() - resend, 9);
    const std::vector<std::string> around(resend, resend + 9);
    EXPECT_EQ(around,
              Concat({{"send block 5", "sleep 30", "reset", "poll"}, AcknowledgedBlock(5)}));
}

TEST(DownloadExchange, BlockRejectedTwiceFailsAndSendsNothingMore) {
    VirtualTimePanel panel;
    // Sends 3 and 4 are both block 3, first try and resend. "OX" shows that a right first letter
    // is not enough.
    panel.blockReplies[3] = Reply{Text("NG"), 50};
    panel.blockReplies[4] = Reply{Text("OX"), 50};
    DownloadExchange exchange(panel, panel, panel);

    EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::Failed);

    // One connect request and five blocks: 0, 1, 2, 3 and 3 again. Progress therefore stays at 3
    // of 63.
    EXPECT_EQ(panel.sent.size(), 1u + 5u);
    EXPECT_EQ(panel.sent.back()[6], 3);
    const std::vector<std::string> tail(panel.log.end() - 2, panel.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"flush", StatusEntry(DownloadStatus::Failed)}));
    EXPECT_EQ(panel.progress.back(), std::make_pair(3, 63));
}

TEST(DownloadExchange, SilenceAfterABlockEndsWithNoAnswer) {
    // Silent after block 9; silent on the resend of a rejected block 2.
    const std::pair<std::map<int, std::optional<Reply>>, std::size_t> cases[] = {
        {{{10, std::nullopt}}, 11u},
        {{{2, Reply{Text("NG"), 50}}, {3, std::nullopt}}, 4u},
    };
    for (const auto& [replies, blocksSent] : cases) {
        SCOPED_TRACE(blocksSent);
        VirtualTimePanel panel;
        panel.blockReplies = replies;
        DownloadExchange exchange(panel, panel, panel);

        EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::NoAnswer);

        EXPECT_EQ(panel.sent.size(), 1u + blocksSent);
        const std::vector<std::string> tail(panel.log.end() - 3, panel.log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"poll", "flush",
                                                  StatusEntry(DownloadStatus::NoAnswer)}));
    }
}

// The program ends while the blocks go out: the block under way is seen through to its
// flush, and nothing more is sent or reported.
TEST(DownloadExchange, StopEndsTheBlocksBeforeTheNextOne) {
    // Passes each report on to the panel, so the log stays complete, and requests the stop from
    // inside the report that block 2, the third, is acknowledged.
    class StopAfterThreeBlocks final : public DownloadObserver {
    public:
        StopAfterThreeBlocks(DownloadObserver& log, std::stop_source& stop)
            : log_(log), stop_(stop) {}
        void StatusChanged(DownloadStatus status) override { log_.StatusChanged(status); }
        void BlocksAcknowledged(int acknowledged, int total) override {
            log_.BlocksAcknowledged(acknowledged, total);
            if (acknowledged == 3) {
                stop_.request_stop();
            }
        }

    private:
        DownloadObserver& log_;
        std::stop_source& stop_;
    };
    VirtualTimePanel panel;
    std::stop_source stop;
    StopAfterThreeBlocks observer(panel, stop);
    DownloadExchange exchange(panel, panel, observer, stop.get_token());

    // A stopped run has no final status of its own: Run returns the stage it had reached, and the
    // log ends with the flush of block 2.
    EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::Downloading);

    EXPECT_EQ(panel.log, Concat({ConnectedWithStopPossible(), AcknowledgedBlock(0),
                                 AcknowledgedBlock(1), AcknowledgedBlock(2)}));
    EXPECT_EQ(exchange.BlocksSent(), 3);
}

// Ctrl-C while the panel is asked who it is: the wait for its answer ends at the next look,
// not two seconds on, and no block goes out.
TEST(DownloadExchange, StopEndsTheConnectWaitAtTheNextLook) {
    VirtualTimePanel panel;
    std::stop_source stop;
    // The answer lands 500 ms after the request, in the tenth slice; then the stop comes.
    panel.connectReply = Reply{IdentityAnswer("QTN R-5170"), 500};
    // Acts on the first pause after which bytes are waiting. Nine slices end at 30 + 450 = 480 ms,
    // before the answer at 500; the tenth ends at 530.
    panel.afterPause = [&panel, &stop] {
        if (panel.ReceivedCount() > 0) {
            stop.request_stop();
        }
    };
    DownloadExchange exchange(panel, panel, panel, stop.get_token());

    // The right identity has already arrived, yet the stop wins: the result stays Connecting and
    // no block follows.
    EXPECT_EQ(exchange.Run(SampleJob()), DownloadStatus::Connecting);

    std::vector<std::string> expected(kConnected.begin(), kConnected.begin() + 4);
    // Ten slices instead of 40, then the flush, which is done even when the wait is cut short. No
    // status entry follows it.
    expected.insert(expected.end(), 10, "sleep 50");
    expected.push_back("flush");
    EXPECT_EQ(panel.log, expected);
    EXPECT_EQ(panel.sent.size(), 1u);
    EXPECT_EQ(exchange.BlocksSent(), 0);
}

TEST(DownloadStatusText, EveryStatusHasItsText) {
    const std::pair<DownloadStatus, std::string_view> cases[] = {
        {DownloadStatus::Connecting, "硬體設備連線中..."},
        {DownloadStatus::Downloading, "載入中..."},
        {DownloadStatus::NoAnswer,
         "介面設備無回應，請依下列步驟檢查...\n"
         "1. 確認設備電源啟動進入載入狀態動作是否正確\n"
         "2. 確認設備與電腦之連結線是否正確\n"
         "3. 確認連接埠設定是否正確\n"
         "4. 動作確定無誤請重新執行載入動作\n"
         "5. 以上動作皆無效請聯絡廠商處理"},
        {DownloadStatus::WrongIdentity, "版本錯誤!!"},
        {DownloadStatus::Failed, "載入失敗!!"},
        {DownloadStatus::Succeeded, "載入成功"},
    };
    // The texts are compared in full, line breaks included; the no-answer text is six lines with
    // no break after the last. The status number is printed on failure to show which entry
    // differs.
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(StatusText(status), text) << static_cast<int>(status);
    }
}

}  // namespace
}  // namespace zr5
