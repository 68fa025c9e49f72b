// What the VERIFY FAILED box says about the blocks that read back
// otherwise: which fields each block holds, and the two naming lines cut
// to the box's width.
#include <gtest/gtest.h>

#include <vector>

#include "codeplug/image.h"
#include "codeplug/verify_codeplug.h"

namespace {

using Names = std::vector<std::string>;

TEST(VerifyBlocks, FieldsEachBlockHolds) {
    struct Case {
        int block;
        Names fields;
    };
    const Case cases[] = {
        {1, {"IDENTIFICATION"}},
        // 0x10..0x17: the end of the text, then the serial number from 0x13.
        {3, {"IDENTIFICATION", "SERIAL NUMBER"}},
        // 0x18..0x1F: serial, change number (0x1D), the radio-wide value 31.
        {4, {"SERIAL NUMBER", "CHANGE NUMBER", "RADIO OPTIONS"}},
        {8, {"INTERNAL FILL", "ALIGNMENT"}},  // 0x38..0x3F: alignment from 0x3B
        // 0x88..0x8F: the last alignment bytes, squelch pair 1 from 0x8D.
        {18, {"ALIGNMENT", "MKT 1"}},
        {23, {"MKT 8", "SIGNALING"}},  // 0xB0..0xB7: pair 8 ends at 0xB4
        {50, {"SIGNALING", "INTERNAL FILL"}},  // 0x188..0x18F: the checksum at 0x18A
        {64, {"INTERNAL FILL"}},
        {65, {"IDENTIFICATION"}},
        {67, {"IDENTIFICATION", "RADIO OPTIONS"}},  // 0x210..0x217
        {72, {"MODE 01"}},                          // 0x238..0x23F
        {73, {"MODE 01"}},
        {74, {"MODE 02"}},
        {269, {"MODE 99"}},                                // 0x860..0x867, mode 99's end
        {270, {"SCAN LISTS", "SCAN LIST 01"}},             // 0x868..0x86F
        {304, {"SCAN LIST 34", "SCAN LISTS", "EXTERNAL FILL"}},  // 0x978..0x97F
        {305, {"EXTERNAL FILL"}},
        {320, {"EXTERNAL FILL"}},
        {0, {}},
        {321, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codeplug::BlockFields(c.block), c.fields) << "block " << c.block;
}

TEST(VerifyBlocks, NamingLinesFitTheBox) {
    struct Case {
        std::vector<int> blocks;
        std::size_t width;
        const char* blocksLine;
        const char* fieldsLine;
    };
    const Case cases[] = {
        {{72}, 40, "Block 72", "Holding: MODE 01"},
        {{3, 72, 74}, 40, "Blocks 3, 72, 74", "Holding: IDENTIFICATION, ..."},
        // Two blocks of one mode slot name it once.
        {{72, 73}, 40, "Blocks 72, 73", "Holding: MODE 01"},
        {{72, 74, 76, 78, 80, 82, 84, 86, 88}, 20, "Blocks 72, 74, ...", "Holding: ..."},
        {{100, 101}, 12, "Blocks ...", "Holding: ..."},
        {{}, 40, "Blocks ", "Holding: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocksLine);
        const std::string blocks = codeplug::DifferingBlocksLine(c.blocks, c.width);
        const std::string fields = codeplug::DifferingFieldsLine(c.blocks, c.width);
        EXPECT_EQ(blocks, c.blocksLine);
        EXPECT_EQ(fields, c.fieldsLine);
        EXPECT_LE(blocks.size(), c.width);
        EXPECT_LE(fields.size(), c.width);
    }
}

TEST(VerifyBlocks, DifferingBlocksByteForByte) {
    std::vector<uint8_t> a(codeplug::kImageSize, 0x11), b = a;
    EXPECT_TRUE(codeplug::DifferingBlocks(a.data(), b.data(), codeplug::kImageSize).empty());
    b[0] ^= 1;                         // block 1, its first byte
    b[8 * 64 - 1] ^= 0x80;             // block 64, its last byte
    b[8 * 64] ^= 1;                    // block 65
    b[codeplug::kImageSize - 1] ^= 1;  // block 320, the image's last byte
    EXPECT_EQ(codeplug::DifferingBlocks(a.data(), b.data(), codeplug::kImageSize), (std::vector<int>{1, 64, 65, 320}));
}

}  // namespace
