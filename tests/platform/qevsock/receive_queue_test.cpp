/*
 * Tests CReceiveQueue, which holds appended bytes and hands out a block only once a positive
 * requested count is fully buffered. Each Take serves one Request, and Ready stays false
 * afterwards until a new Request is made. The first test feeds uneven pieces and checks that the
 * blocks come out whole and in order. The second checks that zero, negative and too-large
 * requests, and a Clear, leave nothing ready.
 */
#include "platform/qevsock/CReceiveQueue.h"

#include <gtest/gtest.h>
#include <numeric>

using platform::CReceiveQueue;

namespace {

TEST(ReceiveQueue, HandsOutExactlyTheRequestedCountsInOrder) {
    std::vector<uint8_t> bytes(1000);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    CReceiveQueue q;
    std::vector<uint8_t> out;
    std::size_t fed = 0;
    // The sizes add up to 1000, the length of the data, so the last Take empties the queue and
    // Size ends at 0.
    const std::size_t requests[] = {32, 1, 500, 17, 32, 418};
    std::size_t r = 0;
    q.Request(long(requests[r]));
    // Feed in uneven pieces; take whenever the request can be served.
    for (std::size_t piece = 3; fed < bytes.size(); piece = piece * 2 + 1) {
        // Pieces grow as 3, 7, 15, 31 and so on, and the last is clipped to what remains. The
        // cumulative amounts fed are 3, 10, 25, 56, 119, 246, 501 and 1000. The 500-byte request
        // needs 533 bytes, so it waits for the final piece.
        const std::size_t n = std::min(piece, bytes.size() - fed);
        q.Append(std::span(bytes).subspan(fed, n));
        fed += n;
        while (q.Ready()) {
            const auto got = q.Take();
            EXPECT_EQ(got.size(), requests[r]);
            out.insert(out.end(), got.begin(), got.end());
            EXPECT_FALSE(q.Ready()); // one request, one delivery
            if (++r < std::size(requests))
                q.Request(long(requests[r]));
        }
    }
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(q.Size(), 0u);
}

TEST(ReceiveQueue, ZeroOrNegativeHoldsBack) {
    CReceiveQueue q;
    q.Append(std::vector<uint8_t>(10, 1));
    for (long n : {0L, -5L}) {
        q.Request(n);
        EXPECT_FALSE(q.Ready());
        EXPECT_TRUE(q.Take().empty());
    }
    q.Request(11);
    EXPECT_FALSE(q.Ready());
    // The later Request replaces the unmet 11, so the ten held bytes are served.
    q.Request(10);
    EXPECT_EQ(q.Take().size(), 10u);
    q.Append(std::vector<uint8_t>(3, 2));
    // Clear drops the three bytes just appended, so a 1-byte request finds nothing.
    q.Clear();
    q.Request(1);
    EXPECT_FALSE(q.Ready());
}

} // namespace
