// The transfer progress bar: its scale, where the shading stops for a given
// share, and the ten-step animation of a one-block transfer.
#include <gtest/gtest.h>

#include "codeplug_screens/transfer_progress.h"
#include "getsave_fixture.h"

namespace {

using getsave_test::Fixture;

class TransferProgress : public Fixture {};

TEST_F(TransferProgress, EmptyBarHasScaleAndTicks) {
    codeplug::transferProgress.filled = 33;
    codeplug::InitTransferProgress();
    EXPECT_EQ(codeplug::transferProgress.filled, 0);
    // Scale on row 13, exact columns of the work area.
    EXPECT_EQ(WorkText(9, 13, 2), "0%");
    EXPECT_EQ(WorkText(23, 13, 3), "25%");
    EXPECT_EQ(WorkText(38, 13, 3), "50%");
    EXPECT_EQ(WorkText(53, 13, 3), "75%");
    EXPECT_EQ(WorkText(68, 13, 4), "100%");
    // Row 14: a 60-cell rule from column 9 with ticks over it at 9, 24, 39,
    // 54 and one more past its end at 69.
    for (int col = 9; col <= 69; ++col) {
        const bool tick = col == 9 || col == 24 || col == 39 || col == 54 || col == 69;
        EXPECT_EQ(WorkChar(col, 14), tick ? 0xB3 : 0xC4) << "column " << col;
    }
    EXPECT_EQ(WorkChar(8, 14), ' ');
    EXPECT_EQ(WorkChar(70, 14), ' ');
}

// Shading for the transfer of `done` blocks of `total`, each case drawn on a
// fresh bar after the blocks before it.
struct ShadeCase {
    int done;
    int total;
    int filled;     // remembered count afterwards
    int lastShade;  // last shaded column
};

TEST_F(TransferProgress, ShadesUpToTheShareOfTheBar) {
    const ShadeCase cases[] = {
        {1, 320, 0, 9},      // nothing filled yet, but the first cell is shaded
        {5, 320, 0, 9},
        {6, 320, 1, 10},
        {160, 320, 30, 39},  // half way: onto the middle tick
        {319, 320, 59, 68},
        {320, 320, 60, 69},  // 61 cells, the last over the end tick
        {3, 10, 18, 27},
    };
    for (const ShadeCase& c : cases) {
        codeplug::InitTransferProgress();
        for (int d = 1; d <= c.done; ++d) codeplug::ShowTransferProgress(d, c.total);
        EXPECT_EQ(codeplug::transferProgress.filled, c.filled) << c.done << "/" << c.total;
        for (int col = 9; col <= 70; ++col) {
            const bool shaded = WorkChar(col, 14) == 0xB1;
            EXPECT_EQ(shaded, col <= c.lastShade) << c.done << "/" << c.total << " column " << col;
        }
    }
}

TEST_F(TransferProgress, NeverWritesOutsideTheBar) {
    codeplug::InitTransferProgress();
    codeplug::ShowTransferProgress(-5, 320);
    codeplug::ShowTransferProgress(900, 320);
    EXPECT_EQ(codeplug::transferProgress.filled, 60);
    EXPECT_EQ(WorkChar(69, 14), 0xB1);
    EXPECT_EQ(WorkChar(70, 14), ' ');
    EXPECT_EQ(WorkChar(8, 14), ' ');
}

TEST_F(TransferProgress, OneBlockTransferAnimatesTheWholeBar) {
    for (int total : {1, 0}) {
        codeplug::InitTransferProgress();
        const uint64_t before = platform::Pc().clock->NowMicros();
        codeplug::ShowTransferProgress(1, total);
        const uint64_t spent = platform::Pc().clock->NowMicros() - before;
        EXPECT_EQ(codeplug::transferProgress.filled, 60) << "total " << total;
        EXPECT_EQ(WorkChar(69, 14), 0xB1);
        // Ten steps with a pause of 20 ms after each (the DOS clock counts
        // hundredths, so a pause is 10 to 20 ms of it).
        EXPECT_GE(spent, 10 * 10000u) << "total " << total;
        EXPECT_LT(spent, 10 * 40000u) << "total " << total;
    }
}

}  // namespace
