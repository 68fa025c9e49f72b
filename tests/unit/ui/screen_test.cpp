/*
 * Checks the text-screen layer: windows, wrapping and scrolling, colours, the cursor, pop-ups,
 * saved rectangles and the video state. Drawing goes through the current window and attribute in
 * ui::screen, and results are read back from the video cells. Two ways of counting meet here: the
 * probe, SetWindow and GoTo count from 1, and GoTo counts within the current window, while
 * platform::Video and ui::Window count from 0. Pop-ups and saved rectangles come in pairs, where
 * the first call stores what the second puts back.
 */
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "ui/colours.h"
#include "ui/screen.h"

namespace {

using probe::CharAt;
using probe::AttrAt;
using probe::TextAt;

class Screen : public ::testing::Test {
protected:
    void SetUp() override { probe::ResetMachine(); }
    // Gives direct access to the cells, past any window. Write and Read take the column first, but
    // SetCursor takes the row first.
    platform::Video& video() { return platform::Pc().video; }
};

TEST_F(Screen, WriteWrapsAtTheRightEdgeAndScrollsAfterTheLastCell) {
    // Counted from 0 this is columns 10 to 14 and rows 2 to 3, which the cursor checks below use.
    ui::SetWindow(11, 3, 15, 4);  // 5 columns, 2 rows
    ui::screen.attribute = 0x1E;
    ui::ClearWindow();

    // Column 4 of 5 leaves room for two characters, so the write has to break after "ab".
    ui::GoTo(4, 1);
    ui::Write("abcd");  // "ab" on row 1, "cd" continue on row 2
    EXPECT_EQ(TextAt(11, 3, 5), "   ab");
    EXPECT_EQ(TextAt(11, 4, 5), "cd   ");
    EXPECT_EQ(video().CursorRow(), 3);
    // Two characters into the row: 10 + 2 = 12.
    EXPECT_EQ(video().CursorCol(), 12);

    // "z" lands in the window's last cell, which scrolls at once: "cdxyz" moves up, a blank row
    // comes in and the cursor goes to that row's start.
    ui::Write("xyz");  // fills row 2; the last cell scrolls the window
    EXPECT_EQ(TextAt(11, 3, 5), "cdxyz");
    EXPECT_EQ(TextAt(11, 4, 5), "     ");
    EXPECT_EQ(AttrAt(11, 4), 0x1E) << "the new line takes the current attribute";
    EXPECT_EQ(video().CursorRow(), 3);
    EXPECT_EQ(video().CursorCol(), 10);
    // Nothing outside the window moved.
    EXPECT_EQ(CharAt(10, 3), ' ');
    EXPECT_EQ(CharAt(16, 4), ' ');
}

TEST_F(Screen, WriteLineMovesToTheNextLineAndScrollsAtTheBottom) {
    ui::SetWindow(1, 1, 10, 2);
    ui::ClearWindow();
    ui::WriteLine("one");
    EXPECT_EQ(video().CursorRow(), 1);
    EXPECT_EQ(video().CursorCol(), 0);
    // "two" is written on the bottom row, and ending the line scrolls it up to row 1, pushing
    // "one" out.
    ui::WriteLine("two");
    EXPECT_EQ(TextAt(1, 1, 3), "two");
    EXPECT_EQ(TextAt(1, 2, 3), "   ");
    EXPECT_EQ(video().CursorRow(), 1);

    // Had "beta" been written as a second line, its scroll would have pushed "alpha" out of the
    // two-row window.
    ui::WriteTextLine("alpha\nbeta");  // stops at the line feed
    EXPECT_EQ(TextAt(1, 1, 5), "alpha");
}

TEST_F(Screen, WriteCornerOnTheScreensLastCellNeverScrolls) {
    ui::SelectWindow(10);
    ui::GoTo(1, 1);
    ui::Write("top");
    ui::GoTo(5, 25);
    // The character goes to the window's bottom right cell wherever the cursor is, here column 5
    // of the last row.
    ui::WriteCorner('S');
    EXPECT_EQ(CharAt(80, 25), 'S');
    EXPECT_EQ(TextAt(1, 1, 3), "top") << "the screen must not scroll";
    EXPECT_EQ(video().CursorRow(), 24);
    EXPECT_EQ(video().CursorCol(), 4) << "the cursor does not move";
}

TEST_F(Screen, WindowTable) {
    // Rectangles are left, top, right, bottom, with both ends included. Numbers can share one: -3
    // gives that of window 1, and 8 that of window 5.
    struct Case {
        int number;
        ui::Window rect;
    } cases[] = {
        {-3, {41, 3, 78, 4}}, {1, {41, 3, 78, 4}}, {2, {41, 1, 78, 2}}, {3, {1, 2, 39, 3}},
        {4, {1, 3, 39, 4}},   {5, {0, 22, 79, 24}}, {8, {0, 22, 79, 24}}, {9, {1, 6, 78, 20}},
        {10, {0, 0, 79, 24}},
    };
    for (const Case& c : cases) {
        ui::SelectWindow(c.number);
        EXPECT_EQ(ui::screen.window, c.rect) << "window " << c.number;
        // Selecting a window also moves the cursor to its top left cell.
        EXPECT_EQ(video().CursorRow(), c.rect.top) << "window " << c.number;
        EXPECT_EQ(video().CursorCol(), c.rect.left) << "window " << c.number;
    }
    ui::SelectWindow(9);
    ui::GoTo(3, 2);
    // The row is in the high byte and the column in the low one, both counted from 0 on the whole
    // screen: row 6 + 2 - 1 = 7, column 1 + 3 - 1 = 3.
    EXPECT_EQ(ui::CursorPosition(), (7 << 8) | 3);
}

TEST_F(Screen, ColourAttributeFormula) {
    // The background goes in the high half and the foreground in the low; foregrounds from 16 up
    // set the top bit. For 28 on 1: 28 - 16 = 12 gives 0x1C, and the top bit makes it 0x9C.
    struct Case {
        int fg, bg;
        uint8_t attr;
    } cases[] = {
        {0, 7, 0x70},  {7, 0, 0x07},  {14, 1, 0x1E}, {15, 4, 0x4F},
        {16, 0, 0x80}, {28, 1, 0x9C}, {31, 7, 0xFF}, {9, 3, 0x39},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ColourAttribute(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
    }
    ui::colours.textColour = 14;
    ui::colours.backgroundColour = 1;
    ui::colours.highlightColour = 15;
    ui::NormalColour();
    EXPECT_EQ(ui::screen.attribute, 0x1E);
    ui::HighlightColour();
    EXPECT_EQ(ui::screen.attribute, 0x1F);
    // This is a fixed black on light grey, not a swap of the 14 on 1 set above.
    ui::ReverseColour();
    EXPECT_EQ(ui::screen.attribute, 0x70);
    ui::SetColour(2, 5);
    // The border takes the background of the colour just set, here 5.
    ui::SetBorder();
    EXPECT_EQ(video().Border(), 5);
}

TEST_F(Screen, CursorShapeForTheDisplayKind) {
    ui::SetCursorShape(false);
    EXPECT_FALSE(video().CursorVisible());
    ui::SetCursorShape(true);
    EXPECT_EQ(video().CursorStart(), 6);
    EXPECT_EQ(video().CursorEnd(), 7);
    video().SetMonochrome(true);
    ui::SetCursorShape(true);
    EXPECT_EQ(video().CursorStart(), 11);
    EXPECT_EQ(video().CursorEnd(), 12);
}

TEST_F(Screen, PopupFramesItsRectangleAndCloseRestoresEverything) {
    // Something under the pop-up, in varied attributes.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            video().Write(col, row, {static_cast<uint8_t>('A' + (col + row) % 26),
                                     static_cast<uint8_t>(row)});
    // Window and cursor are set away from their defaults, as closing must bring them back too.
    ui::SelectWindow(9);
    ui::GoTo(5, 3);
    const auto before = probe::Snapshot();
    const ui::Window windowBefore = ui::screen.window;
    const int rowBefore = video().CursorRow(), colBefore = video().CursorCol();

    ui::colours.popupOutlineColour = 12;
    ui::colours.backgroundColour = 1;
    ui::screen.attribute = 0x07;
    // Left and top count from 0 but right and bottom from 1, so 19 to 30 covers 11 columns, and
    // the whole screen is 0, 0, 80, 25.
    ui::OpenPopup(19, 10, 30, 15);  // covers columns 20-30, rows 11-15

    EXPECT_EQ(probe::Cp437At(20, 11, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
    EXPECT_EQ(probe::Cp437At(20, 15, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
    for (int row = 12; row <= 14; ++row) {
        EXPECT_EQ(CharAt(20, row), 0xB3);
        EXPECT_EQ(CharAt(30, row), 0xB3);
        EXPECT_EQ(probe::Cp437At(21, row, 9), std::string(9, ' '));
    }
    // Outline 12 on background 1, whatever the current attribute of 0x07 says.
    EXPECT_EQ(AttrAt(20, 11), 0x1C);
    // The copy is indexed from 0, row by row: row 11, column 19 is 10 * 80 + 18.
    EXPECT_EQ(CharAt(19, 11), before[10 * 80 + 18].ch) << "left of the pop-up untouched";
    EXPECT_EQ(CharAt(31, 15), before[14 * 80 + 30].ch) << "right of the pop-up untouched";
    EXPECT_EQ(CharAt(20, 16), before[15 * 80 + 19].ch) << "below the pop-up untouched";
    EXPECT_EQ(ui::screen.window, (ui::Window{20, 11, 28, 13})) << "interior is the window";

    // Changes the interior and moves the cursor, so that the restore has something to undo.
    ui::Write("inside");
    ui::ClosePopup();
    EXPECT_TRUE(probe::Snapshot() == before);
    EXPECT_EQ(ui::screen.window, windowBefore);
    EXPECT_EQ(video().CursorRow(), rowBefore);
    EXPECT_EQ(video().CursorCol(), colBefore);

    // A second close has nothing to put back and must not touch the screen.
    ui::SelectWindow(10);
    ui::ClearWindow();
    const auto cleared = probe::Snapshot();
    ui::ClosePopup();
    EXPECT_TRUE(probe::Snapshot() == cleared);
}

TEST_F(Screen, WholeScreenPopupComesBackIntact) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            video().Write(col, row, {static_cast<uint8_t>('a' + col % 26), 0x2A});
    const auto before = probe::Snapshot();
    // The largest pop-up takes in column 80 of row 25, so this also checks that restoring that
    // cell does not scroll.
    ui::OpenPopup(0, 0, 80, 25);
    ui::ClosePopup();
    EXPECT_TRUE(probe::Snapshot() == before);
}

TEST_F(Screen, SavedRectangleComesBackWithTheCursorAndNothingElseMoves) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            video().Write(col, row, {static_cast<uint8_t>('A' + (row + col) % 26), 0x17});
    video().SetCursor(7, 9);
    // All four values count from 1 here, unlike OpenPopup's: columns 1 to 79 and rows 6 to 21,
    // which are 0 to 78 and 5 to 20 in the loop below.
    const ui::SavedRectangle saved = ui::SaveRectangle(1, 6, 79, 21);

    ui::SetWindow(1, 1, 80, 25);
    ui::screen.attribute = 0x4F;
    ui::ClearWindow();  // everything blank, cursor at the top left
    ui::RestoreRectangle(saved);

    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const bool inside = row >= 5 && row <= 20 && col <= 78;
            const platform::Cell cell = video().Read(col, row);
            if (inside) {
                EXPECT_EQ(cell.ch, 'A' + (row + col) % 26) << col << "," << row;
                EXPECT_EQ(cell.attr, 0x17) << col << "," << row;
            } else {
                // These cells were blanked after the save, so a letter here would mean that the
                // restore wrote too far.
                EXPECT_EQ(cell.ch, ' ') << "outside the rectangle: " << col << "," << row;
            }
        }
    EXPECT_EQ(video().CursorRow(), 7);
    EXPECT_EQ(video().CursorCol(), 9);
}

TEST_F(Screen, FrameAndTitle) {
    ui::colours.screenOutlineColour = 12;
    ui::colours.messageLineColour = 11;
    ui::colours.backgroundColour = 1;
    ui::SelectWindow(10);
    ui::DrawScreenFrame();

    auto row = [](int r) { return probe::Cp437Row(r); };
    // The tee in column 41 divides the header: 1 + 39 + 1 + 38 + 1 = 80 cells.
    EXPECT_EQ(row(1), "\xC9" + std::string(39, '\xCD') + "\xCB" + std::string(38, '\xCD') + "\xBB");
    EXPECT_EQ(row(6), "\xCC" + std::string(39, '\xCD') + "\xCA" + std::string(38, '\xCD') + "\xB9");
    EXPECT_EQ(row(22), "\xD3" + std::string(78, '\xC4') + "\xBD");
    for (int r = 2; r <= 5; ++r) {
        EXPECT_EQ(CharAt(1, r), 0xBA);
        EXPECT_EQ(CharAt(41, r), 0xBA);
        EXPECT_EQ(CharAt(80, r), 0xBA);
    }
    for (int r = 7; r <= 21; ++r) {
        EXPECT_EQ(CharAt(1, r), 0xBA);
        // The divider ends at the joint in row 6; the work area below runs across the full width.
        EXPECT_EQ(CharAt(41, r), ' ');
        EXPECT_EQ(CharAt(80, r), 0xBA);
    }
    EXPECT_EQ(TextAt(2, 2, 39), "VORANTEK Radio Service Software        ");
    EXPECT_EQ(AttrAt(2, 2), 0x1B);
    EXPECT_EQ(AttrAt(40, 2), 0x1B) << "the title's trailing blanks are in its colour";
    EXPECT_EQ(AttrAt(1, 1), 0x1C);
    EXPECT_EQ(TextAt(1, 23), std::string(80, ' ')) << "key label rows untouched";
    EXPECT_EQ(ui::screen.window, ui::WindowRect(9));
}

TEST_F(Screen, RestoreVideoStatePutsBackModeAndClearsInTheSavedColour) {
    video().SetMode(7);
    video().Write(10, 4, {'X', 0x4E});
    // The cursor is placed on the 'X', because the colour to be saved is that of the cell beneath
    // it.
    video().SetCursor(4, 10);
    ui::SaveVideoState();

    // Mode, colour and cursor are all changed, so that none of the later checks passes by chance.
    video().SetMode(3);
    video().Write(0, 0, {'Q', 0x07});
    video().SetCursor(20, 20);
    ui::RestoreVideoState();

    EXPECT_EQ(video().Mode(), 7);
    EXPECT_EQ(video().CursorRow(), 0);
    EXPECT_EQ(video().CursorCol(), 0);
    // Border 4 is the background half of 0x4E.
    EXPECT_EQ(video().Border(), 4);
    // Samples the first cell, the one that held the 'X' and the last one.
    for (auto [col, row] : {std::pair{1, 1}, {11, 5}, {80, 25}}) {
        EXPECT_EQ(CharAt(col, row), ' ');
        EXPECT_EQ(AttrAt(col, row), 0x4E);
    }
}

}  // namespace
