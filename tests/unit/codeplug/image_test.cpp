// The image layout: checksums, transfer blocks and the frequency word.
#include <gtest/gtest.h>

#include <array>

#include "codeplug/image.h"

using namespace codeplug;

namespace {

// The checksum is the low byte of the negated sum, so zeros and an empty range both give 0.
TEST(ImageChecksum, TwosComplementOfTheSum) {
    std::array<uint8_t, 16> b{};
    EXPECT_EQ(ComputeImageChecksum(b.data(), 0, 16), 0);
    // Each 0xFF counts as -1 modulo 256: fifteen of them sum to -15, whose negative is 15, or
    // 0x0F.
    b.fill(0xFF);
    EXPECT_EQ(ComputeImageChecksum(b.data(), 0, 15), 0x0F);  // an erased slot
    b = {0x80, 0x80};
    EXPECT_EQ(ComputeImageChecksum(b.data(), 0, 2), 0);      // sum is 256
    // Only 2 and 3 are summed here: 256 - 5 = 251.
    b = {1, 2, 3};
    EXPECT_EQ(ComputeImageChecksum(b.data(), 1, 2), 251);    // from an offset
    EXPECT_EQ(ComputeImageChecksum(b.data(), 0, 0), 0);
    // A range with its checksum appended sums to a multiple of 256.
    b = {0x12, 0x34, 0x56};
    // 0x12 + 0x34 + 0x56 is 0x9C, so the byte stored is 0x64 and the total 0x100. The sum below is
    // taken as int and doesn't wrap, hence the % 256.
    b[3] = ComputeImageChecksum(b.data(), 0, 3);
    EXPECT_EQ((b[0] + b[1] + b[2] + b[3]) % 256, 0);
}

TEST(ImageLayout, BlocksAndAddresses) {
    // Blocks count from 1 and hold 8 bytes, so block 64 starts at 63 * 8 = 0x1F8.
    EXPECT_EQ(BlockOffset(1), 0);
    EXPECT_EQ(BlockOffset(64), 0x1F8);
    EXPECT_EQ(BlockOffset(65), 0x200);
    EXPECT_EQ(BlockOffset(320), 0x9F8);
    // Offsets below 0x200 map from 0xB600 up, the rest from 0x7800 up; block 65 is the first of
    // the second area.
    EXPECT_EQ(BlockRadioAddress(1), 0xB600);
    EXPECT_EQ(BlockRadioAddress(64), 0xB7F8);
    EXPECT_EQ(BlockRadioAddress(65), 0x7800);
    EXPECT_EQ(BlockRadioAddress(320), 0x7FF8);
    EXPECT_EQ(OffsetToRadioAddress(0x1FF), 0xB7FF);
    EXPECT_EQ(OffsetToRadioAddress(0x9FF), 0x7FFF);
    for (int k = 1; k <= kBlockCount; ++k)  // no block spans the two areas
        EXPECT_EQ(BlockOffset(k) < kExternalStart, BlockOffset(k) + 7 < kExternalStart) << k;
}

TEST(ImageLayout, ChecksumRangesEndBeforeTheirByte) {
    for (const ChecksumRange& r :
         {kMobChecksumRange, kTuning1ChecksumRange, kTuning2ChecksumRange, kPairChecksumRange,
          kExtChecksumRange, kScanChecksumRange}) {
        EXPECT_LE(r.first + r.count, r.at);
    }
    // The scan checksum leaves the two scan values out.
    EXPECT_LT(kScanChecksumRange.first + kScanChecksumRange.count, off::kScanValueA);
    EXPECT_EQ(ModeSlotOffset(99) + 16, off::kScanBlock);
}

TEST(FrequencyWordParts, Fields) {
    EXPECT_TRUE(FrequencyWordIsBlank(0xFFFF));
    EXPECT_FALSE(FrequencyWordIsBlank(0x7FFF));
    EXPECT_TRUE(FrequencyWordIs625(0x8000));
    // 9621 is 0x2595, the word without its top bit, which marks a 6.25 kHz channel.
    EXPECT_EQ(FrequencyWordChannel(0xA595), 9621);
    EXPECT_EQ(FrequencyWordHz(0x8000, 7), 402431250);
    EXPECT_EQ(FrequencyWordHz(0x0000, 10), 402590000);
    EXPECT_EQ(FrequencyWordHz(0x0BB8, 5), 151000000);
    EXPECT_EQ(FrequencyWordHz(0x0BB8, 0), -1);
}

TEST(ByteOrder, HighByteFirst) {
    std::array<uint8_t, 4> b{};
    WriteWord(b.data(), 1, 0x7E68);
    EXPECT_EQ(b[1], 0x7E);
    EXPECT_EQ(b[2], 0x68);
    EXPECT_EQ(ReadWord(b.data(), 1), 0x7E68);
}

}  // namespace
