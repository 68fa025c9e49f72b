/*
 * Checks the small helpers for number text, memory blocks, date and time, and file lookup against
 * the machine they run on. Each test starts from a reset machine, and expected values come from
 * fixed tables or from the machine's own pool and clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "support/screen_probe.h"
#include "ui/utility.h"

namespace {

class Utility : public ::testing::Test {
protected:
    void SetUp() override { probe::ResetMachine(); }
};

// A number wider than the field loses its leading digits: 123 in width 2 gives "23" and 100 in
// width 1 gives "0". A narrower one is filled on the left.
TEST_F(Utility, NumberTextIsExactlyTheWidth) {
    struct Case {
        int value, width;
        char fill;
        std::string text;
    } cases[] = {
        {7, 2, '0', "07"},   {7, 2, ' ', " 7"},     {0, 3, ' ', "  0"},  {0, 1, '0', "0"},
        {123, 2, ' ', "23"}, {32767, 10, '0', "0000032767"},            {32767, 5, '*', "32767"},
        {10, 2, ' ', "10"},  {100, 1, ' ', "0"},    {4096, 6, '.', "..4096"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::NumberText(c.value, c.width, c.fill).str(), c.text)
            << c.value << " width " << c.width;
}

TEST_F(Utility, HexByteText) {
    EXPECT_EQ(ui::HexByteText(0xA5).str(), "A5");
    EXPECT_EQ(ui::HexByteText(0x00).str(), "00");
    EXPECT_EQ(ui::HexByteText(0x0F).str(), "0F");
    EXPECT_EQ(ui::HexByteText(0xF0).str(), "F0");
}

// A paragraph is 16 bytes and the count is size / 16 + 1: 9244 / 16 is 577, giving 578. An exact
// multiple gets the extra one too, so 16 bytes take 2.
TEST_F(Utility, BlocksAreWholeParagraphsPlusOne) {
    EXPECT_EQ(ui::BlockParagraphs(9244), 578u);
    EXPECT_EQ(ui::BlockParagraphs(1778), 112u);
    EXPECT_EQ(ui::BlockParagraphs(16), 2u);
    EXPECT_EQ(ui::BlockParagraphs(0), 1u);

    if (!platform::Pc().memory) platform::Pc().memory = std::make_unique<platform::MemoryPool>(600);
    auto& pool = *platform::Pc().memory;
    // 600 paragraphs hold one block of 578 and leave 22, so a second request of the same size must
    // fail.
    pool.SetSizeParagraphs(600);
    const uint32_t free = pool.FreeParagraphs();
    uint8_t* block = ui::AllocateBlock(9244);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(free - pool.FreeParagraphs(), 578u);
    EXPECT_EQ(block[9243], 0);
    EXPECT_EQ(ui::AllocateBlock(9244), nullptr) << "the pool has only 22 paragraphs left";
    EXPECT_TRUE(ui::FreeBlock(block));
    EXPECT_EQ(pool.FreeParagraphs(), free);
    EXPECT_FALSE(ui::FreeBlock(block)) << "a block cannot be released twice";
}

TEST_F(Utility, DateAndTimeFromDos) {
    uint16_t y, mo, d, h, mi, s;
    ui::GetDateAndTime(y, mo, d, h, mi, s);
    auto date = platform::Pc().clock->Date();
    auto time = platform::Pc().clock->Time();
    // The year is counted from 1900, so 1990 comes back as 90.
    EXPECT_EQ(y, date.year - 1900);
    EXPECT_EQ(mo, date.month);
    EXPECT_EQ(d, date.day);
    EXPECT_EQ(h, time.hour);
    EXPECT_EQ(mi, time.minute);
    EXPECT_EQ(s, time.second);
    EXPECT_GE(y, 90);
}

TEST_F(Utility, FileExistsRecordsTheIoResult) {
    ASSERT_TRUE(platform::Pc().fs) << "the test machine has a C: drive";
    auto& fs = *platform::Pc().fs;
    const int h = fs.Create("QX71.CFG");
    ASSERT_GE(h, 0);
    fs.Close(h);

    EXPECT_TRUE(ui::FileExists("QX71.CFG"));
    // The result of the last lookup stays in this global: 0 when the file was found, another value
    // after a failure.
    EXPECT_EQ(ui::fileIoResult, 0);
    EXPECT_TRUE(ui::FileExists("qx71.cfg")) << "names match without regard to case";
    EXPECT_FALSE(ui::FileExists("QX71OVL1.OVL"));
    EXPECT_NE(ui::fileIoResult, 0);
    // 80 characters are far beyond the 8.3 form of a DOS name, so this must fail like a missing
    // file.
    EXPECT_FALSE(ui::FileExists(std::string(80, 'A')));
    EXPECT_NE(ui::fileIoResult, 0);
    // A path that climbs out of the drive's folder must not be found.
    EXPECT_FALSE(ui::FileExists("..\\..\\etc\\passwd"));
}

}  // namespace
