#include "download/download_exchange.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace zr5 {
namespace {

constexpr int kSendPauseMs = 30;
constexpr std::uint32_t kConnectAnswerMs = 2000;
constexpr std::uint32_t kBlockAnswerTimeoutMs = 1000;
// The wait for a block's answer asks the link to block until the answer is there, so that it
// is noticed as it lands. A link that cannot block is polled, with 1 ms pauses that keep the
// worker thread from spinning a core for up to a second per block. Either way the time-out is
// measured on the clock's tick count, not by adding up waits, so the wait ends at the first
// look more than 1,000 ms after the noted time however long each wait really took; and
// because the pause goes through the clock, a fake clock moves on while the loop polls.
constexpr int kPollPauseMs = 1;
// The connect answer is collected for a fixed time, whatever comes. While a stop can be
// requested, the time is waited out in slices short enough for a stop to end it at once.
constexpr std::uint32_t kStopLookMs = 50;

constexpr std::size_t kMinAnswerSize = 2;
constexpr std::size_t kIdentityOffset = 7;
constexpr std::size_t kIdentityLength = 10;

bool HoldsIdentity(const std::vector<std::uint8_t>& answer, std::string_view expected) {
    // A position the answer did not reach counts as different.
    return expected.size() == kIdentityLength &&
           answer.size() >= kIdentityOffset + kIdentityLength &&
           std::equal(expected.begin(), expected.end(), answer.begin() + kIdentityOffset,
                      [](char e, std::uint8_t a) { return static_cast<std::uint8_t>(e) == a; });
}

bool IsAcknowledgement(const std::vector<std::uint8_t>& answer) {
    return answer.size() >= kMinAnswerSize && answer[0] == 'O' && answer[1] == 'K';
}

}  // namespace

DownloadExchange::DownloadExchange(Link& link, Clock& clock, DownloadObserver& observer,
                                   std::stop_token stop)
    : link_(link), clock_(clock), observer_(observer), stop_(std::move(stop)) {}

DownloadStatus DownloadExchange::Run(const DownloadJob& job) {
    const DownloadStatus connected = Connect(job.identityString);
    if (connected != DownloadStatus::Downloading) {
        return connected;
    }
    return SendKeyBlocks(job);
}

DownloadStatus DownloadExchange::Connect(std::string_view identityString) {
    const std::string_view expected = identityString.substr(0, kIdentityLength);
    Report(DownloadStatus::Connecting);
    const Frame request = BuildConnectRequest();
    link_.ResetReceivedCount();
    link_.SendBytes(request);
    clock_.Sleep(kSendPauseMs);
    if (!AwaitConnectAnswer()) {
        link_.FlushPort();
        return DownloadStatus::Connecting;
    }
    const std::vector<std::uint8_t> answer = link_.ReceivedBytes();
    if (answer.size() < kMinAnswerSize) {
        link_.FlushPort();
        return Report(DownloadStatus::NoAnswer);
    }
    if (HoldsIdentity(answer, expected)) {
        link_.FlushPort();
        return Report(DownloadStatus::Downloading);
    }
    Report(DownloadStatus::WrongIdentity);
    link_.FlushPort();
    return DownloadStatus::WrongIdentity;
}

DownloadStatus DownloadExchange::SendKeyBlocks(const DownloadJob& job) {
    const int total = KeyBlockCount(job.advancedFlag);
    observer_.BlocksAcknowledged(0, total);
    for (int i = 0; i < total; ++i) {
        if (stop_.stop_requested()) {
            return DownloadStatus::Downloading;
        }
        const Frame block = BuildKeyBlock(job.table[i], i, job.relay1, job.relay2, job.relay3);
        ++blocksSent_;
        BlockAnswer answer = SendBlock(block);
        if (answer == BlockAnswer::Rejected) {
            answer = SendBlock(block);
        }
        link_.FlushPort();
        if (answer == BlockAnswer::None) {
            return Report(DownloadStatus::NoAnswer);
        }
        if (answer == BlockAnswer::Rejected) {
            return Report(DownloadStatus::Failed);
        }
        observer_.BlocksAcknowledged(i + 1, total);
    }
    return Report(DownloadStatus::Succeeded);
}

DownloadExchange::BlockAnswer DownloadExchange::SendBlock(const Frame& block) {
    link_.SendBytes(block);
    clock_.Sleep(kSendPauseMs);
    // The count is reset only now, so an answer that came during the pause is not counted.
    const std::uint32_t notedTicks = clock_.GetTickCount();
    link_.ResetReceivedCount();
    if (!AwaitAnswer(notedTicks)) {
        return BlockAnswer::None;
    }
    return IsAcknowledgement(link_.ReceivedBytes()) ? BlockAnswer::Acknowledged
                                                    : BlockAnswer::Rejected;
}

// False when the stop was requested first.
bool DownloadExchange::AwaitConnectAnswer() {
    if (!stop_.stop_possible()) {
        clock_.Sleep(static_cast<int>(kConnectAnswerMs));
        return true;
    }
    const std::uint32_t start = clock_.GetTickCount();
    for (std::uint32_t elapsed = 0; elapsed < kConnectAnswerMs;
         elapsed = clock_.GetTickCount() - start) {
        if (stop_.stop_requested()) {
            return false;
        }
        clock_.Sleep(static_cast<int>(std::min(kStopLookMs, kConnectAnswerMs - elapsed)));
    }
    return true;
}

bool DownloadExchange::AwaitAnswer(std::uint32_t notedTicks) {
    constexpr int kAnswerSize = static_cast<int>(kMinAnswerSize);
    while (link_.ReceivedCount() < kAnswerSize) {
        // Unsigned difference: right across the wrap of the tick count.
        const std::uint32_t elapsed = clock_.GetTickCount() - notedTicks;
        if (elapsed > kBlockAnswerTimeoutMs) {
            return false;
        }
        if (link_.CanWaitForCount()) {
            const std::chrono::milliseconds untilTimeOut(kBlockAnswerTimeoutMs + 1 - elapsed);
            link_.WaitForCount(kAnswerSize, untilTimeOut);
        } else {
            clock_.Sleep(kPollPauseMs);
        }
    }
    return true;
}

DownloadStatus DownloadExchange::Report(DownloadStatus status) {
    observer_.StatusChanged(status);
    return status;
}

}  // namespace zr5
