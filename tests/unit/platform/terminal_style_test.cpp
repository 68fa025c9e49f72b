/*
 * Pins down how PC screen data becomes terminal output: attribute bytes into a colour pair and
 * style flags, PC colour numbers into ANSI ones, and CP437 text into UTF-8 and back.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/terminal.h"

namespace {

using platform::ColourDepth;

TEST(TerminalStyle, PcAttributeToTerminalStyle) {
    namespace p = platform;
    // With sixteen colours the pair is 1 + foreground * 8 + background, so 0x1F gives 1 + 15 * 8 +
    // 1 = 122. With eight the leading 1 goes and foreground 15 becomes 7 plus bold. Black on black
    // would then be the default pair 0, so it takes 56, the slot grey on black leaves free.
    struct Case {
        uint8_t attr;
        ColourDepth depth;
        int pair;
        unsigned attrs;
    } cases[] = {
        {0x07, ColourDepth::Sixteen, 1 + 7 * 8 + 0, 0},
        {0x1F, ColourDepth::Sixteen, 1 + 15 * 8 + 1, 0},
        {0xCE, ColourDepth::Sixteen, 1 + 14 * 8 + 4, p::kStyleBlink},  // bit 7 blinks, bg 4
        {0x07, ColourDepth::Eight, 0, 0},                              // grey on black = default pair
        {0x00, ColourDepth::Eight, 56, 0},                              // its slot holds black on black
        {0x1F, ColourDepth::Eight, 7 * 8 + 1, p::kStyleBold},
        {0x70, ColourDepth::None, 0, p::kStyleReverse},
        {0x00, ColourDepth::None, 0, p::kStyleInvisible},
        {0x01, ColourDepth::None, 0, p::kStyleUnderline},
        {0x0F, ColourDepth::None, 0, p::kStyleBold},
        {0x87, ColourDepth::None, 0, p::kStyleBlink},
    };
    for (const Case& c : cases) {
        const auto st = platform::StyleOfAttribute(c.attr, c.depth);
        EXPECT_EQ(st.pair, c.pair) << std::hex << int(c.attr) << " depth " << int(c.depth);
        EXPECT_EQ(st.attrs, c.attrs) << std::hex << int(c.attr) << " depth " << int(c.depth);
    }
    // PC colour order is blue-green-red; the terminal's is red-green-blue.
    EXPECT_EQ(platform::AnsiColourOfPc(1), 4);
    EXPECT_EQ(platform::AnsiColourOfPc(4), 1);
    EXPECT_EQ(platform::AnsiColourOfPc(6), 3);
    // Bits 0 and 2 trade places and the bright bit stays: 1110 becomes 1011.
    EXPECT_EQ(platform::AnsiColourOfPc(14), 11);
}

TEST(Cp437, GlyphsRoundTripThroughUnicode) {
    // Every code but the blank-looking ones comes back as itself.
    for (int code = 1; code < 256; ++code) {
        if (code == 0x20) continue;
        std::string back;
        const std::string utf8 = platform::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
        ASSERT_TRUE(platform::Utf8ToCp437(utf8, back)) << code;
        // Plain char may be signed, so codes from 0x80 up need the cast.
        EXPECT_EQ(static_cast<uint8_t>(back[0]), code) << code;
    }
    EXPECT_EQ(platform::Cp437ToUtf8("\xC4\xCD\xB3"), "─═│");
    std::string none;
    EXPECT_FALSE(platform::Utf8ToCp437("€", none));
    EXPECT_FALSE(platform::Utf8ToCp437("\xE2\x94", none));  // cut short
}

}  // namespace
