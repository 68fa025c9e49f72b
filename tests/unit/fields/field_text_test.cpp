// Padding, alignment, the choice lookup and the tenths text.
#include <gtest/gtest.h>

#include <vector>

#include "ui/field_editor.h"

namespace {

TEST(FieldText, TenthsText) {
    struct Case {
        uint16_t value;
        int width;
        char fill;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1234, 6, ' ', " 123.4"},
        {5, 5, ' ', "   .5"},     // no leading zero
        {0, 5, ' ', "   .0"},     // zero still shows its digit
        {1234, 4, ' ', " 3.4"},   // position 1 is never written: digits drop from the left
        {65535, 8, '0', "006553.5"},
        {99, 3, '*', "*.9"},
        {7, 2, ' ', ". "},        // no room for a digit
        {7, 0, ' ', ""},
        {7, 40, ' ', "               .7"},  // width is held to 17
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::TenthsText(c.value, c.width, c.fill).str(), c.text)
            << c.value << " width " << c.width;
}

TEST(FieldText, FindChoiceNormalisesBothSides) {
    const std::vector<Str17> list = {"OFF", "CSQ", "PL 100.0", "DPL 023", "TX ONLY"};
    struct Case {
        const char* typed;
        int first, last;
        int position;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"csq", 1, 5, 2, "CSQ"},
        {"pl100.0", 1, 5, 3, "PL 100.0"},     // blank left out on both sides
        {" d p l 0 2 3", 1, 5, 4, "DPL 023"},
        {"tx only", 3, 5, 3, "TX ONLY"},     // counted from first
        {"off", 2, 5, 0, "off"},             // outside first..last
        {"CSQX", 1, 5, 0, "CSQX"},
        {"csq", 1, 99, 2, "CSQ"},            // last beyond the list is clipped
    };
    for (const Case& c : cases) {
        Str17 text = c.typed;
        EXPECT_EQ(ui::FindChoice(text, 10, list, c.first, c.last), c.position) << c.typed;
        EXPECT_EQ(text.str(), c.after) << c.typed;
    }
    // The width cuts both normalised forms: only the first 3 characters count.
    Str17 text = "tx o";
    EXPECT_EQ(ui::FindChoice(text, 3, list, 1, 5), 5);
}

TEST(FieldText, PadAndAlign) {
    EXPECT_EQ(ui::PadRight("Text", 8).str(), "Text    ");
    EXPECT_EQ(ui::PadRight("Longer text", 4).str(), "Longer text");
    EXPECT_EQ(ui::PadRight("MONITOR TYPE", 27).size(), 27u);
    EXPECT_EQ(ui::RightAlign("12   ", 5).str(), "   12");
    EXPECT_EQ(ui::RightAlign("12", 6).str(), "    12");
    EXPECT_EQ(ui::RightAlign(" 1 2 ", 6).str(), "   1 2");
    EXPECT_EQ(ui::LeftAlign("   12", 5).str(), "12   ");
    EXPECT_EQ(ui::LeftAlign("12", 4).str(), "12  ");
}

}  // namespace
