/*
 * Opens message boxes over a screen that is already full and checks their geometry, captions,
 * accepted keys and prompts, and that closing one puts back what was there. ShowMessageBox returns
 * after an accepted key, so the tests feed keys from a hook that runs when the key reader finds
 * its queue empty. The hook is also the moment at which the open box can be seen: it can take a
 * snapshot, and the checks read that copy after the call has returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "ui/colours.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace {

using probe::AttrAt;
using probe::CharAt;
using probe::TextAt;
using Screen = std::array<platform::Cell, platform::kScreenCols * platform::kScreenRows>;

// Builds the screen under the box, and RunBox plays the keys. The framework runs SetUp once per
// test, so tests that loop over cases call it again to start each box from the same screen.
class MessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        probe::ResetMachine();
        ui::colours.highlightColour = 15;
        ui::colours.backgroundColour = 1;
        // A main-menu-like screen under the box.
        ui::NormalColour();
        ui::SelectWindow(10);
        ui::ClearWindow();
        ui::DrawScreenFrame();
        ui::SetActivity(0);
        ui::DrawKeyLabels(3);
        ui::ShowPrompt(1);
        ui::ShowStatus(0);
        ui::SelectWindow(9);
        // Each work area row gets a letter of its own, so a cell shows which row it came from.
        // Area row r is screen row r + 6: screen row 18 is area row 12 and holds 'm'.
        for (int row = 1; row <= 15; ++row) {
            ui::GoTo(1, row);
            ui::Write(std::string(77, static_cast<char>('a' + row)));  // 78 would scroll
        }
    }

    // Runs the box; `whileOpen` sees the screen at its first key wait, then
    // the keys are typed one per wait.
    void RunBox(const Str41& l1, const Str41& l2, const Str41& l3, const Str41& l4, int type,
                std::vector<std::string> keys, Screen* whileOpen = nullptr) {
        std::size_t next = 0;
        // One key per wait, so a refused key is dealt with before the next one arrives. The
        // snapshot is taken while next is still 0, before the first key changes anything. When the
        // keys run out, the throw ends the test instead of leaving the box waiting.
        probe::Keys().SetStarvedHook([&] {
            if (next == 0 && whileOpen) *whileOpen = probe::Snapshot();
            if (next < keys.size()) probe::PushKey(keys[next++]);
            else throw std::runtime_error("the box wants more keys");
        });
        // The last argument is the label set in force again once the box has closed, here the set
        // 3 that SetUp draws.
        ui::ShowMessageBox(l1, l2, l3, l4, type, 3);
    }
};

// Like TextAt, but from a snapshot and as raw character codes, so frame characters compare as code
// page 437 bytes. Column and row count from 1: (20,11) is index 10 * 80 + 19 = 819.
std::string Cells(const Screen& s, int col, int row, int len) {
    std::string out;
    for (int i = 0; i < len; ++i) out += static_cast<char>(s[(row - 1) * 80 + col - 1 + i].ch);
    return out;
}
uint8_t Attr(const Screen& s, int col, int row) { return s[(row - 1) * 80 + col - 1].attr; }

TEST_F(MessageBox, GeometryForTwoThreeAndFourLines) {
    struct Case {
        Str41 l3, l4;
        int interior;
    } cases[] = {
        {"", "", 5},
        {"Third line", "", 6},
        {"Third line", "Line four", 7},
        {"", "Line four", 7},  // line 3 only counts when line 4 is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("interior " + std::to_string(c.interior));
        SetUp();
        Screen open{};
        RunBox("Press F10 to Exit to DOS or", "Press F2 to Continue.", c.l3, c.l4, -1, {"F2"},
               &open);
        const int n = c.interior;
        // Interior row r is screen row r + 11, and the bottom edge follows the last one. Two lines
        // give n = 5: text on rows 13 and 14, keys on 16, edge on 17; four lines give n = 7 and an
        // edge on 19.
        const int bottom = n + 12;
        EXPECT_EQ(ui::MessageBoxInteriorRows(c.l3, c.l4), n);
        // Frame on columns 20-61, rows 11..n+12.
        EXPECT_EQ(Cells(open, 20, 11, 42), "\xDA" + std::string(40, '\xC4') + "\xBF");
        for (int row = 12; row < bottom; ++row) {
            EXPECT_EQ(Cells(open, 20, row, 1), "\xB3") << row;
            EXPECT_EQ(Cells(open, 61, row, 1), "\xB3") << row;
        }
        // Only the two cells at each end of the edge can be checked as frame, because the captions
        // cover columns 22-59.
        EXPECT_EQ(Cells(open, 20, bottom, 2), "\xC0\xC4");
        EXPECT_EQ(Cells(open, 60, bottom, 2), "\xC4\xD9");
        EXPECT_EQ(Cells(open, 20, bottom + 1, 1), std::string(1, static_cast<char>('a' + bottom + 1 - 6)))
            << "the row below the frame is not covered";
        // Lines centred at 41 - l/2 on interior rows 2.. (screen 13..).
        EXPECT_EQ(Cells(open, 41 - 27 / 2, 13, 27), "Press F10 to Exit to DOS or");
        // Whole division drops the half: 27 characters start at 41 - 13 = 28, and 21 start at 41 -
        // 10 = 31.
        EXPECT_EQ(Cells(open, 41 - 21 / 2, 14, 21), "Press F2 to Continue.");
        EXPECT_EQ(Cells(open, 21, 12, 40), std::string(40, ' ')) << "interior row 1 blank";
        if (!c.l3.empty()) {
            EXPECT_EQ(Cells(open, 36, 15, 10), "Third line");
        }
        // Line four has the fixed row 16, with or without a third line above it.
        if (!c.l4.empty()) {
            EXPECT_EQ(Cells(open, 37, 16, 9), "Line four");
        }
        EXPECT_EQ(Attr(open, 30, 13), 0x4F) << "highlight on red";
        // Key row on interior row n, captions on the frame's bottom edge.
        EXPECT_EQ(Cells(open, 22, n + 11, 38), "      F2                    F10       ");
        EXPECT_EQ(Cells(open, 22, bottom, 38), "   CONTINUE                 QUIT      ");
        EXPECT_EQ(Attr(open, 22, bottom), 0x70);
        EXPECT_EQ(Attr(open, 59, n + 11), 0x70);
        // Header while open: prompt 3, empty key captions (set 10).
        EXPECT_EQ(Cells(open, 42, 2, 21), "Press F2 To Continue.");
        EXPECT_EQ(Cells(open, 1, 24, 80), std::string(80, ' '));
        EXPECT_EQ(Cells(open, 1, 25, 80), std::string(80, ' '));
    }
}

TEST_F(MessageBox, KeyAndCaptionRowsOfEveryTypeStayInsideTheFrame) {
    // Two-line boxes: key row on screen row 16, captions on the frame's
    // bottom edge, row 17, columns 22-59.  The frame cells either side of
    // the caption row must survive (a caption one blank too long would
    // write over the edge at column 60).
    struct Case {
        int type;
        std::string keyRow, captionRow;
    } cases[] = {
        {-1, "      F2                    F10       ", "   CONTINUE                 QUIT      "},
        {0, "                  F2                  ", "               CONTINUE               "},
        {1, "      F2                    F10       ", "   CONTINUE                ABORT      "},
        {2, "      F2                    F10       ", "     RETRY                 ABORT      "},
        {3, "     F2          F3           F10     ", "    MAIN      AUXILIARY      ABORT    "},
        {4, "                  F2                  ", "                 EXIT                 "},
        {5, "      F1                    F2        ", "     HELP                CONTINUE     "},
        {6, "      F2                    F10       ", " PROGRAM AGAIN             LEAVE      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        SetUp();
        Screen open{};
        RunBox("Line one", "Line two", "", "", c.type, {"F2"}, &open);
        EXPECT_EQ(Cells(open, 22, 16, 38), c.keyRow);
        EXPECT_EQ(Cells(open, 22, 17, 38), c.captionRow);
        EXPECT_EQ(Cells(open, 20, 17, 2), "\xC0\xC4");
        EXPECT_EQ(Cells(open, 60, 17, 2), "\xC4\xD9");
        EXPECT_EQ(Attr(open, 60, 17), Attr(open, 20, 17)) << "frame colour kept";
    }
}

TEST_F(MessageBox, ClosingRestoresEveryCellItCovered) {
    const Screen before = probe::Snapshot();
    const ui::TwoLines promptBefore = ui::messageLines;
    // Four lines make the tallest box, and the refused F3 also writes to the status line, so the
    // comparison covers the header as well as the box.
    RunBox("!!! WARNING !!!", "Codeplug Modifications Have", "NOT Been PROGRAMMED or SAVED",
           "And Will Be Lost.", 1, {"F3", "F10"});
    EXPECT_EQ(ui::lastKeyCode, ui::key::F10);
    const Screen after = probe::Snapshot();
    for (int i = 0; i < 80 * 25; ++i)
        ASSERT_TRUE(after[i] == before[i]) << "cell " << i % 80 + 1 << "," << i / 80 + 1;
    EXPECT_EQ(ui::messageLines.line1, promptBefore.line1);
    EXPECT_EQ(ui::lastShownStatus, 0);
    EXPECT_EQ(ui::context.labelSet, 3);
}

TEST_F(MessageBox, KeysEachTypeAccepts) {
    struct Case {
        int type;
        std::vector<std::string> keys;  // the last one is accepted
        uint8_t result;
        uint64_t beeps;  // refusals by the box plus those of the key reader
    } cases[] = {
        {0, {"F10", "F1", "F2"}, ui::key::F2, 2},
        {-1, {"F10"}, ui::key::F10, 0},
        {1, {"F3", "Enter", "F10"}, ui::key::F10, 2},
        {2, {"F1", "F2"}, ui::key::F2, 1},
        {3, {"F3"}, ui::key::F3, 0},
        {4, {"F10", "F3", "F2"}, ui::key::F2, 2},
        {5, {"F3", "F1"}, ui::key::F1, 1},
        {5, {"F10"}, ui::key::F10, 0},
        {6, {"F3", "F10"}, ui::key::F10, 1},
        {6, {"F2"}, ui::key::F2, 0},
        {0, {"n", "F2"}, ui::key::F2, 1},  // refused by the key reader itself
        // The alignment question takes its two answers and nothing else:
        // no F10 that would leave the choice unmade.
        {7, {"F10", "F3", "F8"}, ui::key::F8, 2},
        {7, {"F1", "F2"}, ui::key::F2, 1},
        {0, {"F8", "F2"}, ui::key::F2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " last key " + c.keys.back());
        SetUp();
        // The counter is read before and after, and a case expects one beep per refused key: F10,
        // F1, F2 on type 0 gives 2.
        const uint64_t beepsBefore = probe::Beeps();
        RunBox("Line one", "Line two", "", "", c.type, c.keys);
        EXPECT_EQ(ui::lastKeyCode, c.result);
        EXPECT_EQ(probe::Beeps() - beepsBefore, c.beeps);
    }
    // Asks the rule directly for what the typed keys do not cover: F2 closes every type from -1 to
    // 7, F8 type 7 alone, Enter and Esc none.
    for (int type = -1; type <= 7; ++type) {
        EXPECT_EQ(ui::MessageBoxAccepts(type, ui::key::F8), type == 7) << "type " << type;
        EXPECT_TRUE(ui::MessageBoxAccepts(type, ui::key::F2));
        EXPECT_FALSE(ui::MessageBoxAccepts(type, ui::key::Enter));
        EXPECT_FALSE(ui::MessageBoxAccepts(type, ui::key::Esc));
    }
}

TEST_F(MessageBox, RefusedKeyShowsStatusSevenWhileOpen) {
    std::string statusSeen;
    int waits = 0;
    probe::Keys().SetStarvedHook([&] {
        // The first wait supplies the key to be refused. The second comes after the refusal has
        // been shown and before F2 removes the box, so that is when the status can be read.
        ++waits;
        if (waits == 1) probe::PushKey("F10");
        else if (waits == 2) {
            statusSeen = TextAt(42, 4, 33);
            probe::PushKey("F2");
        }
    });
    ui::ShowMessageBox("A", "B", "", "", 0, 3);
    EXPECT_EQ(statusSeen, "Key Not Defined.  See Menu Below.");
    EXPECT_EQ(TextAt(42, 4, 38), std::string(38, ' ')) << "empty again after the box";
}

TEST_F(MessageBox, PromptsPerTypeAndTheReadyMadeMemoryBox) {
    struct Case {
        int type;
        std::string line1, line2;
    } cases[] = {
        {1, "Press F10 To Abort.", ""},
        {2, "Press F2 To Retry Or", " Press F10 To Abort."},
        {3, "", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        Screen open{};
        RunBox("x", "y", "", "", c.type, {"F10"}, &open);
        // Padded to the 38 columns of the header, so that a remainder of the prompt shown by SetUp
        // would fail; type 3 asks for two blank rows.
        std::string l1 = c.line1, l2 = c.line2;
        l1.resize(38, ' ');
        l2.resize(38, ' ');
        EXPECT_EQ(Cells(open, 42, 2, 38), l1) << "type " << c.type;
        EXPECT_EQ(Cells(open, 42, 3, 38), l2) << "type " << c.type;
    }

    SetUp();
    Screen open{};
    // This box is not opened through RunBox, so it needs a hook of its own. A lone CONTINUE on the
    // caption row is the layout of type 0.
    probe::Keys().SetStarvedHook([&] {
        open = probe::Snapshot();
        probe::PushKey("F2");
    });
    ui::ShowInsufficientMemoryBox(3);
    EXPECT_EQ(Cells(open, 41 - 14, 13, 28), "There Is Insufficient Memory");
    EXPECT_EQ(Cells(open, 41 - 10, 14, 21), "To Use This Function.");
    EXPECT_EQ(Cells(open, 22, 17, 38), "               CONTINUE               ");
}

}  // namespace
