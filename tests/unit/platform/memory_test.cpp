/*
 * Checks that the pool counts memory in 16-byte paragraphs, hands out zero-filled blocks and keeps
 * its free count exact through refusals, bad frees, shrinking and a reset.
 */
#include <gtest/gtest.h>

#include "platform/memory.h"

namespace {

TEST(MemoryPool, ParagraphsRoundUp) {
    // Sizes divide by 16 and round up: 9244 / 16 = 577.75 gives 578, while 9248 is exactly 578 *
    // 16 and stays there.
    struct {
        uint32_t bytes, paragraphs;
    } cases[] = {{9244, 578}, {2562, 161}, {16, 1}, {17, 2}, {1, 1}, {0, 0}, {9248, 578}};
    for (auto c : cases) EXPECT_EQ(platform::ParagraphsFor(c.bytes), c.paragraphs) << c.bytes;
}

TEST(MemoryPool, RefusesWhenExhaustedAndTakesBlocksBack) {
    platform::MemoryPool pool(1000);
    uint8_t* a = pool.Allocate(578);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 578 * 16; ++i) ASSERT_EQ(a[i], 0) << "not zero-filled at " << i;
    EXPECT_EQ(pool.FreeParagraphs(), 422u);
    EXPECT_EQ(pool.Allocate(423), nullptr);  // one paragraph too many
    EXPECT_EQ(pool.FreeParagraphs(), 422u);  // a refusal takes nothing
    uint8_t* b = pool.Allocate(422);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool.FreeParagraphs(), 0u);
    EXPECT_EQ(pool.Allocate(1), nullptr);
    EXPECT_EQ(pool.Free(a), 0);
    EXPECT_NE(pool.Free(a), 0);  // twice: not a block of this pool any more
    uint8_t stranger = 0;
    EXPECT_NE(pool.Free(&stranger), 0);
    // 1000 less the 422 that b still holds; the two refused frees added nothing.
    EXPECT_EQ(pool.FreeParagraphs(), 578u);
    EXPECT_EQ(pool.Allocate(0), nullptr);
}

TEST(MemoryPool, ShrinkingBelowWhatIsUsedLeavesNothingFree) {
    platform::MemoryPool pool(100);
    ASSERT_NE(pool.Allocate(80), nullptr);
    pool.SetSizeParagraphs(50);
    // 80 in use against a size of 50 must read as 0, not wrap below zero.
    EXPECT_EQ(pool.FreeParagraphs(), 0u);
    EXPECT_EQ(pool.Allocate(1), nullptr);
    pool.Reset();
    EXPECT_EQ(pool.FreeParagraphs(), 50u);
}

}  // namespace
