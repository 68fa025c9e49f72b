// PROGRAM against a radio whose alignment has changed since its codeplug
// was read or got (SERVICE on another day, another bench): the radio's
// tuning block stays unless the technician asks for the codeplug's; a
// radio that cannot be read first gets nothing written.  And a PROGRAM cut
// short is remembered: a later READ of that radio says so.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_menu.h"
#include "getsave_fixture.h"
#include "serial/radio_identity.h"
#include "support/table_loader.h"

namespace {

using namespace getsave_test;

constexpr uint16_t kTuning = 0xB63B;          // the radio's tuning block
constexpr uint16_t kTxPower = kTuning + 3;     // TX POWER SET
constexpr uint16_t kChecksum1 = kTuning + 68;  // over tuning bytes 0..67

class ProgramAlignmentFlow : public RadioFixture {
protected:
    void ReadRadio() {
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        ASSERT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        Keys().screens.clear();
    }
    // SERVICE's work since the READ, as it leaves the radio: TX power from
    // 90 to 100 with the block's checksum made right.
    void AlignRadioTo100() {
        ASSERT_EQ(Radio().Peek(kTxPower), 90);
        Radio().Poke(kTxPower, 100);
        Radio().Poke(kChecksum1, static_cast<uint8_t>(Radio().Peek(kChecksum1) - 10));
    }
    std::array<uint8_t, codeplug::kTuningBlockSize> RadioTuning() {
        std::array<uint8_t, codeplug::kTuningBlockSize> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = Radio().Peek(static_cast<uint16_t>(kTuning + i));
        return t;
    }
};

TEST_F(ProgramAlignmentFlow, TheRadiosAlignmentStaysUnlessF8) {
    struct Case {
        const char* what;
        bool aligned;      // the radio was aligned since the READ
        int answer;        // the key for the question (0: no question)
        int radioAfter;    // TX POWER SET in the radio afterwards
        int recordsAfter;  // and in the records
    };
    const Case cases[] = {
        {"alignment as read: no question", false, 0, 90, 90},
        {"F2 keeps the radio's", true, F2, 100, 100},
        {"F8 writes the codeplug's", true, F8, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        ReadRadio();
        codeplug::memory.codeplug.radioWide.value531 = 0x42;  // a change of the codeplug's own
        codeplug::memory.codeplugState = codeplug::state::kModified;
        if (c.aligned) AlignRadioTo100();
        const auto before = RadioTuning();
        Radio().ClearFrames();
        if (c.answer) Press({F8, F8, c.answer, F10});
        else Press({F8, F8, F10});
        getsave::GetSaveMenu(3);
        EXPECT_EQ(Saw("KEEP RADIO'S        WRITE CODEPLUG'S"), c.answer != 0);
        if (c.answer) {
            EXPECT_TRUE(Saw("Alignment Value      Radio  Codeplug"));
            EXPECT_TRUE(Saw("TX POWER SET           100        90"));
            EXPECT_TRUE(Saw("The Radio's Alignment Differs:"));
        }
        EXPECT_FALSE(Saw("Error Number"));
        EXPECT_EQ(BlockFrames(0x59).size(), 320u);
        EXPECT_EQ(Radio().Peek(kTxPower), c.radioAfter);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock[3], c.recordsAfter);
        if (c.answer == F2) {
            EXPECT_EQ(RadioTuning(), before) << "the radio's block, byte for byte";
        }
        // The rest of the codeplug went in either way.
        EXPECT_EQ(Radio().Peek(0x7813), 0x42);
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        EXPECT_FALSE(Keys().Starved());
    }
}

TEST_F(ProgramAlignmentFlow, NothingIsWrittenWhenTheAlignmentCannotBeAsked) {
    struct Case {
        const char* what;
        void (*spoil)(ProgramAlignmentFlow&);
        const char* seen;
    };
    const Case cases[] = {
        {"radio switched off", [](ProgramAlignmentFlow& t) { t.Radio().PowerOff(); },
         "Error Number   5 Has Occurred:"},
        {"module 1 missing",
         [](ProgramAlignmentFlow&) { testsupport::TestLoader().table = [](int) -> const void* { return nullptr; }; },
         "Function Will Not Be Executed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ReadRadio();
        AlignRadioTo100();
        codeplug::memory.codeplugState = codeplug::state::kModified;
        c.spoil(*this);
        Radio().ClearFrames();
        Press({F8, F8, F2, F10});
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw(c.seen));
        EXPECT_EQ(BlockFrames(0x59).size(), 0u);
        EXPECT_EQ(Radio().Peek(kTxPower), 100);
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
        EXPECT_FALSE(Keys().Starved());
    }
}

TEST_F(ProgramAlignmentFlow, AReadWarnsOfTheRadiosUnfinishedProgram) {
    ReadRadio();
    codeplug::memory.codeplug.radioWide.value531 = 0x42;
    codeplug::memory.codeplugState = codeplug::state::kModified;
    AfterBlock(250, [this] { Radio().PowerOff(); });
    Press({F8, F8, F2, F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("The Radio Holds A Partly Written"));
    EXPECT_TRUE(Saw("Codeplug: PROGRAM It Again Before"));
    // Not programmed: the unsaved-changes warning still stands.
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
    platform::Pc().clock->ClearTimeListeners();

    // Powered on again, the radio reads as whole: the READ says otherwise.
    Radio().PowerOn();
    Keys().screens.clear();
    Press({F2, F2, F2, F10});  // READ, past the unsaved-changes box and the warning
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("The Last PROGRAM Of SIM0000001"));
    EXPECT_TRUE(Saw("Did Not Finish: The Radio Holds"));
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);

    // Another radio's READ says nothing; a PROGRAM that finishes ends it.
    for (const char* serialNumber : {"SIM0000002", "SIM0000001"}) {
        SCOPED_TRACE(serialNumber);
        NewRadio(kModelCode, serialNumber);
        Keys().screens.clear();
        if (std::string(serialNumber) == "SIM0000001") {
            codeplug::memory.codeplug.radioWide.value531 = 0x42;
            Press({F2, F2, F10});  // READ (the warning once more)
            getsave::GetSaveMenu(3);
            Press({F8, F8, F10});
            getsave::GetSaveMenu(3);
            EXPECT_EQ(BlockFrames(0x59).size(), 320u);
            Keys().screens.clear();
        }
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        EXPECT_FALSE(Saw("The Last PROGRAM Of"));
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    }
    EXPECT_FALSE(Keys().Starved());
}

}  // namespace
