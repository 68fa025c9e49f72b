/*
 * Checks the key labels, the standard menu, the header lines and the nesting of screen contexts by
 * reading back the cells the ui code wrote. The ui calls share global state (ui::context,
 * ui::screen, ui::colours, ui::lastKeyCode), so a test first sets what it depends on, then draws,
 * then looks at the cells and that state. A key has to be queued before a call that waits for one.
 * Probe positions are screen columns and rows from 1; text written in a window lands shifted by
 * the window's origin.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "support/screen_probe.h"
#include "ui/colours.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace {

using probe::AttrAt;
using probe::CharAt;
using probe::TextAt;

class Menus : public ::testing::Test {
protected:
    void SetUp() override { probe::ResetMachine(); }
};

// Pads with blanks, but resize also cuts: a text longer than width would be compared by its first
// width characters only. An empty caption becomes 80 blanks, which is how the cases without
// captions demand a blank row.
std::string Padded(std::string s, std::size_t width = 80) {
    s.resize(width, ' ');
    return s;
}

TEST_F(Menus, KeyLabelsOfSeveralSetsCellByCell) {
    struct Case {
        int activity, set;
        std::string line1, line2;
    } cases[] = {
        {0, 5, "HELP                                                                       EXIT", ""},
        // GET/SAVE: F9 VERIFY RADIO under the F9 slot, between PROGRAM and EXIT.
        {3, 2, "HELP     READ     GET            CLONE            SAVE   PROGRAM  VERIFY   EXIT",
         "       CODEPLUG   FILE           RADIO            FILE   CODEPLUG  RADIO"},
        {1, 1, "MORE   KEYBOARD                  PRINT                           OTHER     EXIT ",
         "HELP     HELP                     HELP                            HELP     HELP"},
        {5, 6, "HELP    CHANGE                    PRINT                                    EXIT",
         "        ARCHIVE                  ARCHIVE"},
        {9, 4, "HELP              COMM           PRINT                    SAVE   RESET     EXIT",
         "                  TEST           SCREEN                         DEFAULT"},
        {2, 15, "HELP                                                                       EXIT",
         std::string(56, ' ')},
        {3, 3, "", ""},  // not listed: empty captions
        {7, 2, "", ""},  // unused activity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("activity " + std::to_string(c.activity) + " set " + std::to_string(c.set));
        probe::ResetMachine();
        ui::SetActivity(c.activity);
        // An attribute unlike the 0x70 of the labels, so that a DrawKeyLabels that leaves its own
        // colour behind is noticed below. SetActivity has to come first because the same set
        // number has other captions in another activity.
        ui::screen.attribute = 0x1E;
        ui::DrawKeyLabels(c.set);
        EXPECT_EQ(TextAt(1, 23), Padded(std::string(ui::kKeyNameRow)));
        EXPECT_EQ(TextAt(1, 24), Padded(c.line1));
        EXPECT_EQ(TextAt(1, 25), Padded(c.line2));
        for (int row = 23; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(col, row), 0x70) << col << "," << row;
        EXPECT_EQ(ui::screen.attribute, 0x1E) << "attribute restored";
        EXPECT_EQ(ui::screen.window, ui::WindowRect(9));
        EXPECT_EQ(ui::context.labelSet, c.set);
    }
}

// Writing the corner cell (80,25) in the normal way would scroll the window, hence the looks at
// rows 22 and 23: a scroll by one would move the label rows up into them.
TEST_F(Menus, MainMenuLabelsEndWithTheSOfToDosInTheLastCell) {
    ui::SetActivity(0);
    ui::DrawKeyLabels(3);
    EXPECT_EQ(TextAt(1, 23), Padded(std::string(ui::kKeyNameRow))) << "nothing scrolled";
    EXPECT_EQ(TextAt(1, 24),
              "HELP   SERVICE    GET    CHANGE   PRINT                          SETUP     EXIT ");
    EXPECT_EQ(TextAt(1, 25),
              "                  SAVE    VIEW                                            TO DOS");
    EXPECT_EQ(AttrAt(80, 25), 0x70);
    EXPECT_EQ(TextAt(1, 22), std::string(80, ' ')) << "the row above the labels is untouched";

    // Another activity's set 3 gets no S.
    ui::SetActivity(5);
    ui::DrawKeyLabels(3);
    // From column 50 to the end of the row are 31 cells: 7 of SUMMARY and 24 blanks, the last of
    // them being the corner cell.
    EXPECT_EQ(TextAt(50, 25), "SUMMARY" + std::string(24, ' '));
}

TEST_F(Menus, EveryCaptionLineFitsTheScreen) {
    for (int a = 0; a <= 9; ++a)
        for (int s = 0; s <= 16; ++s) {
            ui::CaptionLines c = ui::KeyCaptions(a, s);
            EXPECT_LE(c.line1.size(), 80u) << a << "/" << s;
            EXPECT_LE(c.line2.size(), 79u) << a << "/" << s << ": only the main menu's S may reach the corner";
        }
    EXPECT_EQ(ui::KeyCaptions(3, 1).line1, ui::KeyCaptions(2, 1).line1);
    EXPECT_EQ(ui::KeyCaptions(9, 1).line1, ui::KeyCaptions(0, 1).line1);
    EXPECT_NE(ui::KeyCaptions(2, 1).line1, ui::KeyCaptions(0, 1).line1) << "no trailing blank in SERVICE's";
}

TEST_F(Menus, StandardMenuDrawsTheRecordReadsOneKeyAndEmptiesIt) {
    // Item i belongs on screen row 11 + i: items[2] on row 13, items[9] on row 20. Row 11 shows
    // the fixed F1 text whatever items[0] holds.
    ui::context.menu.items[0] = "ignored";
    ui::context.menu.items[2] = "F3  - GET/SAVE";
    ui::context.menu.items[9] = "F10 - EXIT";
    probe::PushKey("F3");
    ui::StandardMenu();

    // Empty title: "Menu With No Name" (17), centred at 40 - 8 = 32 of the work area.
    EXPECT_EQ(TextAt(33, 8, 17), "Menu With No Name");
    // The work area begins at screen column 2, so its column 32 is screen column 33. The title
    // fills columns 33-49 and the line under it has the same length, so column 32 beside the title
    // and column 50 beside the line must be blank.
    EXPECT_EQ(TextAt(32, 8, 1), " ");
    EXPECT_EQ(probe::Cp437At(33, 9, 17), std::string(17, '\xC4'));
    EXPECT_EQ(CharAt(50, 9), ' ');
    EXPECT_EQ(TextAt(9, 11, 10), "F1  - HELP");
    EXPECT_EQ(TextAt(9, 13, 14), "F3  - GET/SAVE");
    EXPECT_EQ(TextAt(9, 20, 10), "F10 - EXIT");
    EXPECT_EQ(TextAt(42, 2, 29), "Select Function Key F1 - F10.");
    EXPECT_EQ(ui::lastKeyCode, ui::key::F3);

    // The record is used up by one call: the next menu starts without title or items, so the
    // caller has to fill it before each call.
    EXPECT_TRUE(ui::context.menu.title.empty());
    for (const auto& item : ui::context.menu.items) EXPECT_TRUE(item.empty());

    ui::context.menu.title = "MAIN MENU";  // 9: column 40 - 4 = 36
    probe::PushKey("F10");
    ui::StandardMenu();
    EXPECT_EQ(TextAt(37, 8, 9), "MAIN MENU");
    EXPECT_EQ(ui::lastKeyCode, ui::key::F10);
}

TEST_F(Menus, ScreenPathShowsItsLast39Characters) {
    // The third path has 41 characters, so its first two, XY, fall off. The second has exactly 39
    // and fills the row to its last cell, where a plain write would scroll.
    struct Case {
        std::string path, shown;
    } cases[] = {
        {"SETUP:COMPUTER", "SETUP:COMPUTER"},
        {std::string(39, 'P'), std::string(39, 'P')},
        {"XY0123456789:0123456789:0123456789:ABCDEF", "0123456789:0123456789:0123456789:ABCDEF"},
    };
    ui::colours.statusLineColour = 15;
    ui::colours.backgroundColour = 1;
    for (const Case& c : cases) {
        probe::ResetMachine();
        ui::SelectWindow(10);
        ui::GoTo(2, 4);
        ui::Write("model line row 2 text");
        ui::context.screenPath = c.path;
        ui::ShowScreenPath();
        EXPECT_EQ(TextAt(2, 5, 39), Padded(c.shown, 39)) << c.path;
        EXPECT_EQ(TextAt(2, 4, 39), std::string(39, ' ')) << "window 4 is cleared, nothing scrolled";
        EXPECT_EQ(AttrAt(40, 5), 0x1F);
        EXPECT_EQ(CharAt(41, 5), ' ') << "nothing beyond the window";
        EXPECT_EQ(ui::screen.window, ui::WindowRect(9));
    }
}

TEST_F(Menus, ModelLine) {
    ui::colours.messageLineColour = 11;
    ui::colours.backgroundColour = 1;
    ui::DrawModelLine("QX71", "M10KVD1KA5AN");
    EXPECT_EQ(TextAt(2, 3, 39), Padded("QX71           Model: M10KVD1KA5AN", 39));
    EXPECT_EQ(AttrAt(2, 3), 0x1B);
    EXPECT_EQ(AttrAt(2, 4), 0x1B) << "both rows of window 3 cleared in its colour";
    EXPECT_EQ(ui::screen.attribute, ui::ColourAttribute(ui::colours.textColour, 1));
}

// Two nested screens below a top screen, left with F10 and with Esc.
TEST_F(Menus, ScreenContextsNestAndEscLeavesEveryLevel) {
    ui::SetActivity(9);
    // Each level keeps the path of the screen around it in a string of its own, which
    // LeaveScreenContext puts back. Sharing one string between two levels would lose the outer
    // path.
    Str41 mainPath, setupPath, computerPath;
    ui::EnterScreenContext(mainPath, "SETUP", 2);
    EXPECT_EQ(ui::context.screenPath, "SETUP");
    EXPECT_EQ(ui::lastKeyCode, ui::key::Neutral);
    EXPECT_EQ(ui::context.labelSet, 2);
    EXPECT_EQ(TextAt(2, 5, 5), "SETUP");

    // The part is appended as it stands, so the caller supplies the colon: SETUP and :COMPUTER
    // give SETUP:COMPUTER.
    ui::EnterScreenContext(setupPath, ":COMPUTER", 4);
    EXPECT_EQ(ui::context.screenPath, "SETUP:COMPUTER");
    EXPECT_EQ(setupPath, "SETUP");
    EXPECT_EQ(ui::lastShownStatus, ui::kNothingShown);
    EXPECT_EQ(ui::context.lastShownFieldPrompt, ui::kNothingShown);

    // F10 leaves one level: the enclosing screen keeps running.
    ui::lastKeyCode = ui::key::F10;
    // LeaveScreen turns the key into the Leave code; LeaveScreenContext then makes it Neutral
    // after F10, but keeps Leave when Esc was the key.
    ui::LeaveScreen();
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);
    ui::LeaveScreenContext(setupPath, 2);
    EXPECT_EQ(ui::lastKeyCode, ui::key::Neutral);
    EXPECT_EQ(ui::context.screenPath, "SETUP");
    EXPECT_EQ(TextAt(2, 5, 39), Padded("SETUP", 39));
    EXPECT_EQ(TextAt(1, 24, 21), "HELP               PC");

    // Esc below: the leave code survives so the setup menu leaves as well.
    ui::EnterScreenContext(setupPath, ":COMPUTER", 4);
    ui::lastKeyCode = ui::key::Esc;
    ui::LeaveScreen();
    ui::LeaveScreenContext(setupPath, 2);
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);
    // The key code is Leave by now, not Esc, so the mark set by the Esc one level below has to
    // outlast this second call.
    ui::LeaveScreen();  // the setup menu's loop sees 6 and ends
    ui::SetActivity(0);
    ui::LeaveScreenContext(mainPath, 3);
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave) << "the main menu replaces it by 26 itself";
    EXPECT_EQ(ui::context.screenPath, "");
    EXPECT_EQ(CharAt(80, 25), 'S');

    // Entering any screen clears the Esc mark.
    ui::EnterScreenContext(mainPath, "GET/SAVE", 2);
    EXPECT_FALSE(ui::context.leftWithEscFlag);
}

TEST_F(Menus, EnterAndLeaveClearTheHeaderAreasAndTheWorkArea) {
    // The areas are filled first, since blank cells after the call mean something only if there
    // was text to clear. The same is done again before leaving.
    ui::ShowStatus(31);
    ui::ShowPrompt(2);
    ui::SelectWindow(9);
    ui::Write("old work");
    Str41 saved;
    ui::EnterScreenContext(saved, "PRINT", 3);
    EXPECT_EQ(TextAt(42, 4, 38), std::string(38, ' '));
    EXPECT_EQ(TextAt(2, 7, 8), "        ");

    ui::ShowStatus(31);
    ui::ShowPrompt(2);
    ui::LeaveScreenContext(saved, 3);
    EXPECT_EQ(TextAt(42, 4, 38), std::string(38, ' '));
    EXPECT_EQ(TextAt(42, 2, 38), std::string(38, ' '));
    EXPECT_TRUE(ui::messageLines.line1.empty());
    EXPECT_TRUE(ui::statusLines.line1.empty());
}

}  // namespace
