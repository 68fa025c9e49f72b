// The screen colour configuration: wrapping steps, live redraw, the monitor
// type, save and reset, and the memory refusal.
#include <functional>
#include <vector>

#include "setup/config_screens.h"
#include "setup/setup_screens.h"
#include "setup_fixture.h"
#include "ui/colours.h"
#include "ui/status_line.h"

namespace setuptest {
namespace {

// Each closure is one step. RunScreen calls the next one when the screen asks for a key and none
// is queued, so a step first checks what the previous keys did and then queues new ones. The last
// step must queue a key that leaves the screen.
class ColourConfigTest : public SetupTest {
protected:
    void Run(std::vector<std::function<void()>> steps) {
        RunScreen(setup::ColourConfiguration, std::move(steps));
    }
    static void Down() { Ext(platform::scan::Down); }
    static void Up() { Ext(platform::scan::Up); }
    // Cell 0,0 is the corner of the outer frame, so one cell is enough to tell which colours the
    // frame was last drawn in.
    static uint8_t FrameAttr() { return platform::Pc().video.Read(0, 0).attr; }
};

TEST(ColourStep, WrapsWithinTheRange) {
    struct Case {
        uint8_t from;
        bool up;
        int count;
        uint8_t to;
    };
    // The count is the size of the range, so its highest colour is count - 1. The last case starts
    // outside its range: 12 down is 11, and 11 modulo 8 gives 3, so a stored value that is too
    // large comes back into range with one step.
    for (Case c : {Case{0, false, 16, 15}, Case{15, true, 16, 0}, Case{7, true, 8, 0},
                   Case{0, false, 8, 7}, Case{3, true, 16, 4}, Case{12, false, 8, 3}})
        EXPECT_EQ(setup::StepColour(c.from, c.up, c.count), c.to)
            << int(c.from) << (c.up ? " up" : " down") << " of " << c.count;
}

TEST_F(ColourConfigTest, DrawsFieldsWithDotFilledNames) {
    Run({[this] {
        EXPECT_EQ(WorkText(32, 2, 16), "CONFIGURE SCREEN");
        EXPECT_EQ(WorkText(32, 3, 16), std::string(16, '\xC4'));
        // The name's 12 characters, 15 blanks and the 5 of the value make 32, which puts the
        // monitor value at column 31. The colour values below start at column 26 and are 10 wide,
        // padded on the left with dots: four dots and "Yellow".
        EXPECT_EQ(WorkText(4, 5, 32), "MONITOR TYPE" + std::string(15, ' ') + "Color");
        EXPECT_EQ(WorkText(5, 6, 31), "Text" + std::string(17, ' ') + "....Yellow");
        EXPECT_EQ(WorkText(5, 10, 31), "Background" + std::string(11, ' ') + "......Blue");
        EXPECT_EQ(WorkText(5, 11, 31), "Screen Outline       ....Lt Red");
        EXPECT_EQ(StatusLine(), "");  // the sample is on the second status row
        EXPECT_EQ(ScreenText(42, 5, 12), "Status Lines");
        EXPECT_EQ(ScreenText(42, 2, 31), "Use UP / DOWN Arrows To Enable.");
        EXPECT_EQ(platform::Pc().video.Border(), ui::colours.backgroundColour);
        F(10);
    }});
}

TEST_F(ColourConfigTest, StepsWrapAndTheScreenRedrawsAtOnce) {
    // Both fields start at the edge of their range, so a single step has to wrap: text has 16
    // colours (0 down to 15), background has 8 (7 up to 0).
    ui::colours.textColour = 0;
    ui::colours.backgroundColour = 7;
    Run({[] {
             Type("\t");  // Text
             Down();
         },
         [this] {
             EXPECT_EQ(ui::colours.textColour, 15);
             // The field being edited shows its plain text in reverse.
             EXPECT_EQ(WorkText(26, 6, 10), "     White");
             // Attribute 0x70 is black on light grey. It is read from the raw video cell, which
             // counts from zero over the whole screen, while WorkText counts inside the work
             // window.
             EXPECT_EQ(platform::Pc().video.Read(26, 11).attr, 0x70);
             // Four tabs go from Text on row 6 to Background on row 10. Leaving Text is also what
             // brings its dots back, as the next step checks.
             Type("\t\t\t\t");  // Background
             Up();
         },
         [this] {
             EXPECT_EQ(ui::colours.backgroundColour, 0);
             EXPECT_EQ(WorkText(26, 10, 10), "     Black");
             EXPECT_EQ(WorkText(26, 6, 10), ".....White");  // the others dot-filled
             // Frame, status sample and key captions come back in the new colours.
             EXPECT_EQ(FrameAttr(), ui::ColourAttribute(ui::colours.screenOutlineColour, 0));
             EXPECT_EQ(platform::Pc().video.Border(), 0);
             EXPECT_EQ(ScreenText(1, 23, 3), " F1");
             Type("\t");  // Screen Outline
             Up();
         },
         [this] {
             // The outline was left at its default, 12 (Lt Red), so one step up gives 13 and no
             // wrap is involved.
             EXPECT_EQ(ui::colours.screenOutlineColour, 13);
             EXPECT_EQ(FrameAttr(), ui::ColourAttribute(13, 0));
             F(10);
         }});
    EXPECT_FALSE(ConfigWritten());  // kept for the run only
    EXPECT_EQ(ui::colours.textColour, 15);
}

TEST_F(ColourConfigTest, MonitorTypeLoadsTheWholeSet) {
    // The two reference sets come from the reset service itself, so the test does not repeat their
    // values. Colour is loaded last, which leaves the screen to start from that set.
    services::ResetSettings(services::reset::MonochromeColours);
    const ui::Colours mono = ui::colours;
    services::ResetSettings(services::reset::ColourColours);
    const ui::Colours colour = ui::colours;
    // Neither value belongs to a set. The popup outline is the same in both sets, so without a
    // foreign value here the check after the switch would pass even if that colour were not
    // loaded.
    ui::colours.textColour = 2;
    ui::colours.popupOutlineColour = 3;
    Run({[] { Down(); },
         [&, this] {
             EXPECT_EQ(WorkText(31, 5, 5), " Mono");
             EXPECT_EQ(ui::colours.textColour, mono.textColour);
             EXPECT_EQ(ui::colours.popupOutlineColour, mono.popupOutlineColour);
             EXPECT_EQ(ui::colours.storedColour, mono.storedColour);
             Up();
         },
         [&, this] {
             EXPECT_EQ(WorkText(31, 5, 5), "Color");
             EXPECT_EQ(ui::colours.messageLineColour, colour.messageLineColour);
             EXPECT_EQ(ui::colours.storedColour, colour.storedColour);
             F(10);
         }});
}

TEST_F(ColourConfigTest, HomeAndF8LandOnTheTextField) {
    // Equal starting values show which field a step reached: after Home and Up, Text must be 6 and
    // Status Line still 5.
    ui::colours.textColour = 5;
    ui::colours.statusLineColour = 5;
    Run({[] {
             Type("\t\t");  // Status Line
             Ext(platform::scan::Home);
             Up();          // lands on Text, not on MONITOR TYPE
         },
         [this] {
             EXPECT_EQ(ui::colours.textColour, 6);
             EXPECT_EQ(ui::colours.statusLineColour, 5);
             Type("\t\t");
             F(8);
             Up();
         },
         [this] {
             EXPECT_TRUE(ConfigWritten());
             EXPECT_EQ(ui::colours.textColour, 7);
             F(2);
         },
         [this] {
             EXPECT_EQ(StatusLine(), "Not A Valid Entry.");
             EXPECT_EQ(Beeps(), 1u);
             F(10);
         }});
    // Memory is put back to defaults before the read, so the 6 can come from the file alone. F8
    // saved it before the last Up made the value 7 in memory.
    settings::settings = settings::Settings{};
    ui::colours = ui::kColourDefaults;
    ASSERT_EQ(services::ReadConfiguration(), 0);
    EXPECT_EQ(ui::colours.textColour, 6);  // saved before the last step
}

TEST_F(ColourConfigTest, F9ResetsByTheMonitor) {
    platform::Pc().video.SetMonochrome(true);
    // The reset is used here to capture the monochrome set. The defaults are then put back and one
    // colour spoiled, so that F9 has something to change.
    services::ResetSettings(services::reset::MonochromeColours);
    const ui::Colours mono = ui::colours;
    ui::colours = ui::kColourDefaults;
    ui::colours.highlightColour = 1;
    Run({[] { F(9); },
         [&, this] {
             EXPECT_EQ(ui::colours.highlightColour, mono.highlightColour);
             EXPECT_EQ(ui::colours.textColour, mono.textColour);
             EXPECT_EQ(WorkText(31, 5, 5), " Mono");
             F(10);
         }});
}

TEST_F(ColourConfigTest, NoMemoryLeavesAtOnceAndGivesBlocksBack) {
    auto& pool = *platform::Pc().memory;
    pool.SetSizeParagraphs(30);  // room for the field list only
    const uint32_t freeBefore = pool.FreeParagraphs();
    // The screen is called directly because it should return without asking for a key. If it did
    // wait, the hook from SetUp would press Esc in the end and TearDown would fail the test.
    setup::ColourConfiguration(2);
    EXPECT_EQ(pool.FreeParagraphs(), freeBefore);
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(StatusLine(), "");
}

TEST_F(ColourConfigTest, BlocksAreGivenBackAfterTheScreen) {
    auto& pool = *platform::Pc().memory;
    const uint32_t freeBefore = pool.FreeParagraphs();
    Run({[&] {
        // Proves that the open screen does hold memory. Without this, the equal count afterwards
        // would also pass for a screen that allocated nothing.
        EXPECT_LT(pool.FreeParagraphs(), freeBefore);
        F(10);
    }});
    EXPECT_EQ(pool.FreeParagraphs(), freeBefore);
}

}  // namespace
}  // namespace setuptest
