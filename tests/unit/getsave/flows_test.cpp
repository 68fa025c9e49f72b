// READ and PROGRAM from the GET/SAVE menu against the virtual radio: the
// codeplug state, what reaches the radio, and the error box of each failure
// with the records left as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_menu.h"
#include "getsave_fixture.h"
#include "serial/radio_identity.h"
#include "ui/menu.h"

namespace {

using namespace getsave_test;

class Flows : public RadioFixture {
public:
    // Runs `fn` once, when PROGRAM has held the radio on the fast bus (its
    // last read, of the model code byte, after the fast mode command): the
    // next frame is the first block write.
    void BeforeFirstBlock(std::function<void()> fn) {
        auto fast = std::make_shared<bool>(false);
        auto done = std::make_shared<bool>(false);
        platform::Pc().clock->AddTimeListener([this, fn, fast, done] {
            if (*done || Radio().Frames().empty()) return;
            const sim::Frame& f = Radio().Frames().back();
            if (f.command == 0x2E) *fast = true;
            if (*fast && f.command == 0x79 && f.address == serial::kModelCodeRadioAddress) {
                *done = true;
                fn();
            }
        });
    }

protected:
    // READ from the menu, then back to the caller.
    void ReadRadio() {
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        ASSERT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        Keys().screens.clear();
        Keys().cells.clear();
    }
    // The image the records encode to, as PROGRAM builds it.
    static std::vector<uint8_t> Encoded() {
        std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
        uint16_t error = 0;
        codeplug::EncodeCodeplug(codeplug::memory.codeplug, image.data(), error, 0);
        EXPECT_EQ(error, 0);
        image.resize(codeplug::kImageSize);
        return image;
    }
    static Str17 FactoryModel() {
        Str17 model;
        uint8_t band = 0;
        EXPECT_TRUE(codeplug::LookUpModelCode(kModelCode, model, band));
        return model;
    }
};

TEST_F(Flows, ReadOfAValidRadioLoadsItsCodeplug) {
    Press({F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
    EXPECT_EQ(serial::identity.currentModel, FactoryModel());
    EXPECT_EQ(codeplug::memory.codeplug.personality.serial.view(), kSerial);
    EXPECT_TRUE(Saw("READ RADIO CODEPLUG"));
    EXPECT_TRUE(Saw("Reading Codeplug Block   1  of 320"));
    EXPECT_TRUE(Saw("Reading Codeplug Block  320 of 320"));
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_FALSE(Keys().Starved());
    // Back in the menu's context afterwards.
    EXPECT_EQ(ui::context.screenPath.view(), "");
    // The codeplug read back encodes to the radio's own image.
    EXPECT_EQ(Encoded(), RadioImage());
}

TEST_F(Flows, ReadFailuresShowTheErrorBoxAndKeepTheState) {
    struct Case {
        const char* name;
        void (*spoil)(Flows&);
        const char* line1;
        const char* line2;
        std::initializer_list<int> keys;
        bool stopped;  // a radio that fails its model read is left stopped
    };
    const Case cases[] = {
        // The erased image first warns of its identification text.
        {"erased radio", [](Flows& t) { t.Radio().Erase(); }, "Error Number 100 Has Occurred:",
         "Operation Was Aborted", {F2, F2, F2, F10}, false},
        {"power loss at block 100",
         [](Flows& t) { t.AfterBlock(99, [&t] { t.Radio().PowerOff(); }); },
         "Error Number   5 Has Occurred:", "Serial Bus Error", {F2, F2, F10}, false},
        {"NAK at the model read", [](Flows& t) { Inject(t.Radio(), "nak:always"); },
         "Error Number   8 Has Occurred:", "Serial Bus Error", {F2, F2, F10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        Keys().screens.clear();
        codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
        c.spoil(*this);
        Press(c.keys);
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw(c.line1));
        EXPECT_TRUE(Saw(c.line2));
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
        EXPECT_EQ(serial::identity.currentSerial.view(), "");
        EXPECT_FALSE(Keys().Starved());
        // Once the codeplug transfer had begun the radio is let go again.
        EXPECT_EQ(serial::busState.StopFlag, c.stopped);
        EXPECT_FALSE(serial::busState.FastModeFlag);
        EXPECT_EQ(platform::Pc().com[0].Divisor(), serial::DivisorFor(952));
        platform::Pc().clock->ClearTimeListeners();
    }
}

// A codeplug in memory, then a READ the decode refuses: the codeplug stays
// the first one, byte for byte, and still loaded (or still modified), the
// header's radio with it.
TEST_F(Flows, ARefusedReadLeavesTheCodeplugInMemoryAsItWas) {
    struct Case {
        const char* name;
        uint8_t state;  // of the codeplug in memory before the second READ
        void (*spoil)(Flows&);
        std::initializer_list<int> keys;
    };
    const Case cases[] = {
        // 12 lies between two model codes of the table.
        {"a model code no radio has", codeplug::state::kLoaded,
         [](Flows& t) { t.Radio().Poke(codeplug::OffsetToRadioAddress(codeplug::off::kModelCode), 12); },
         {F2, F2, F10}},
        {"an erased radio, over unsaved changes", codeplug::state::kModified,
         [](Flows& t) { t.Radio().Erase(); }, {F2, F2, F2, F2, F10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        ReadRadio();
        codeplug::memory.codeplugState = c.state;
        const auto first = std::make_unique<codeplug::Codeplug>(codeplug::memory.codeplug);
        const uint32_t accepted = codeplug::memory.acceptedCodeplugs;
        c.spoil(*this);
        Press(c.keys);
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw("Error Number 100 Has Occurred:"));
        EXPECT_FALSE(Keys().Starved());
        EXPECT_TRUE(codeplug::SameBytes(codeplug::memory.codeplug, *first));
        EXPECT_EQ(codeplug::memory.codeplugState, c.state);
        EXPECT_EQ(codeplug::memory.acceptedCodeplugs, accepted);
        EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
        EXPECT_EQ(serial::identity.currentModel, FactoryModel());
        // And it still programs as the radio's first codeplug.
        NewRadio();
        EXPECT_EQ(Encoded(), RadioImage());
    }
}

TEST_F(Flows, ReadWithUnsavedChangesAsksFirst) {
    ReadRadio();
    codeplug::memory.codeplugState = codeplug::state::kModified;
    codeplug::memory.codeplug.radioWide.value531 = 0x42;  // the unsaved change
    Radio().ClearFrames();
    // F10 in the warning: nothing is read, the change survives.
    Press({F2, F10, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Codeplug Modifications Have NOT Been"));
    EXPECT_TRUE(Saw("PROGRAMMED or SAVED and Will Be Lost"));
    EXPECT_TRUE(Radio().Frames().empty());
    EXPECT_EQ(codeplug::memory.codeplug.radioWide.value531, 0x42);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
    // F2 in the warning: the radio's codeplug replaces the change.
    Press({F2, F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_FALSE(Radio().Frames().empty());
    EXPECT_NE(codeplug::memory.codeplug.radioWide.value531, 0x42);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
}

TEST_F(Flows, ProgramWritesTheEncodedRecordsIntoTheRadio) {
    ReadRadio();
    codeplug::memory.codeplugState = codeplug::state::kModified;
    codeplug::memory.codeplug.radioWide.value531 = 0x42;
    const std::vector<uint8_t> expected = Encoded();
    ASSERT_NE(expected, RadioImage());
    Press({F8, F8, F10});
    getsave::GetSaveMenu(3);
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_TRUE(Saw("PROGRAM RADIO CODEPLUG"));
    EXPECT_TRUE(Saw("Programming Codeplug Block  320 of 320."));
    EXPECT_EQ(RadioImage(), expected);
    EXPECT_EQ(Radio().Peek(0x7813), 0x42);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_FALSE(Radio().Stopped());
    EXPECT_FALSE(Keys().Starved());
}

TEST_F(Flows, ASecondKeyOtherThanF8DisarmsProgramming) {
    ReadRadio();
    Radio().ClearFrames();
    // F8 F2 is a READ, not a PROGRAM.
    Press({F8, F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_EQ(CountFrames(0x59), 0);
    EXPECT_EQ(BlockFrames(0x79).size(), 320u);
    EXPECT_TRUE(Saw("READ RADIO CODEPLUG"));
    EXPECT_FALSE(Saw("PROGRAM RADIO CODEPLUG"));
}

TEST_F(Flows, ProgramFailuresLeaveTheRecordsAndTheStateAlone) {
    struct Case {
        const char* name;
        void (*spoil)(Flows&);
        const char* line1;
        const char* line2;
        int writes;  // block writes the radio received
        bool partly;  // the radio holds a partly written codeplug: a second box says so
        const char* status = nullptr;  // on the status line too
    };
    const Case cases[] = {
        {"another radio", [](Flows& t) { t.NewRadio(kModelCode, "OTHER00042"); },
         "Error Number  30 Has Occurred:", "Serial Number Does Not Match Radio", 0, false},
        {"power loss at block 200",
         [](Flows& t) { t.AfterBlock(199, [&t] { t.Radio().PowerOff(); }); },
         "Error Number   5 Has Occurred:", "Serial Bus Error", 199, true, " #5 - Power Failure"},
        // The radio refuses the very first block: it holds its old
        // codeplug, whole, and no warning says otherwise.
        {"no-program answer to the first block",
         [](Flows& t) { t.BeforeFirstBlock([&t] { Inject(t.Radio(), "noprogram"); }); },
         "Error Number   9 Has Occurred:", "Serial Bus Error", 1, false},
        {"no-program answers from block 10",
         [](Flows& t) { t.AfterBlock(9, [&t] { Inject(t.Radio(), "noprogram:always"); }); },
         "Error Number   9 Has Occurred:", "Serial Bus Error", 10, true, " #9 - No-Program Acknowledge"},
        {"no-program answers from the start: nothing written",
         [](Flows& t) { Inject(t.Radio(), "noprogram:always"); },
         "Error Number   9 Has Occurred:", "Serial Bus Error", 0, false},
        {"frequency off the raster",
         [](Flows&) { codeplug::memory.codeplug.personality.modes[0].rxFrequency += 1.0f; },
         "Error Number  90 Has Occurred:", "Bad Frequency", 0, false},
        {"no modes (validation accepts it)", [](Flows&) {
             // As a read of such a codeplug leaves the records: no mode decoded.
             codeplug::memory.codeplug.personality.modeCount = 0;
             for (auto& m : codeplug::memory.codeplug.personality.modes) m = codeplug::ModeEntry{};
         },
         "Error Number  94 Has Occurred:", "Operation Was Aborted", 0, false, "Codeplug Has No Modes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        getsave::ResetProgramNotes();  // the case before left this serial half programmed
        codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
        ReadRadio();
        codeplug::memory.codeplugState = codeplug::state::kModified;
        codeplug::memory.codeplug.radioWide.value531 = 0x42;
        Radio().ClearFrames();
        c.spoil(*this);
        const codeplug::PersonalityRecord personality = codeplug::memory.codeplug.personality;
        const auto tuning = codeplug::memory.codeplug.radioWide.tuningBlock;
        const uint8_t band = codeplug::memory.codeplug.radioWide.bandCode;
        if (c.partly) Press({F8, F8, F2, F2, F10});
        else Press({F8, F8, F2, F10});
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw(c.line1));
        EXPECT_TRUE(Saw(c.line2));
        EXPECT_EQ(Saw("The Radio Holds A Partly Written"), c.partly);
        if (c.status) {
            EXPECT_TRUE(Saw(c.status));
        }
        EXPECT_EQ(static_cast<int>(BlockFrames(0x59).size()), c.writes);
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
        EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
        EXPECT_EQ(codeplug::memory.codeplug.personality.serial, personality.serial);
        EXPECT_EQ(codeplug::memory.codeplug.personality.model, personality.model);
        EXPECT_EQ(codeplug::memory.codeplug.personality.modeCount, personality.modeCount);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock, tuning);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.bandCode, band);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.value531, 0x42);
        EXPECT_FALSE(Keys().Starved());
        platform::Pc().clock->ClearTimeListeners();
    }
}

TEST_F(Flows, ProgramAndCloneWithNothingLoadedTouchNoRadio) {
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0x11);
    struct Case {
        void (*flow)(uint8_t*, int);
        const char* line;
    };
    for (const Case& c : {Case{getsave::ProgramFlow, "No Codeplug Data To Save"},
                          Case{getsave::CloneFlow, "No Codeplug Data To Clone"}}) {
        Keys().screens.clear();
        Press({F2});
        c.flow(image.data(), 2);
        EXPECT_TRUE(Saw(c.line));
        EXPECT_TRUE(Saw("Operation Was Aborted"));
        EXPECT_TRUE(Radio().Frames().empty());
        // The buffer was refilled: never an old image sent as it was.
        EXPECT_EQ(image[0], 0xFF);
        EXPECT_EQ(image[2560], 0xFF);
        EXPECT_EQ(ui::context.labelSet, 2);
    }
}

}  // namespace

namespace {

// A radio swapped on the bench in the middle of a transfer (the first one
// switched off, another of the same model switched on): the recovery finds
// a radio with another serial number, the transfer ends there with a box
// naming both, nothing more reaches the second radio, and the codeplug in
// memory stays the first radio's.
TEST_F(Flows, ARadioSwappedInDuringATransferGetsNothingMore) {
    constexpr const char* kOther = "SIM0000777";
    std::vector<uint8_t> other(sim::kImageSize);
    {
        sim::VirtualRadio reference;
        ASSERT_EQ(reference.LoadFactory(kModelCode, kOther), 0);
        reference.StoreCodeplug(other.data());
    }
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        uint8_t blockCommand;
    };
    const Case cases[] = {
        // The first radio got 100 blocks: the box after the swap box says
        // it holds a partly written codeplug.
        {"PROGRAM", {F8, F8, F2, F2, F10}, 0x59},
        {"READ", {F2, F2, F10}, 0x79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        getsave::ResetProgramNotes();  // the case before left this serial half programmed
        codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
        ReadRadio();
        codeplug::memory.codeplug.radioWide.value531 = 0x42;  // a change PROGRAM would write
        const codeplug::PersonalityRecord personality = codeplug::memory.codeplug.personality;
        const codeplug::RadioWideRecord radioWide = codeplug::memory.codeplug.radioWide;
        Radio().ClearFrames();
        size_t swappedAt = 0;
        AfterBlock(100, [&] {
            Radio().PowerOff();
            ASSERT_EQ(Radio().LoadFactory(kModelCode, kOther), 0);
            Radio().PowerOn();
            swappedAt = Radio().Frames().size();
        });
        for (int k : c.keys) Press({k});
        getsave::GetSaveMenu(3);
        ASSERT_GT(swappedAt, 0u);
        EXPECT_TRUE(Saw("Another Radio Answers: SIM0000777"));
        EXPECT_TRUE(Saw("Not The Radio Read: SIM0000001"));
        EXPECT_FALSE(Saw("Error Number"));
        // The second radio heard the recovery (rate, stop), was asked who it
        // is, and was reset: no block, nothing written.
        const auto& frames = Radio().Frames();
        for (size_t i = swappedAt; i < frames.size(); ++i) {
            const uint8_t command = frames[i].command;
            EXPECT_TRUE(command == 0x2E || command == 0x21 || command == 0x23 ||
                        (command == 0x79 && frames[i].address >= 0xB613 && frames[i].address <= 0xB62C))
                << "frame " << i << " command " << int(command) << " address " << frames[i].address;
        }
        EXPECT_EQ(static_cast<int>(BlockFrames(c.blockCommand).size()), 100);
        EXPECT_EQ(RadioImage(), other) << "the second radio was written to";
        EXPECT_FALSE(Radio().Stopped());
        // The codeplug in memory is the first radio's, as before.
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        EXPECT_EQ(codeplug::memory.codeplug.personality.serial.view(), kSerial);
        EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
        EXPECT_EQ(codeplug::memory.codeplug.personality.modeCount, personality.modeCount);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock, radioWide.tuningBlock);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.value531, 0x42);
        EXPECT_FALSE(Keys().Starved());
        platform::Pc().clock->ClearTimeListeners();
    }
}

}  // namespace
