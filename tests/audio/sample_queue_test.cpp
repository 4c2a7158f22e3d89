#include "audio/sample_queue.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace hayakuchi {
namespace {

std::vector<std::uint8_t> counting(std::size_t size, std::uint8_t from) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

// Takes in sizes that never line up with the pieces, pushing more between takes as a device's
// owner does while the server takes: every byte comes out once, in order.
TEST(SampleQueue, HandsOutEveryByteOnceInOrderAcrossPiecesAndPushesBetweenTakes) {
    SampleQueue queue;
    queue.push(counting(5, 0));
    queue.push(counting(3, 5));
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(7, 0xff);
    const auto take = [&](std::size_t size) {
        const auto taken = queue.take({buffer.data(), size});
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(taken));
        return taken;
    };
    EXPECT_EQ(take(2), 2u);
    EXPECT_EQ(take(4), 4u); // the rest of the first piece and the start of the second
    EXPECT_EQ(queue.size(), 2u);
    queue.push(counting(4, 8)); // lets go of the first piece, keeps the second's rest
    queue.push({});
    EXPECT_EQ(queue.size(), 6u);
    EXPECT_EQ(take(7), 6u); // no more than is queued
    EXPECT_EQ(take(7), 0u);
    EXPECT_EQ(out, counting(12, 0));

    queue.push(counting(3, 0));
    take(1);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(take(7), 0u);
    queue.push(counting(2, 40));
    out.clear();
    take(7);
    EXPECT_EQ(out, counting(2, 40)) << "the queue starts afresh after clear()";
}

} // namespace
} // namespace hayakuchi
