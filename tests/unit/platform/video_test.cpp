/*
 * Scrolls a two-row window up one line and checks the moved row and the blank, recoloured bottom
 * row.
 */
#include <gtest/gtest.h>

#include "platform/video.h"

namespace {

TEST(Video, ScrollUpMovesRowsAndFillsWithAttribute) {
    platform::Video v;
    v.Write(0, 0, {'A', 0x07});
    v.Write(0, 1, {'B', 0x07});
    v.ScrollUp(1, 0, 0, 79, 1, 0x1F);
    EXPECT_EQ(v.Read(0, 0).ch, 'B');
    EXPECT_EQ(v.Read(0, 1).ch, ' ');
    EXPECT_EQ(v.Read(0, 1).attr, 0x1F);
}

}  // namespace
