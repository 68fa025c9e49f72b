// Blank board initialization against the in-process virtual radio: the
// bytes the erased board holds afterwards, worked out by hand from the
// codeplug layout, and the codeplug in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug/band_limits.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "serial/radio_identity.h"
#include "unit/getsave/getsave_fixture.h"

namespace {

using namespace getsave_test;
using codeplug::off::kModeSlots;
using codeplug::off::kModeSlotSize;

constexpr uint8_t kUp = 0x48, kDown = 0x50;

struct BoardCase {
    const char* what;
    int modelSteps;   // Up (positive) or Down (negative) from the first model number
    int rangeSteps;   // Up from the first range
    uint8_t modelCode;
    const char* model;
    int slots;
    uint16_t rxWord1, rxWord2;
    uint8_t optionA;  // byte 32: control head class and options
    uint8_t scanList1[2];  // members 1 and 2: mode number - 1, 0xFF empty
    uint8_t tuning3, tuning5;
};

class BlankBoardRadio : public RadioFixture {
protected:
    void Erase() { Radio().Erase(); }
    void Type(const std::string& text) {
        for (char c : text) Keys().PushChar(static_cast<uint8_t>(c));
    }
    void Steps(int n) {
        for (int i = 0; i < (n < 0 ? -n : n); ++i) Keys().PushExtended(n < 0 ? kDown : kUp);
    }
    void Run() { editor::BlankBoardInit(3); }
};

TEST_F(BlankBoardRadio, ErasedBoardGetsTheDefaultCodeplug) {
    const BoardCase cases[] = {
        // K84R5WJN1C, code 21 (UHF range 2): 16 slots, 450.0 and 470.0 MHz
        // on the 5 kHz raster above 402.59 MHz.
        {"UHF below code 40", 3, 1, 21, "K84R5WJN1C", 16, 0x250A, 0x34AA, 0x00, {0xFF, 0xFF}, 70, 83},
        // K84R5WJN2C, code 60 (UHF range 1, 403.0 - 430.0): 8 slots, scan
        // list 1 holds both modes, options 32 bits 2, 4 and 5.
        {"UHF codes 40-79", 8, 0, 60, "K84R5WJN2C", 8, 0x0052, 0x156A, 0x34, {0, 1}, 70, 83},
        // Down from the first model number wraps to the last, K64R5WJP6C;
        // its second range is code 145 (UHF range 2), control head class 2.
        {"wrap to the last model", -1, 1, 145, "K64R5WJP6C", 2, 0x250A, 0x34AA, 0x02, {0, 1}, 70, 83},
        // K83R5WJN1C, code 11 (VHF range 2, 150.8 - 174.0): base 136 MHz,
        // model number character 2 is "8".
        {"VHF", 1, 0, 11, "K83R5WJN1C", 16, 0x0B90, 0x1DB0, 0x00, {0xFF, 0xFF}, 70, 52},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        Erase();
        codeplug::ResetCodeplugGlobals();
        Press({F2});
        Keys().PushChar(9);  // Tab: model number
        Steps(c.modelSteps);
        Keys().PushChar(9);  // range
        Steps(c.rangeSteps);
        Keys().PushChar(9);  // serial number
        Type("7761234ABC");
        Press({F8});
        Run();
        ASSERT_FALSE(Keys().Starved());

        const std::vector<uint8_t> img = RadioImage();
        EXPECT_EQ(img[codeplug::off::kModelCode], c.modelCode);
        EXPECT_EQ(std::string(img.begin() + 0x13, img.begin() + 0x1D), "7761234ABC");
        EXPECT_EQ(img[codeplug::off::kModeCount], c.slots);
        EXPECT_EQ(img[codeplug::off::kValue31], 60);
        EXPECT_EQ(img[codeplug::off::kOptionA], c.optionA);
        EXPECT_EQ(img[codeplug::off::kOptionB], 0x40);  // bit 6; bit 3 holds opt33b3 inverted
        EXPECT_EQ(img[codeplug::off::kOptionC], 0x00);
        EXPECT_EQ(img[codeplug::off::kValue531], 0);
        EXPECT_EQ(img[codeplug::off::kValue532], 3);
        EXPECT_EQ(img[codeplug::off::kValue533], 15);
        auto word = [&](int at) { return static_cast<uint16_t>(img[at] << 8 | img[at + 1]); };
        for (int slot = 1; slot <= c.slots; ++slot) {
            const int at = kModeSlots + kModeSlotSize * (slot - 1);
            EXPECT_EQ(word(at), slot == 1 ? c.rxWord1 : c.rxWord2) << "slot " << slot;
            EXPECT_EQ(word(at + 2), 0xFFFF) << "transmit blank, slot " << slot;
        }
        EXPECT_EQ(img[codeplug::off::kScanLists], c.scanList1[0]);
        EXPECT_EQ(img[codeplug::off::kScanLists + 1], c.scanList1[1]);
        EXPECT_EQ(img[codeplug::off::kScanLists + 2], 0xFF);
        // The default tuning block.
        const uint8_t* t = img.data() + codeplug::off::kTuningBlock;
        EXPECT_EQ(t[1], 136);
        EXPECT_EQ(t[2], 46);
        EXPECT_EQ(t[3], c.tuning3);
        EXPECT_EQ(t[4], 90);
        EXPECT_EQ(t[5], c.tuning5);
        EXPECT_EQ(t[6], c.tuning5);
        EXPECT_EQ(t[34], 102);
        EXPECT_EQ(t[35], 30);
        EXPECT_EQ(t[69], 100);
        EXPECT_EQ(t[70], 4);
        EXPECT_EQ(t[71], 0);

        // In memory: the new radio's codeplug, as a READ would decode it.
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        EXPECT_EQ(serial::identity.currentSerial.str(), "7761234ABC");
        EXPECT_EQ(serial::identity.currentModel.str(), c.model);
        EXPECT_EQ(codeplug::memory.codeplug.personality.model.str(), c.model);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.blankBoard, 0);
    }
}

}  // namespace

namespace {

// What the technician had in memory before opening the screen: a codeplug
// READ from another radio, with its own serial and model.
void LoadOtherCodeplug() {
    codeplug::ResetCodeplugGlobals();
    codeplug::memory.codeplugState = codeplug::state::kModified;
    serial::identity.currentSerial = "7769999999";
    serial::identity.currentModel = "K71R5WJN1C";
    codeplug::memory.codeplug.personality.serial = "7769999999";
    codeplug::memory.codeplug.personality.model = "K71R5WJN1C";
    codeplug::memory.codeplug.personality.modeCount = 5;
    codeplug::memory.codeplug.personality.modes[0].rxFrequency = 31000.0f;
    codeplug::memory.codeplug.radioWide.bandCode = 2;
}

void ExpectOtherCodeplugKept() {
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
    EXPECT_EQ(serial::identity.currentSerial.str(), "7769999999");
    EXPECT_EQ(serial::identity.currentModel.str(), "K71R5WJN1C");
    EXPECT_EQ(codeplug::memory.codeplug.personality.serial.str(), "7769999999");
    EXPECT_EQ(codeplug::memory.codeplug.personality.modeCount, 5);
    EXPECT_EQ(codeplug::memory.codeplug.personality.modes[0].rxFrequency, 31000.0f);
    EXPECT_EQ(codeplug::memory.codeplug.radioWide.bandCode, 2);
    EXPECT_EQ(codeplug::memory.codeplug.radioWide.blankBoard, 0);
}

struct RefusalCase {
    const char* what;
    bool erased;         // the radio on the line is an erased board
    const char* fault;   // injected before F8, or null
    const char* serial;  // typed after the range
    std::vector<int> after;  // keys after F8, before F10
    const char* seen;    // a text that must have been on the screen
};

TEST_F(BlankBoardRadio, NothingIsProgrammedOrKeptWhenInitializationStops) {
    const RefusalCase cases[] = {
        {"the default serial", true, nullptr, "", {}, "Invalid Serial Number."},
        {"a radio that is not blank, aborted", false, nullptr, "7761234ABC", {F10},
         "This Radio Is Not A Blank Board."},
        {"a radio that does not answer", true, "noanswer:always", "7761234ABC", {F2},
         "Serial Bus Error"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        if (c.erased) Erase();
        if (c.fault) Inject(Radio(), c.fault);
        const std::vector<uint8_t> before = RadioImage();
        LoadOtherCodeplug();
        Press({F2});
        Keys().PushChar(9);
        Keys().PushChar(9);
        Keys().PushChar(9);
        Type(c.serial);
        Press({F8});
        for (int k : c.after) Press({k});
        Press({F10});
        Run();
        ASSERT_FALSE(Keys().Starved());
        EXPECT_TRUE(Saw(c.seen));
        EXPECT_EQ(BlockFrames(0x59).size(), 0u) << "no block was written";
        EXPECT_EQ(RadioImage(), before);
        ExpectOtherCodeplugKept();
    }
}

TEST_F(BlankBoardRadio, ARadioThatIsNotBlankIsProgrammedWhenConfirmed) {
    LoadOtherCodeplug();
    Press({F2});
    Keys().PushChar(9);
    Keys().PushChar(9);
    Keys().PushChar(9);
    Type("1760000000");
    Press({F8, F2});
    Run();
    ASSERT_FALSE(Keys().Starved());
    EXPECT_TRUE(Saw("This Radio Is Not A Blank Board."));
    EXPECT_EQ(BlockFrames(0x59).size(), 320u);
    const std::vector<uint8_t> img = RadioImage();
    EXPECT_EQ(std::string(img.begin() + 0x13, img.begin() + 0x1D), "1760000000");
    EXPECT_EQ(img[codeplug::off::kModelCode], 1);  // K71R5WJN1C, low band range 2
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
}

TEST_F(BlankBoardRadio, ABadSerialIsRefusedAndTheScreenLeftKeepsTheCurrentSerial) {
    Erase();
    LoadOtherCodeplug();
    Press({F2});
    Keys().PushChar(9);
    Keys().PushChar(9);
    Keys().PushChar(9);
    Type("776123-456");  // punctuation: refused, the field keeps 7760000000
    Keys().PushChar(13);
    Type("7761234567");  // valid: the current serial takes it while the screen runs
    Keys().PushChar(13);
    Press({F10});
    const uint64_t beeps = Beeps();
    Run();
    ASSERT_FALSE(Keys().Starved());
    EXPECT_TRUE(Saw("Not A Valid Entry."));
    EXPECT_EQ(Beeps() - beeps, 1u);
    EXPECT_EQ(BlockFrames(0x59).size(), 0u);
    ExpectOtherCodeplugKept();
}

}  // namespace

namespace {

// Without room for the field list, the choice list and the image buffer:
// the insufficient-memory box, nothing asked, nothing sent, every block
// given back.  With room for the first two only, the same.
TEST_F(BlankBoardRadio, InsufficientMemory) {
    auto& pool = *platform::Pc().memory;
    const uint32_t inUse = pool.UsedParagraphs();
    for (uint32_t room : {0u, 22u + 91u}) {  // 5 x 68 and 80 x 18 bytes, not 2562
        SCOPED_TRACE(room);
        pool.SetSizeParagraphs(inUse + room);
        Erase();
        Press({F2});
        Run();
        ASSERT_FALSE(Keys().Starved());
        EXPECT_TRUE(Saw("There Is Insufficient Memory"));
        EXPECT_FALSE(Saw("Press F2 for Blank Board"));
        EXPECT_EQ(pool.UsedParagraphs(), inUse);
        EXPECT_TRUE(Radio().Frames().empty());
    }
}

}  // namespace
