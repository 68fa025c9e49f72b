// The signalling block: byte vectors per type and the defaults of the areas
// that are not decoded.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"

using namespace codeplug;

namespace {

constexpr int kStart = off::kSignallingBlock;

struct SignallingTest : ::testing::Test {
    std::array<uint8_t, kImageSize> image{};
    void SetUp() override {
        ResetCodeplugGlobals();
        image.fill(0x5A);  // whatever was there must be overwritten
    }
    const uint8_t* block() const { return image.data() + kStart; }
    void Decode(uint8_t type) {
        ClearDecodedRecords();
        memory.codeplug.signallingType = type;
        DecodeSignallingBlock(memory.codeplug, image.data(), kStart);
    }
};

TEST_F(SignallingTest, Type1Vector) {
    memory.codeplug.signallingType = 1;
    Sig1Settings& s = memory.codeplug.radioWide.sig1;
    s = {3, 9, 0xAB, 1478, 3, 43, 1, 1};
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    const std::array<uint8_t, 19> want = {0x39, 0x20, 0, 0, 0xAB, 0,    0x14, 0x78, 0xE3, 0x43,
                                          0,    0,    0, 0x10, 0, 0,    0,    0,    46};
    EXPECT_EQ(0, std::memcmp(block(), want.data(), want.size()));
    EXPECT_EQ(image[kStart - 1], 0x5A);  // nothing before the block
    EXPECT_EQ(image[kStart + 19], 0x5A);  // nothing after it

    Decode(1);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1A, 3);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1B, 9);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1C, 0xAB);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1D, 1478);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1E, 3);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1F, 43);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1G, 1);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1H, 1);
}

TEST_F(SignallingTest, Type1WithoutMarkerSwapsTheTwoValues) {
    std::memset(image.data() + kStart, 0, 19);
    image[kStart + 8] = 0x43;
    image[kStart + 9] = 0x03;
    Decode(1);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1E, 3);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1F, 43);
}

TEST_F(SignallingTest, Type2) {
    memory.codeplug.signallingType = 2;
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(block()[i], 0) << i;
    EXPECT_EQ(block()[18], 44);

    // Each flag has its own bit of byte 13; the nibbles sit as named.
    Sig2Settings& s = memory.codeplug.radioWide.sig2;
    s.sig2Flags = {1, 0, 0, 0, 0, 0, 1, 0};  // flags 1 and 7: bits 7 and 3
    for (int k = 0; k < 8; ++k) {
        s.sig2Low[k] = static_cast<uint16_t>(k + 1);
        s.sig2High[k] = static_cast<uint16_t>(15 - k);
    }
    s.sig2P = 1, s.sig2Q = 2, s.sig2R = 3, s.sig2S = 4;
    s.sig2T = 5, s.sig2U = 6, s.sig2V = 7, s.sig2W = 8;
    const Sig2Settings sent = s;
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    EXPECT_EQ(block()[13], 0x88);
    EXPECT_EQ(block()[0], 0xF1);
    EXPECT_EQ(block()[7], 0x88);
    EXPECT_EQ(block()[8], 0x12);
    EXPECT_EQ(block()[9], 0x34);
    EXPECT_EQ(block()[10], 0x78);
    EXPECT_EQ(block()[11], 0x65);  // T is the low nibble here

    // Each flag alone, both ways: flag 1..8 -> bits 7, 6, 5, 4, 2, 1, 3, 0.
    const uint8_t kFlagByte[8] = {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x08, 0x01};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("flag " + std::to_string(k + 1));
        s.sig2Flags = {};
        s.sig2Flags[static_cast<size_t>(k)] = 1;
        EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
        EXPECT_EQ(block()[13], kFlagByte[k]);
        Decode(2);
        for (int j = 0; j < 8; ++j) EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2Flags[static_cast<size_t>(j)], j == k ? 1 : 0) << j;
    }
    s = sent;
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);

    Decode(2);
    EXPECT_EQ(0, std::memcmp(&memory.codeplug.radioWide.sig2.sig2Flags, &sent.sig2Flags, sizeof sent.sig2Flags));
    EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2Low, sent.sig2Low);
    EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2High, sent.sig2High);
    EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2T, 5);
    EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2U, 6);
    EXPECT_EQ(memory.codeplug.radioWide.sig2.sig2W, 8);
    // The other areas: type 1 stays cleared, 3 and 4 get their defaults.
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1D, 0);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3Values[0], 5);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3J, 4);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3M, 1);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4A, 5421);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4B, 2152);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4E, 4);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4F, 4);
}

TEST_F(SignallingTest, Type3RoundTrip) {
    memory.codeplug.signallingType = 3;
    Sig3Settings& s = memory.codeplug.radioWide.sig3;
    for (int k = 0; k < 9; ++k) s.sig3Values[k] = static_cast<uint16_t>(10 * k + 1);
    s.sig3J = 200, s.sig3K = 7, s.sig3L = 0, s.sig3M = 1;
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    EXPECT_EQ(block()[8], 81);
    EXPECT_EQ(block()[9], 200);
    EXPECT_EQ(block()[11], 0x02);
    EXPECT_EQ(block()[18], 42);
    Decode(3);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3Values[k], 10 * k + 1);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3J, 200);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3K, 7);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3M, 1);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4A, 5421);  // type 4 area: defaults
}

TEST_F(SignallingTest, Type4DefaultsVectorAndFlags) {
    memory.codeplug.signallingType = 4;
    memory.codeplug.radioWide.sig4 = DefaultSig4Settings();
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    const std::array<uint8_t, 19> want = {0x15, 0x2D, 0x08, 0x68, 0, 0, 0, 0, 0x44, 0,
                                          0,    0,    0,    0x20, 0, 0, 0, 0, 43};
    EXPECT_EQ(0, std::memcmp(block(), want.data(), want.size()));

    Sig4Settings& s = memory.codeplug.radioWide.sig4;
    s = {0xFFFF, 1, 0x1234, 9, 2, 7, 1, 1, 1, 1, 1, 1, 100};
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    EXPECT_EQ(block()[7], 0x80 | 100);
    EXPECT_EQ(block()[8], 0x72);  // F high, E low
    EXPECT_EQ(block()[9], 0x4C);
    EXPECT_EQ(block()[13], 0x50);
    Decode(4);
    const Sig4Settings& d = memory.codeplug.radioWide.sig4;
    EXPECT_EQ(d.sig4A, 0xFFFF);
    EXPECT_EQ(d.sig4C, 0x1234);
    EXPECT_EQ(d.sig4D, 9);
    EXPECT_EQ(d.sig4E, 2);
    EXPECT_EQ(d.sig4F, 7);
    EXPECT_EQ(d.sig4M, 100);
    EXPECT_EQ(d.sig4G + d.sig4H + d.sig4I + d.sig4J + d.sig4K + d.sig4L, 6);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3J, 4);  // type 3 area: defaults

    // K reads as set only when bit 6 is set and bit 5 clear.
    image[kStart + 13] = 0x60;
    Decode(4);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4K, 0);
}

TEST_F(SignallingTest, Type0ErasesTheBlockAndExtra12) {
    memory.codeplug.signallingType = 0;
    for (ModeExtra& e : memory.codeplug.radioWide.modeExtras) e.extra12 = 7;
    EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(block()[i], 0xFF) << i;
    for (const ModeExtra& e : memory.codeplug.radioWide.modeExtras) EXPECT_EQ(e.extra12, 255);
}

// A type 1 block read from a radio or a file must come back from an encode
// with the values it was read with: an older block (no 0xE marker) whose
// sig1E does not fit the marker's nibble, and bytes that are not BCD.
TEST_F(SignallingTest, Type1ValuesSurviveAnEncode) {
    const struct {
        uint8_t b6, b7, b8, b9;
        bool sameBytes;  // the encoder writes the four bytes back unchanged
    } cases[] = {
        {0x14, 0x78, 0xE3, 0x43, true},   // the marker form
        {0x14, 0x78, 0x43, 0x25, true},   // older form, sig1E = 25
        {0x00, 0x00, 0x99, 0x99, true},   // older form, both at 99
        {0x00, 0x00, 0x43, 0x03, false},  // older form, sig1E fits: marker form
        {0x12, 0xFA, 0xEF, 0xFF, false},  // not BCD: low byte, sig1F, E = 15
        {0xFF, 0xFF, 0xFA, 0xA5, false},  // not BCD everywhere
    };
    for (const auto& c : cases) {
        std::memset(image.data() + kStart, 0, 19);
        image[kStart + 6] = c.b6;
        image[kStart + 7] = c.b7;
        image[kStart + 8] = c.b8;
        image[kStart + 9] = c.b9;
        Decode(1);
        const Sig1Settings first = memory.codeplug.radioWide.sig1;
        EXPECT_LE(first.sig1D, 9999) << int(c.b7);
        EXPECT_LE(first.sig1F, 99) << int(c.b8);
        EXPECT_LE(first.sig1E, 99) << int(c.b9);
        EncodeSignallingBlock(memory.codeplug, image.data(), kStart);
        const std::array<uint8_t, 4> written{block()[6], block()[7], block()[8], block()[9]};
        Decode(1);
        const Sig1Settings& again = memory.codeplug.radioWide.sig1;
        EXPECT_EQ(again.sig1D, first.sig1D) << int(c.b6) << " " << int(c.b7);
        EXPECT_EQ(again.sig1E, first.sig1E) << int(c.b8) << " " << int(c.b9);
        EXPECT_EQ(again.sig1F, first.sig1F) << int(c.b8) << " " << int(c.b9);
        if (c.sameBytes) {
            const std::array<uint8_t, 4> read{c.b6, c.b7, c.b8, c.b9};
            EXPECT_EQ(written, read) << int(c.b8) << " " << int(c.b9);
        }
    }
    // The damaged bytes read as the nearest values the block can hold.
    image[kStart + 6] = 0x12;
    image[kStart + 7] = 0xFA;
    image[kStart + 8] = 0xEF;
    image[kStart + 9] = 0xFF;
    Decode(1);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1D, 1299);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1E, 15);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1F, 99);
}

TEST(SignallingTag, TypeFromTagByte) {
    const struct {
        uint8_t tag;
        bool opt33b7;
        uint8_t type;
    } cases[] = {{46, false, 1}, {44, false, 2}, {42, true, 3}, {43, false, 4},
                 {45, false, 0}, {45, true, 1},  {0xFF, false, 0}, {0, true, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SignallingTypeFromTag(c.tag, c.opt33b7), c.type) << int(c.tag);
}

}  // namespace

namespace {

// Every setting of the table at its highest value comes back from the
// block as it went in, each value of a list on its own; one more does not,
// for every setting that fills its bits.  sig1E is one decimal digit by its
// meaning, in a nibble that could hold more.
TEST(SignallingTable, EachRangeIsWhatTheBlockKeeps) {
    for (uint8_t type = 1; type <= 4; ++type) {
        const auto settings = SignallingSettings(type);
        ASSERT_FALSE(settings.empty()) << int(type);
        for (const SignallingSetting& s : settings) {
            EXPECT_EQ(s.type, type) << s.key;
            for (int k = 0; k < s.count; ++k) {
                for (const long v : {s.max, s.max + 1}) {
                    if (v == s.max + 1 && (s.key == "sig1E" || v > 65535)) continue;
                    SCOPED_TRACE(std::string(s.key) + "[" + std::to_string(k) + "] = " + std::to_string(v));
                    auto cp = std::make_unique<Codeplug>();
                    cp->signallingType = type;
                    if (s.flag) *s.flagAt(*cp, k) = static_cast<uint8_t>(v);
                    else *s.numberAt(*cp, k) = static_cast<uint16_t>(v);
                    std::array<uint8_t, kImageSize> image{};
                    EncodeSignallingBlock(*cp, image.data(), off::kSignallingBlock);
                    auto back = std::make_unique<Codeplug>();
                    back->signallingType = type;
                    DecodeSignallingBlock(*back, image.data(), off::kSignallingBlock);
                    const long got = SignallingValue(*back, s, k);
                    if (v == s.max) EXPECT_EQ(got, v);
                    else EXPECT_NE(got, v);
                }
            }
        }
    }
}

TEST(SignallingTable, TypesAndKeysAreFoundAndNoneHasType0) {
    EXPECT_TRUE(SignallingSettings(0).empty());
    EXPECT_TRUE(SignallingSettings(5).empty());
    ASSERT_NE(FindSignallingSetting("sig2Low"), nullptr);
    EXPECT_EQ(FindSignallingSetting("sig2Low")->count, 8);
    EXPECT_EQ(FindSignallingSetting("sig3Values")->count, 9);
    EXPECT_EQ(FindSignallingSetting("sig5A"), nullptr);
}

}  // namespace
