// The read-back after PROGRAM and CLONE against the virtual radio: a sound
// radio, one that acknowledges a write and keeps its old bytes (forget@N),
// a link lost or another radio while the blocks are read back, and the
// setting that turns the read-back off.
#include <gtest/gtest.h>

#include <cstring>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/verify_codeplug.h"
#include "getsave/flows.h"
#include "getsave/getsave_menu.h"
#include "getsave_fixture.h"
#include "serial/radio_identity.h"
#include "settings/settings.h"
#include "ui/status_line.h"

namespace {

using namespace getsave_test;

class Verify : public RadioFixture {
protected:
    // READ from the menu, then a change in memory that PROGRAM will write:
    // mode 1's receive frequency (block 72, the first mode slot) and the
    // radio-wide value at 531 (block 67).
    void ReadAndChange() {
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        ASSERT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        codeplug::memory.codeplug.personality.modes[0].rxFrequency += 25.0f;
        codeplug::memory.codeplug.radioWide.value531 = 0x42;
        codeplug::memory.codeplugState = codeplug::state::kModified;
        Radio().ClearFrames();
        Keys().screens.clear();
        Keys().cells.clear();
        expected_ = Encoded();
        before_ = RadioImage();
    }
    static std::vector<uint8_t> Encoded() {
        std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
        uint16_t error = 0;
        codeplug::EncodeCodeplug(codeplug::memory.codeplug, image.data(), error, 0);
        EXPECT_EQ(error, 0);
        image.resize(codeplug::kImageSize);
        return image;
    }
    // Runs fn once, when the radio has received the read of block k that
    // comes after the last block write (the read-back's block k).
    void AfterReadBackBlock(int k, std::function<void()> fn) {
        const uint16_t address = codeplug::OffsetToRadioAddress(8 * (k - 1));
        auto done = std::make_shared<bool>(false);
        platform::Pc().clock->AddTimeListener([this, address, fn, done] {
            if (*done || Radio().Frames().empty()) return;
            if (BlockFrames(0x59).size() < 320) return;
            const sim::Frame& f = Radio().Frames().back();
            if (f.command == 0x79 && f.count == 9 && f.address == address) {
                *done = true;
                fn();
            }
        });
    }
    // The block reads after the first block write.
    size_t ReadBackBlocks() {
        size_t n = 0;
        bool writing = false;
        for (const auto& f : radio_->Frames()) {
            if (f.count != 9 || (f.address & 7) != 0) continue;
            if (f.command == 0x59) writing = true;
            if (f.command == 0x79 && writing) ++n;
        }
        return n;
    }
    // Whether the status line (screen rows 4 and 5) showed the text on some
    // screen kept.
    bool StatusSaid(const std::string& text) {
        for (const auto& screen : Keys().screens)
            if (screen[3].find(text) != std::string::npos || screen[4].find(text) != std::string::npos)
                return true;
        return false;
    }
    void TearDown() override {
        platform::Pc().clock->ClearTimeListeners();
        RadioFixture::TearDown();
    }
    std::vector<uint8_t> expected_, before_;
};

TEST_F(Verify, ASoundRadioIsReadBackAndVerified) {
    ReadAndChange();
    Press({F8, F8, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Programming Codeplug Block  320 of 320."));
    // Where PROGRAM's counter stood: the block number at work-area column
    // 48, the total at 55, the full stop at 58.
    EXPECT_TRUE(Saw("Verifying Codeplug Block   1  of 320."));
    EXPECT_TRUE(Saw("Verifying Codeplug Block  100 of 320."));
    EXPECT_TRUE(Saw("Verifying Codeplug Block  320 of 320."));
    EXPECT_FALSE(Saw("VERIFY FAILED"));
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_EQ(ReadBackBlocks(), 320u);
    EXPECT_TRUE(StatusSaid("Codeplug Verified OK."));
    EXPECT_EQ(RadioImage(), expected_);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    // The read-back ends as a READ does: the radio reset and running.
    EXPECT_EQ(Radio().Frames().back().command, 0x23);
    EXPECT_FALSE(Radio().Stopped());
    EXPECT_FALSE(Keys().Starved());
}

// forget@N: the box names the block and what it holds, the codeplug in
// memory stays as it was (still to be programmed), and PROGRAM AGAIN
// writes it whole and verifies it.
TEST_F(Verify, ABlockTheRadioKeptOldIsNamedAndProgrammedAgain) {
    struct Case {
        const char* name;
        const char* fault;
        const char* blocks;
        const char* fields;
        int lostBlock;
    };
    const Case cases[] = {
        {"the first mode slot", "forget@72", "Block 72 Reads Back Otherwise", "Holding: MODE 01", 72},
        {"the radio-wide values", "forget@67", "Block 67 Reads Back Otherwise", "Holding: IDENTIFICATION, RADIO OPTIONS", 67},
    };
    for (const Case& c : cases) {
        for (bool again : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (again ? ", PROGRAM AGAIN" : ", F10"));
            NewRadio();
            codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
            ReadAndChange();
            ASSERT_NE(std::memcmp(before_.data() + 8 * (c.lostBlock - 1), expected_.data() + 8 * (c.lostBlock - 1), 8), 0)
                << "the change must reach the forgotten block";
            const codeplug::PersonalityRecord personality = codeplug::memory.codeplug.personality;
            Inject(Radio(), c.fault);
            if (again)
                Press({F8, F8, F2, F10});
            else
                Press({F8, F8, F10, F10});
            getsave::GetSaveMenu(3);
            EXPECT_TRUE(Saw("VERIFY FAILED"));
            EXPECT_TRUE(Saw(c.blocks));
            EXPECT_TRUE(Saw(c.fields));
            EXPECT_TRUE(Saw("The Codeplug In Memory Is Kept."));
            EXPECT_TRUE(Saw("PROGRAM AGAIN"));
            // The records are as they were; the radio still differs.
            EXPECT_EQ(codeplug::memory.codeplug.personality.modes[0].rxFrequency, personality.modes[0].rxFrequency);
            EXPECT_EQ(codeplug::memory.codeplug.radioWide.value531, 0x42);
            std::vector<uint8_t> image = RadioImage();
            if (again) {
                EXPECT_EQ(image, expected_);
                EXPECT_EQ(BlockFrames(0x59).size(), 640u);
                EXPECT_EQ(ReadBackBlocks(), 640u);
                EXPECT_TRUE(StatusSaid("Codeplug Verified OK."));
                EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
            } else {
                EXPECT_EQ(codeplug::DifferingBlocks(image.data(), expected_.data(), codeplug::kImageSize),
                          std::vector<int>{c.lostBlock});
                EXPECT_FALSE(StatusSaid("Codeplug Verified OK."));
                EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
            }
            EXPECT_FALSE(Keys().Starved());
            platform::Pc().clock->ClearTimeListeners();
        }
    }
}

// A link lost while the blocks are read back goes through READ's
// recovery: a dropout that ends is ridden out, a radio that stays off ends
// the read-back with the bus error, and a radio that comes back as another
// one gets nothing more.
TEST_F(Verify, ALinkLostDuringTheReadBack) {
    struct Case {
        const char* name;
        void (*cut)(Verify&);
        std::vector<std::string> seen;
        bool verified;
    };
    const Case cases[] = {
        {"a dropout of one attempt at block 100",
         [](Verify& t) { Inject(t.Radio(), "noecho"); }, {"Verifying Codeplug Block  320 of 320."}, true},
        {"the radio switched off at block 100", [](Verify& t) { t.Radio().PowerOff(); },
         {"Serial Bus Error", "The Verify Did Not Finish: Not", "Every Block Was Read Back."}, false},
        {"another radio switched on in its place at block 100",
         [](Verify& t) {
             t.Radio().PowerOff();
             ASSERT_EQ(t.Radio().LoadFactory(kModelCode, "SIM0000777"), 0);
             t.Radio().PowerOn();
         },
         {"Another Radio Answers: SIM0000777", "Not The Radio Read: SIM0000001", "The Verify Did Not Finish."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
        ReadAndChange();
        AfterReadBackBlock(100, [&] { c.cut(*this); });
        Press({F8, F8, F2, F10});
        getsave::GetSaveMenu(3);
        for (const std::string& text : c.seen) EXPECT_TRUE(Saw(text)) << text;
        EXPECT_FALSE(Saw("VERIFY FAILED"));
        EXPECT_EQ(StatusSaid("Codeplug Verified OK."), c.verified);
        EXPECT_EQ(codeplug::memory.codeplugState,
                  c.verified ? codeplug::state::kLoaded : codeplug::state::kModified);
        EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
        platform::Pc().clock->ClearTimeListeners();
    }
}

TEST_F(Verify, TheSettingOffLeavesTheRadioUnread) {
    ReadAndChange();
    settings::settings.verifyAfterProgram = false;
    Press({F8, F8, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Programming Codeplug Block  320 of 320."));
    EXPECT_FALSE(Saw("Verifying Codeplug Block"));
    EXPECT_EQ(ReadBackBlocks(), 0u);
    EXPECT_FALSE(StatusSaid("Codeplug Verified OK."));
    EXPECT_EQ(RadioImage(), expected_);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
}

}  // namespace
