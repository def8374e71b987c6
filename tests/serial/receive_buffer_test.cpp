/*
 * Checks the buffer between the port's reading side and its consumer: order, capacity, partial
 * taking, draining a port queue, and waiting for bytes. DrainInto is run against FakeQueue, which
 * records each request and result, so both the chunk size and the end of the loop can be seen. The
 * threaded tests let one thread append, retire or stop while another copies or waits.
 */
#include "serial/receive_buffer.h"

#include "byte_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <thread>

namespace zr5 {
namespace {

TEST(ReceiveBuffer, AppendsInArrivalOrderAndResetsToIndexZero) {
    ReceiveBuffer buffer;
    EXPECT_EQ(buffer.Count(), 0);
    const std::uint8_t first[] = {1, 2, 3};
    const std::uint8_t second[] = {4, 5};
    buffer.Append(first, 3);
    buffer.Append(second, 2);
    EXPECT_EQ(buffer.Count(), 5);
    EXPECT_EQ(buffer.Bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(buffer.Bytes(2), (std::vector<std::uint8_t>{1, 2}));

    buffer.Reset();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_TRUE(buffer.Bytes().empty());
    buffer.Append(second, 2);
    EXPECT_EQ(buffer.Bytes(), (std::vector<std::uint8_t>{4, 5}));
}

TEST(ReceiveBuffer, DropsWhatArrivesOnceFull) {
    ReceiveBuffer buffer;
    const std::vector<std::uint8_t> stream = Sequence(5000);
    EXPECT_EQ(buffer.Append(stream.data(), 4000), 4000u);
    // Only 4096 - 4000 = 96 bytes still fit. The return value counts what was stored, and the
    // excess is dropped without disturbing earlier bytes.
    EXPECT_EQ(buffer.Append(stream.data() + 4000, 1000), 96u);
    EXPECT_EQ(buffer.Append(stream.data(), 1), 0u);
    EXPECT_EQ(buffer.Count(), 4096);
    EXPECT_EQ(buffer.Bytes(), std::vector<std::uint8_t>(stream.begin(), stream.begin() + 4096));

    buffer.Reset();
    EXPECT_EQ(buffer.Append(stream.data(), 10), 10u);
}

TEST(ReceiveBuffer, TakeLeavesWhatCameAfterAtTheFront) {
    ReceiveBuffer buffer;
    const std::vector<std::uint8_t> stream = Sequence(4096);
    buffer.Append(stream.data(), 10);
    EXPECT_EQ(buffer.Take(6), std::vector<std::uint8_t>(stream.begin(), stream.begin() + 6));
    EXPECT_EQ(buffer.Count(), 4);
    EXPECT_EQ(buffer.Bytes(), std::vector<std::uint8_t>(stream.begin() + 6, stream.begin() + 10));

    // The 4 bytes left over plus 4086 new ones make 4090, which fits only because Take freed the
    // space at the front.
    buffer.Append(stream.data() + 10, 4086);
    EXPECT_EQ(buffer.Count(), 4090);
    // Asking for more than is held returns everything there is, without waiting.
    EXPECT_EQ(buffer.Take(4096), std::vector<std::uint8_t>(stream.begin() + 6, stream.end()));
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_TRUE(buffer.Take(1).empty());
}

// A port queue that hands out the bytes it holds, at most `maximum` at a time.
struct FakeQueue {
    explicit FakeQueue(std::vector<std::uint8_t> bytes) : queued(std::move(bytes)) {}

    std::vector<std::uint8_t> queued;
    std::size_t next = 0;
    // `asked` keeps the size of each request and `reads` what each one yielded, so a short read
    // can be told from a small request.
    std::vector<std::size_t> asked;
    std::vector<std::size_t> reads;

    std::size_t Read(std::uint8_t* destination, std::size_t maximum) {
        asked.push_back(maximum);
        const std::size_t n = std::min(maximum, queued.size() - next);
        std::copy_n(queued.begin() + static_cast<std::ptrdiff_t>(next), n, destination);
        next += n;
        reads.push_back(n);
        return n;
    }
};

TEST(DrainInto, Drains250QueuedBytesIn80ByteChunks) {
    FakeQueue queue(Sequence(250));
    ReceiveBuffer buffer;
    DrainInto(buffer, [&queue](std::uint8_t* d, std::size_t m) { return queue.Read(d, m); });
    // 250 bytes come as 3 x 80 and then 10. The short read does not end the loop; the read that
    // returns 0 does.
    EXPECT_EQ(queue.reads, (std::vector<std::size_t>{80, 80, 80, 10, 0}));
    EXPECT_EQ(queue.asked, std::vector<std::size_t>(5, kReadChunkSize));
    EXPECT_EQ(buffer.Count(), 250);
    EXPECT_EQ(buffer.Bytes(), queue.queued);
}

TEST(DrainInto, KeepsEmptyingTheQueueWhenTheBufferIsFull) {
    FakeQueue queue(Sequence(5000));
    ReceiveBuffer buffer;
    DrainInto(buffer, [&queue](std::uint8_t* d, std::size_t m) { return queue.Read(d, m); });
    // All 5000 bytes leave the queue although only the first 4096 are kept.
    EXPECT_EQ(queue.next, 5000u);
    EXPECT_EQ(buffer.Count(), 4096);
    EXPECT_EQ(buffer.Bytes(),
              std::vector<std::uint8_t>(queue.queued.begin(), queue.queued.begin() + 4096));
}

// The producer appends 8-byte chunks, each of one value, while the consumer copies and resets:
// every copy must hold whole chunks only.
TEST(ReceiveBuffer, ConsumerNeverSeesAHalfWrittenChunk) {
    ReceiveBuffer buffer;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < 20000; ++i) {
            // 4096 is a multiple of 8, so a full buffer holds 512 whole chunks and refuses later
            // ones entirely.
            std::uint8_t chunk[8];
            std::fill(std::begin(chunk), std::end(chunk), static_cast<std::uint8_t>(i));
            buffer.Append(chunk, sizeof chunk);
        }
        done = true;
    });
    int copies = 0;
    // `done` is tested before the count: once it is true nothing more is appended, so an empty
    // buffer is then final.
    while (!done || buffer.Count() > 0) {
        const std::vector<std::uint8_t> bytes = buffer.Bytes();
        ASSERT_EQ(bytes.size() % 8, 0u);
        for (std::size_t at = 0; at < bytes.size(); at += 8) {
            ASSERT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                    [&](std::uint8_t b) { return b == bytes[at]; }))
                << "chunk at " << at;
        }
        ASSERT_LE(buffer.Count(), static_cast<int>(kReceiveBufferSize));
        // Chunks appended since the copy are lost here, so the test checks that chunks are whole,
        // not how many arrive.
        buffer.Reset();
        ++copies;
    }
    producer.join();
    EXPECT_GT(copies, 0);
}

// The waiter wakes at the append that reaches its count, not at the one before it.
TEST(ReceiveBuffer, WaitForCountWakesWhenTheCountIsReached) {
    ReceiveBuffer buffer;
    const std::uint8_t one[] = {0x4F};
    buffer.Append(one, 1);
    // One byte is not enough for a count of 2, so this wait runs out its 5 ms and reports false.
    EXPECT_FALSE(buffer.WaitForCount(2, std::chrono::milliseconds(5)));

    std::thread producer([&] { buffer.Append(one, 1); });
    EXPECT_TRUE(buffer.WaitForCount(2, std::chrono::seconds(20)));
    producer.join();
    EXPECT_EQ(buffer.Count(), 2);

    buffer.Reset();
    // The reset count starts again from 0; the two earlier bytes no longer satisfy a waiter.
    EXPECT_FALSE(buffer.WaitForCount(1, std::chrono::milliseconds(1)));
}

// A waiter for more bytes wakes at a byte past what it saw, at the end of its quiet time, when
// its buffer is retired (the port moved on to another) and when its end is requested; the
// last two hold however late the waiter comes.
TEST(ReceiveBuffer, WaitForMoreThanEndsOnAByteQuietRetireOrStop) {
    ReceiveBuffer buffer;
    const std::uint8_t one[] = {0x4F};
    buffer.Append(one, 1);
    // Without a time limit this returns at once, because the count of 1 is already above 0.
    EXPECT_EQ(buffer.WaitForMoreThan(0, std::nullopt, {}), 1);
    // Nothing new comes, so the quiet time ends the wait and the unchanged count is returned.
    EXPECT_EQ(buffer.WaitForMoreThan(1, std::chrono::milliseconds(1), {}), 1);

    std::thread producer([&] { buffer.Append(one, 1); });
    EXPECT_EQ(buffer.WaitForMoreThan(1, std::nullopt, {}), 2);
    producer.join();

    std::stop_source stop;
    // The request may come before or during the wait; the result is the same count of 2 either
    // way.
    std::thread stopper([&] { stop.request_stop(); });
    EXPECT_EQ(buffer.WaitForMoreThan(2, std::nullopt, stop.get_token()), 2);
    stopper.join();

    std::thread retirer([&] { buffer.Retire(); });
    EXPECT_EQ(buffer.WaitForMoreThan(2, std::nullopt, {}), 2);
    retirer.join();
    // Retiring lasts: a wait that begins afterwards also returns at once, although it has no time
    // limit.
    EXPECT_EQ(buffer.WaitForMoreThan(2, std::nullopt, {}), 2);
}

}  // namespace
}  // namespace zr5
