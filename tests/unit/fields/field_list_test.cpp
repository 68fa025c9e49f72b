// Field lists: layouts, dot fill, moving between fields, editing one with
// the prompt memory, erasing, and the two operations for the modules.
#include <array>
#include <cstring>
#include <vector>

#include "fields_fixture.h"
#include "ui/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace fieldstest {
namespace {

ui::FieldRecord Field(std::string_view label, int col, int row, std::string_view value,
                      uint8_t layout = 0, uint8_t kind = 0) {
    ui::FieldRecord f;
    f.label = label;
    f.column = static_cast<int16_t>(col);
    f.row = static_cast<int16_t>(row);
    f.value = value;
    f.layout = layout;
    f.kind = kind;
    return f;
}

using FieldListTest = FieldsTest;

TEST_F(FieldListTest, RecordBytesSitAtTheirOffsets) {
    // The modules address the record by byte offset.
    ui::FieldRecord f = Field("Label", 7, 9, "VAL");
    f.kind = 3;
    f.upperCase = 1;
    f.editable = 1;
    f.lowerLimit = 0x0102;
    f.upperLimit = 0x0304;
    f.layout = 2;
    f.prompt = 0x0506;
    f.helpContext = 9701;
    uint8_t raw[sizeof f];
    std::memcpy(raw, &f, sizeof f);
    EXPECT_EQ(raw[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw + 1), 5), "Label");
    EXPECT_EQ(raw[36], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw + 37), 3), "VAL");
    EXPECT_EQ(raw[54], 3);
    EXPECT_EQ(raw[55], 1);
    EXPECT_EQ(raw[56], 1);
    EXPECT_EQ(raw[62], 2);
    int16_t help = 0;
    std::memcpy(&help, raw + 66, 2);
    EXPECT_EQ(help, 9701);
}

TEST_F(FieldListTest, LayoutsPlaceLabelAndValue) {
    std::array<ui::FieldRecord, 4> f = {
        Field("Name ", 3, 2, "ABC", 0),
        Field("Frequency", 20, 2, "146.5", 1),     // value at 20 + 4, row 3
        Field("Channel", 40, 5, "12", 2),          // underline row 6, value row 7 at 40+3-1
        Field("Only a label", 3, 10, "HIDDEN", 0, ui::fieldkind::LabelOnly),
    };
    ui::DrawFields(f, 1, 4, false);
    const uint8_t normal = ui::ColourAttribute(ui::colours.textColour, ui::colours.backgroundColour);
    const uint8_t high = ui::ColourAttribute(ui::colours.highlightColour, ui::colours.backgroundColour);
    EXPECT_EQ(WorkText(3, 2, 8), "Name ABC");
    EXPECT_EQ(WorkAttr(3, 2), normal);
    EXPECT_EQ(WorkAttr(8, 2), high);
    EXPECT_EQ(WorkText(20, 2, 9), "Frequency");
    EXPECT_EQ(WorkText(24, 3, 5), "146.5");
    EXPECT_EQ(WorkText(40, 5, 7), "Channel");
    EXPECT_EQ(WorkText(40, 6, 7), std::string(7, '\xC4'));
    EXPECT_EQ(WorkText(42, 7, 2), "12");
    EXPECT_EQ(WorkAttr(42, 7), high);
    EXPECT_EQ(WorkText(3, 10, 18), "Only a label      ");

    // Values only: labels are not touched, kind 2 draws nothing.
    SetUp();
    ui::DrawFields(f, 1, 4, true);
    EXPECT_EQ(WorkText(3, 2, 8), "     ABC");
    EXPECT_EQ(WorkText(24, 3, 5), "146.5");
    EXPECT_EQ(WorkText(3, 10, 12), std::string(12, ' '));
}

TEST_F(FieldListTest, DotFillShowsLeadingBlanksAsDots) {
    std::array<ui::FieldRecord, 3> f = {
        Field("Mode ", 3, 2, "   12", 0),
        Field("Other", 3, 4, "   12", 1),  // not layout 0: no dots
        Field("Label", 3, 6, "   12", 0, ui::fieldkind::LabelOnly),
    };
    ui::DrawFields(f, 1, 3, false);
    ui::DotFill(f, 1, 3);
    EXPECT_EQ(WorkText(8, 2, 5), "...12");
    EXPECT_EQ(WorkText(5, 5, 5), "   12");
    EXPECT_EQ(WorkText(8, 6, 5), "     ");
}

TEST_F(FieldListTest, NextAndPreviousSkipUnselectableRecordsAndWrap) {
    std::array<ui::FieldRecord, 5> f = {
        Field("a", 1, 1, "x", 0, 0), Field("b", 1, 2, "x", 0, 2), Field("c", 1, 3, "x", 0, 0),
        Field("d", 1, 4, "x", 0, 1), Field("e", 1, 5, "x", 0, 2)};
    struct Move {
        int from;
        bool next;
        int to;
    };
    for (Move m : {Move{1, true, 3}, Move{3, true, 1}, Move{5, true, 1}, Move{1, false, 3},
                   Move{3, false, 1}, Move{4, false, 3}}) {
        int current = m.from;
        if (m.next)
            ui::NextField(f, current, 5);
        else
            ui::PreviousField(f, current, 5);
        EXPECT_EQ(current, m.to) << m.from << (m.next ? " next" : " previous");
    }
    // No selectable record: nothing moves and nothing loops.
    for (auto& r : f) r.kind = 2;
    int current = 2;
    ui::NextField(f, current, 5);
    EXPECT_EQ(current, 2);
    // A count larger than the array stays inside it.
    f[0].kind = 0;
    current = 1;
    ui::NextField(f, current, 99);
    EXPECT_EQ(current, 1);
}

TEST_F(FieldListTest, EditFieldShowsItsPromptOnceAndStoresTheValue) {
    std::array<ui::FieldRecord, 2> f = {Field("Name ", 3, 2, "ABCD"), Field("Port ", 3, 3, "X")};
    f[0].prompt = 5;
    f[0].editable = 1;
    f[0].upperCase = 1;
    Type("zz12\r");  // the fourth character is the last that fits
    uint8_t key = 0;
    Str17 copy;
    ui::EditField(f, 1, key, copy);
    EXPECT_EQ(key, ui::key::Enter);
    EXPECT_EQ(copy.str(), "ZZ12");
    EXPECT_EQ(f[0].value.str(), "ZZ12");
    EXPECT_EQ(ScreenText(42, 2, 31), "Use UP / DOWN Arrows To Enable.");
    EXPECT_EQ(ui::context.lastShownFieldPrompt, 5);

    // The same prompt is not drawn again; a caller's own text stays.
    ui::messageLines.line1 = "Own text";
    ui::ShowPrompt(-1);
    Type("\r");
    ui::EditField(f, 1, key, copy);
    EXPECT_EQ(ScreenText(42, 2, 8), "Own text");

    // Prompt -1 always shows the caller's lines.
    f[1].prompt = -1;
    ui::messageLines.line1 = "Caller";
    Type("\r");
    ui::EditField(f, 2, key, copy);
    EXPECT_EQ(ScreenText(42, 2, 8), "Caller  ");

    // The value's length is the maximum: typing past it beeps.
    Type("Q7\r");
    const uint64_t before = Beeps();
    f[1].editable = 1;
    ui::EditField(f, 2, key, copy);
    EXPECT_EQ(f[1].value.str(), "Q");
    EXPECT_EQ(Beeps() - before, 1u);
}

TEST_F(FieldListTest, EditFieldOnANonEditableChoiceReturnsSteps) {
    std::array<ui::FieldRecord, 1> f = {Field("Type ", 3, 2, "Color")};
    Type("8");
    uint8_t key = 0;
    Str17 copy;
    ui::EditField(f, 1, key, copy);
    EXPECT_EQ(key, ui::key::Eight);
    EXPECT_EQ(f[0].value.str(), "Color");
    // Record numbers outside the list do nothing.
    ui::EditField(f, 2, key, copy);
    EXPECT_EQ(key, ui::key::Neutral);
}

TEST_F(FieldListTest, EraseFieldsClearsEachLayoutsAreaAndMakesLabels) {
    std::array<ui::FieldRecord, 3> f = {
        Field("Name ", 3, 2, "ABC", 0),
        Field("Freq", 20, 2, "14", 1),
        Field("Chan", 40, 2, "7", 2),
    };
    // Fill the work area so the cleared rectangles show.
    ui::SelectWindow(ui::win::Work);
    for (int row = 1; row <= 15; ++row) {
        ui::GoTo(1, row);
        ui::Write(std::string(78, '#'));
    }
    ui::DrawFields(f, 1, 3, false);
    ui::EraseFields(f, 1, 3);
    for (const auto& r : f) EXPECT_EQ(r.kind, ui::fieldkind::LabelOnly);
    EXPECT_EQ(WorkText(2, 2, 11), "#         #");  // 5 + 3 + 1 wide from column 3
    for (int row = 2; row <= 4; ++row) EXPECT_EQ(WorkText(19, row, 7), "#     #") << row;
    EXPECT_EQ(WorkText(19, 5, 7), "#######");
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(WorkText(39, row, 7), "#     #") << row;
    EXPECT_EQ(WorkText(39, 6, 7), "#######");
    EXPECT_EQ(ui::screen.window, ui::WindowRect(ui::win::Work));

    // The modules' redraw brings label-only records back, still not selectable.
    ui::RedrawLabelFields(f, 1, 3);
    EXPECT_EQ(WorkText(3, 2, 8), "Name ABC");
    EXPECT_EQ(WorkText(22, 3, 2), "14");
    EXPECT_EQ(WorkText(40, 3, 4), std::string(4, '\xC4'));
    EXPECT_EQ(f[0].kind, ui::fieldkind::LabelOnly);
}

TEST_F(FieldListTest, EditSingleFieldRefusesAnEmptyValue) {
    std::array<ui::FieldRecord, 1> f = {Field("Name ", 3, 2, "AB")};
    f[0].editable = 1;
    // Delete both characters and press Enter: refused, the old value is
    // back; then type a new one, which replaces the whole value.
    Ext(platform::scan::Del);
    Ext(platform::scan::Del);
    Type("\r");
    Type("Z\r");
    uint8_t key = 0;
    ui::EditSingleField(f, 1, false, key);
    EXPECT_EQ(key, ui::key::Enter);
    EXPECT_EQ(f[0].value.str(), "Z ");
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(WorkText(3, 2, 7), "Name Z ");

    // Leaving with a function key on an empty value keeps the old one.
    Ext(platform::scan::Del);
    Ext(platform::scan::Del);
    Ext(platform::scan::F10);
    ui::EditSingleField(f, 1, false, key);
    EXPECT_EQ(key, ui::key::F10);
    EXPECT_EQ(f[0].value.str(), "Z ");

    // Allowed empty: stored as blanks.
    Ext(platform::scan::Del);
    Ext(platform::scan::Del);
    Type("\r");
    ui::EditSingleField(f, 1, true, key);
    EXPECT_EQ(f[0].value.str(), "  ");
}

TEST_F(FieldListTest, ShowStatusOnceSkipsTheSameNumber) {
    ui::ShowStatusOnce(false, false, 20);
    EXPECT_EQ(ScreenText(42, 4, 18), "Not A Valid Entry.");
    // Something else draws over the status line; the same number again is
    // not drawn, a different one is, and -1 always is.
    ui::ShowStatus(0);
    ui::ShowStatusOnce(false, false, 20);
    EXPECT_EQ(ScreenText(42, 4, 18), std::string(18, ' '));
    ui::ShowStatusOnce(false, false, 16);
    EXPECT_EQ(ScreenText(42, 4, 19), "Value Out Of Range.");
    ui::statusLines.line1 = "Custom";
    ui::ShowStatusOnce(false, false, -1);
    ui::statusLines.line1 = "Again ";
    ui::ShowStatusOnce(false, false, -1);
    EXPECT_EQ(ScreenText(42, 4, 6), "Again ");
}

}  // namespace
}  // namespace fieldstest
