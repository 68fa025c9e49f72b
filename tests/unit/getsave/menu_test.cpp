// The GET/SAVE menu itself: its image buffer, the keys it does not take,
// the press-twice arming of CLONE and PROGRAM, and how it is left.  Nothing
// here reaches a radio.
#include <gtest/gtest.h>

#include "codeplug/records.h"
#include "getsave/getsave_menu.h"
#include "getsave/getsave_state.h"
#include "getsave_fixture.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/status_line.h"

namespace {

using namespace getsave_test;

class GetSaveMenuTest : public Fixture {
protected:
    // The message line (screen columns 42-79, rows 2-3) at the last wait
    // for a key before the one the test is at.
    static std::string MessageLine(const std::vector<std::string>& screen) { return screen[1].substr(41, 38); }
};

TEST_F(GetSaveMenuTest, DrawsItsMenuAndFillsTheImageBufferOnEveryEntry) {
    for (int entry = 0; entry < 2; ++entry) {
        int checked = 0;
        Keys().onKeyWait = [&] {
            const uint8_t* image = getsave::getSaveState.image;
            ASSERT_NE(image, nullptr);
            for (int i = 0; i <= 2560; ++i) ASSERT_EQ(image[i], 0xFF) << "byte " << i;
            EXPECT_EQ(image[2561], 0x00);  // the last byte is not filled
            ++checked;
        };
        Press({F10});
        getsave::GetSaveMenu(3);
        Keys().onKeyWait = nullptr;
        EXPECT_GT(checked, 0);
        EXPECT_EQ(getsave::getSaveState.image, nullptr);  // given back
    }
    EXPECT_TRUE(Saw("GET / SAVE MENU"));
    EXPECT_TRUE(Saw("F8  - PROGRAM Data Into Radio Codeplug (Requires PXU)"));
    EXPECT_TRUE(Saw("F5  - CLONE (Copy) Codeplug Data To Another Radio"));
    EXPECT_TRUE(Saw("F9  - VERIFY Radio Codeplug Against Data (Requires PXU)"));
    EXPECT_TRUE(Saw("F10 - EXIT/Return To MAIN Menu"));
    // Key captions of set 2 of activity 3 while the menu ran.
    EXPECT_TRUE(Saw("HELP     READ     GET            CLONE            SAVE   PROGRAM  VERIFY   EXIT"));
}

TEST_F(GetSaveMenuTest, F10LeavesOneLevelAndEscReturnsToTheMainMenu) {
    struct Case {
        int key;
        uint8_t lastKey;
        bool leftWithEsc;
    };
    for (const Case& c : {Case{F10, ui::key::Neutral, false}, Case{Esc, ui::key::Leave, true}}) {
        ui::context.activity = 0;
        Press({c.key});
        getsave::GetSaveMenu(3);
        EXPECT_EQ(ui::lastKeyCode, c.lastKey) << c.key;
        EXPECT_EQ(ui::context.leftWithEscFlag, c.leftWithEsc) << c.key;
        EXPECT_EQ(ui::context.activity, 0);
        EXPECT_EQ(ui::context.screenPath.view(), "");
        EXPECT_EQ(ui::context.labelSet, 3);
    }
}

TEST_F(GetSaveMenuTest, KeysOnTheMenuWithoutAnActionAreRefused) {
    const uint64_t before = Beeps();
    Press({F4, F6, F10});
    getsave::GetSaveMenu(3);
    EXPECT_EQ(Beeps() - before, 2u);
    EXPECT_TRUE(Saw("Key Not Defined.  See Menu Below."));
    EXPECT_FALSE(Keys().Starved());
}

TEST_F(GetSaveMenuTest, CloneAndProgramWithNothingLoadedShowTheNoDataBox) {
    codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
    for (int key : {F5, F8}) {
        Keys().screens.clear();
        const uint64_t before = Beeps();
        // The box takes F2; the key after it is read by the menu, not as
        // a confirmation.
        Press({key, F2, key, F2, F10});
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw("No Codeplug Data To Save")) << key;
        EXPECT_TRUE(Saw("Operation Was Aborted")) << key;
        EXPECT_FALSE(Saw("AGAIN")) << key;
        EXPECT_EQ(Beeps() - before, 2u) << key;
        EXPECT_FALSE(getsave::getSaveState.f5Armed || getsave::getSaveState.f8Armed);
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
    }
}

TEST_F(GetSaveMenuTest, ArmingBlinksOnTheMessageLineAndAnyOtherKeyDisarms) {
    codeplug::memory.codeplugState = codeplug::state::kLoaded;
    // F8 arms; F5 disarms it and arms CLONE instead; F4 disarms both (and
    // is refused); F10 leaves.
    std::vector<std::pair<bool, bool>> armedAtWait;
    Keys().onKeyWait = [&] {
        armedAtWait.emplace_back(getsave::getSaveState.f5Armed, getsave::getSaveState.f8Armed);
    };
    Press({F8, F5, F4, F10});
    getsave::GetSaveMenu(3);
    Keys().onKeyWait = nullptr;

    bool sawF8 = false, sawF5 = false;
    for (std::size_t i = 0; i < Keys().screens.size(); ++i) {
        const std::string line = MessageLine(Keys().screens[i]);
        const auto& cells = Keys().cells[i];
        if (line.rfind("Press F8 AGAIN To Program Radio", 0) == 0) {
            sawF8 = true;
            EXPECT_NE(cells[1 * 80 + 41].attr & 0x80, 0) << "armed text blinks";
        }
        if (line.rfind("Press F5 AGAIN To Clone a Radio", 0) == 0) {
            sawF5 = true;
            EXPECT_NE(cells[1 * 80 + 41].attr & 0x80, 0) << "armed text blinks";
        }
    }
    EXPECT_TRUE(sawF8);
    EXPECT_TRUE(sawF5);
    // Arming never ran a flow: no flow title was drawn.
    EXPECT_FALSE(Saw("PROGRAM RADIO CODEPLUG"));
    EXPECT_FALSE(Saw("CLONE RADIO"));
    EXPECT_FALSE(getsave::getSaveState.f5Armed || getsave::getSaveState.f8Armed);
    // One beep per arming, one for F4.
    EXPECT_EQ(Beeps(), 3u);
    bool sawF8Armed = false, sawF5Only = false;
    for (auto [f5, f8] : armedAtWait) {
        if (f8 && !f5) sawF8Armed = true;
        if (f5 && !f8) sawF5Only = true;
        EXPECT_FALSE(f5 && f8) << "never both armed";
    }
    EXPECT_TRUE(sawF8Armed);
    EXPECT_TRUE(sawF5Only);
}

TEST_F(GetSaveMenuTest, NoMemoryForTheImageMeansNoMenu) {
    platform::Pc().memory->SetSizeParagraphs(100);  // less than 2562 bytes
    Press({F2});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("You Do Not Have Enough Memory"));
    EXPECT_TRUE(Saw("To Run This Application"));
    EXPECT_FALSE(Saw("GET / SAVE MENU"));
    EXPECT_EQ(getsave::getSaveState.image, nullptr);
    EXPECT_EQ(ui::context.activity, 0);
    EXPECT_FALSE(Keys().Starved());
}

TEST_F(GetSaveMenuTest, ArchiveTransfersWithoutAnArchiveOrACodeplugChangeNothing) {
    // SAVE with nothing loaded: the no-data box.  GET with no index in the
    // archive path: the reason, then the path asked for; F10 goes back.
    Press({F7, F2, F3, F10, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("No Codeplug Data To Save"));
    EXPECT_TRUE(Saw("Archive File Not Found"));
    EXPECT_TRUE(Saw("File not found"));
    EXPECT_TRUE(Saw("Enter Path Name."));
    EXPECT_FALSE(Saw("In This Release."));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
    EXPECT_FALSE(Keys().Starved());
}

}  // namespace
