/*
 * Draws prompts and status messages on a reset machine and reads the characters and attributes
 * back from the screen to check them. Both areas span columns 42 to 79, the prompt on rows 2-3 and
 * the status line on rows 4-5. The code under test keeps the last number shown and the stored
 * strings in globals that later calls depend on, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace {

using probe::AttrAt;
using probe::TextAt;

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override {
        probe::ResetMachine();
        // These three values fix the attributes expected below, as background * 16 + text colour:
        // 1 * 16 + 15 is 0x1F for the status line, 1 * 16 + 11 is 0x1B for the prompt.
        ui::colours.statusLineColour = 15;
        ui::colours.messageLineColour = 11;
        ui::colours.backgroundColour = 1;
    }
    uint64_t now() { return platform::Pc().clock->NowMicros(); }
};

// Pads with blanks to the 38 columns of a row, so a comparison also proves that nothing of an
// earlier, longer text is left. The resize would cut a longer string as well.
std::string Padded(std::string_view s) {
    std::string r(s);
    r.resize(38, ' ');
    return r;
}

// Status 77 and prompt 86 lie past the end of their tables, since the loops at the end demand a
// text for each number up to the count. Such a number, like 0 or a negative one, gives two empty
// lines.
TEST_F(StatusLine, TablesHoldTheirTextsByNumber) {
    struct Case {
        bool status;
        int number;
        std::string_view line1, line2;
    } cases[] = {
        {true, 1, "Accessing Serial Bus.", ""},
        {true, 4, "Decoding Codeplug Data. Please Wait.", ""},
        {true, 7, "Key Not Defined.  See Menu Below.", ""},
        {true, 36, "No Trunking PERSONALITY Has Been", " Defined."},
        {true, 73, "Entered Value Causes The Available", "Number of Modes to Exceed MAX MODES"},
        {true, 76, "Error Occured, Contact Your Supervisor", ""},
        {true, 77, "", ""},
        {true, 0, "", ""},
        {false, 1, "Select Function Key F1 - F10.", ""},
        {false, 14, "View Only. Field May NOT Be Changed.", ""},
        {false, 29, "Press F2 To Retry Or", " Press F10 To Abort."},
        {false, 55, "Enter Phone Number (16 Digit Max).", " Use \"P\" For Pause.  Ex:  9P5551234"},
        {false, 63, " Enter DTMF Unit ID (1 to 6 Digits)", " Use \"P\" For Pause.  Ex:  9P1234"},
        {false, 69, " Refer To Radio-Wide Configuration.", "QSD-1200 Signalling Is Disabled."},
        {false, 85, "Select Function Key F1 - F10.", " Use PgUp / PgDn To View More."},
        {false, 86, "", ""},
        {false, -4, "", ""},
    };
    for (const Case& c : cases) {
        ui::MessageText t = c.status ? ui::StatusMessageText(c.number) : ui::PromptText(c.number);
        EXPECT_EQ(t.line1, c.line1) << (c.status ? "status " : "prompt ") << c.number;
        EXPECT_EQ(t.line2, c.line2) << (c.status ? "status " : "prompt ") << c.number;
        // Where each stands: the status line on rows 4-5, the prompt on
        // rows 2-3, from column 42.
        if (c.number <= 0) continue;
        const int row = c.status ? 4 : 2;
        if (c.status)
            ui::ShowStatus(c.number);
        else
            ui::ShowPrompt(c.number);
        // 77 is shown straight after 76, whose text fills all 38 columns, so this also checks that
        // a number without a text wipes the row.
        EXPECT_EQ(TextAt(42, row, 38), Padded(c.line1)) << (c.status ? "status " : "prompt ") << c.number;
        EXPECT_EQ(TextAt(42, row + 1, 38), Padded(c.line2)) << (c.status ? "status " : "prompt ") << c.number;
    }
    for (int n = 1; n <= ui::kStatusMessageCount; ++n) {
        EXPECT_FALSE(ui::StatusMessageText(n).line1.empty()) << "status " << n;
        EXPECT_LE(ui::StatusMessageText(n).line1.size(), 38u) << "status " << n;
        EXPECT_LE(ui::StatusMessageText(n).line2.size(), 38u) << "status " << n;
    }
    for (int n = 1; n <= ui::kPromptCount; ++n) EXPECT_FALSE(ui::PromptText(n).line1.empty()) << n;
}

TEST_F(StatusLine, ShowsBothLinesInItsColourAndReturnsToTheWorkArea) {
    // Differs from the 0x1F the status line is drawn in, so a call that failed to put the
    // attribute back would show up below.
    ui::screen.attribute = 0x1E;
    ui::ShowStatus(15);
    EXPECT_EQ(TextAt(42, 4, 38), Padded("Value Outside Range For This Model."));
    EXPECT_EQ(TextAt(42, 5, 38), Padded(" Please Refer To Service Manual."));
    EXPECT_EQ(AttrAt(42, 4), 0x1F);
    EXPECT_EQ(AttrAt(79, 5), 0x1F);
    EXPECT_EQ(ui::screen.attribute, 0x1E);
    EXPECT_EQ(ui::screen.window, ui::WindowRect(9));
    EXPECT_EQ(ui::lastShownStatus, 15);
    EXPECT_EQ(ui::statusLines.line1, "Value Outside Range For This Model.");

    // The first flag makes the text blink: bit 0x80 on top of 0x1F gives 0x9F. The second flag,
    // used further down, makes the message timed.
    ui::ShowStatus(true, false, 16);
    EXPECT_EQ(AttrAt(42, 4), 0x9F) << "blinking text";
    EXPECT_EQ(AttrAt(79, 4), 0x1F) << "the blanks of the cleared line do not blink";

    // A stored colour that already blinks (16-31) still blinks: the blink
    // bit is set, not added on top (which would carry out of it).
    ui::colours.statusLineColour = 20;
    ui::ShowStatus(true, false, 17);
    // 20 is 16 + 4, so the blink bit 0x80, background 0x10 and text colour 4 combine to 0x94.
    EXPECT_EQ(AttrAt(42, 4), 0x94) << "blinking red stays blinking red";
    ui::colours.statusLineColour = 15;

    // Number 0 clears both the rows and the stored strings, whereas a timed message that runs out
    // clears only the rows.
    ui::ShowStatus(0);
    EXPECT_EQ(TextAt(42, 4, 38), std::string(38, ' '));
    EXPECT_EQ(AttrAt(42, 4), 0x1F);
    EXPECT_TRUE(ui::statusLines.line1.empty());
}

TEST_F(StatusLine, TheSameNumberTwiceIsDrawnOnceUntilAScreenIsEntered) {
    ui::ShowStatus(7);
    // Write counts columns and rows from 0 and the probe from 1, so cell (41, 3) here is (42, 4)
    // below. The mark survives only if the second call draws nothing.
    platform::Pc().video.Write(41, 3, {'#', 0x07});  // mark a cell of the line
    ui::ShowStatus(7);
    EXPECT_EQ(probe::CharAt(42, 4), '#') << "not drawn again";

    Str41 saved;
    ui::EnterScreenContext(saved, "X", 2);
    platform::Pc().video.Write(41, 3, {'#', 0x07});
    ui::ShowStatus(7);
    EXPECT_EQ(TextAt(42, 4, 8), "Key Not ") << "drawn again after entering a screen";
}

// Custom texts have no number of their own, so the check for a repeated number must not hold them
// back: the second text has to replace the first, and its empty second line has to wipe "line
// two".
TEST_F(StatusLine, CustomTextWithMinusOneIsDrawnEveryTime) {
    ui::ShowStatusText("First custom", "line two");
    EXPECT_EQ(TextAt(42, 4, 12), "First custom");
    EXPECT_EQ(TextAt(42, 5, 8), "line two");
    ui::ShowStatusText("Second custom", "");
    EXPECT_EQ(TextAt(42, 4, 13), "Second custom");
    EXPECT_EQ(TextAt(42, 5, 8), std::string(8, ' '));
    // Shows that -1 draws whatever the stored strings hold at that moment, even when they were set
    // directly.
    ui::statusLines.line1 = "Third";
    ui::ShowStatus(-1);
    EXPECT_EQ(TextAt(42, 4, 6), "Third ");

    ui::ShowPromptText("Prompt A", "Prompt B");
    EXPECT_EQ(TextAt(42, 2, 8), "Prompt A");
    EXPECT_EQ(TextAt(42, 3, 8), "Prompt B");
    EXPECT_EQ(AttrAt(42, 2), 0x1B);
}

TEST_F(StatusLine, TimedMessageStaysTwoSecondsThenGoes) {
    std::string seen;
    uint64_t start = now();
    // ShowStatus returns only after the wait, so the screen has to be read from inside it. The
    // listener keeps the first text it sees, because later calls may come after the line is
    // cleared.
    platform::Pc().clock->AddTimeListener([&] {
        if (seen.empty()) seen = TextAt(42, 4, 19);
    });
    ui::ShowStatus(false, true, 31);
    EXPECT_EQ(seen, "Archive Updated OK.") << "on screen while the call waits";
    const uint64_t waited = now() - start;
    // Two seconds in microseconds, with up to 20 milliseconds allowed on top for the steps of the
    // wait.
    EXPECT_GE(waited, 2000000u);
    EXPECT_LE(waited, 2020000u);
    EXPECT_EQ(TextAt(42, 4, 38), std::string(38, ' '));
    EXPECT_EQ(ui::statusLines.line1, "Archive Updated OK.") << "the strings stay";
}

TEST_F(StatusLine, LongLinesNeverScrollTheHeader) {
    // A second line that fills its row to the window's last cell.
    ui::ShowStatusText("Top", Str41(std::string(38, 'x')));
    EXPECT_EQ(TextAt(42, 4, 3), "Top");
    EXPECT_EQ(TextAt(42, 5, 38), std::string(38, 'x'));
    // Each line is three characters too long for its row. The rest must be cut, not wrapped, or it
    // would run into the row below.
    ui::ShowPromptText(Str41(std::string(41, 'a')), Str41(std::string(41, 'b')));
    EXPECT_EQ(TextAt(42, 2, 38), std::string(38, 'a'));
    EXPECT_EQ(TextAt(42, 3, 38), std::string(38, 'b'));
    EXPECT_EQ(TextAt(42, 4, 3), "Top") << "the status line below is untouched";
}

TEST_F(StatusLine, PromptZeroLeavesTheLineBlankInItsColour) {
    ui::ShowPrompt(33);
    EXPECT_EQ(TextAt(42, 2, 29), "Use PgUp / PgDn To View Help.");
    EXPECT_EQ(TextAt(42, 3, 29), " Press F10 To Return To Menu.");
    ui::ShowPrompt(0);
    EXPECT_EQ(TextAt(42, 2, 38), std::string(38, ' '));
    EXPECT_EQ(TextAt(42, 3, 38), std::string(38, ' '));
    // Column 60 lay within the text of prompt 33, so its attribute shows that the cleared cell was
    // given the prompt's colour.
    EXPECT_EQ(AttrAt(60, 3), 0x1B);
}

}  // namespace
