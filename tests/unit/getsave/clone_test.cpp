// CLONE: the loaded codeplug into a second radio, with the preparation step
// of module 1 linked in.  The target keeps its own serial number and its
// tuning block; every refusal and failure leaves the records as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_menu.h"
#include "getsave_fixture.h"
#include "serial/radio_identity.h"
#include "services/module_entries.h"
#include "services/modules.h"

#include "support/table_loader.h"

namespace {

using namespace getsave_test;

// Ten characters, the same length the tests read back from image offset 0x13; a shorter or longer
// text would break those comparisons.
constexpr const char* kTargetSerial = "TGT0000777";
// Address of image offset 0x3B: this part of the image starts at 0xB600, so offset 0x7F is address
// 0xB67F.
constexpr uint16_t kTuningAddress = 0xB63B;

// Each test starts with the source codeplug in memory, marked as modified, and calls TargetRadio()
// before pressing keys so that the clone meets a different radio.
class Clone : public RadioFixture {
protected:
    void SetUp() override {
        RadioFixture::SetUp();
        // The source: read from the first radio, then changed in memory.
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // source codeplug.
        ASSERT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        // A marker that shows up at image offset 0x213 once the records are encoded, which lets a
        // test tell the source's data from the target's.
        codeplug::memory.codeplug.radioWide.value531 = 0x42;
        // Writing the field directly does not change the state, so it is set by hand. A finished
        // clone ends in kLoaded, so kModified also shows that a refused one changed nothing.
        codeplug::memory.codeplugState = codeplug::state::kModified;
        sourceTuning_ = codeplug::memory.codeplug.radioWide.tuningBlock;
        // Drops the screens of the READ above, so that Saw() finds only what the clone displays.
        Keys().screens.clear();
    }

    // The second radio on the bench: same model, its own serial number and
    // its own alignment (alignment bytes that differ from the source's).
    void TargetRadio(uint8_t modelCode = kModelCode) {
        NewRadio(modelCode, kTargetSerial);
        // Fills offsets 0x3C to 0x7E with 0x91 to 0xD3. Index 68, offset 0x7F, is skipped because
        // it holds the block's checksum; the next loop goes on at 0x80.
        for (int i = 1; i < 68; ++i) Radio().Poke(static_cast<uint16_t>(kTuningAddress + i), static_cast<uint8_t>(0x90 + i));
        for (int i = 69; i < 73; ++i) Radio().Poke(static_cast<uint16_t>(kTuningAddress + i), 0x5A);
        // Taken last, so the snapshot includes the alignment bytes just poked.
        targetBefore_ = RadioImage();
    }

    void ExpectSourceUntouched() {
        EXPECT_EQ(codeplug::memory.codeplug.personality.serial.view(), kSerial);
        EXPECT_EQ(serial::identity.currentSerial.view(), kSerial);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock, sourceTuning_);
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.value531, 0x42);
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
    }

    std::array<uint8_t, codeplug::kTuningBlockSize> sourceTuning_{};
    std::vector<uint8_t> targetBefore_;
};

TEST_F(Clone, TargetKeepsItsSerialNumberAndAlignment) {
    TargetRadio();
    Press({F5, F5, F10});
    getsave::GetSaveMenu(3);
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_TRUE(Saw("CLONE RADIO"));
    EXPECT_FALSE(Keys().Starved());
    const std::vector<uint8_t> after = RadioImage();
    // Its own serial number and alignment.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data()) + 0x13, 10), kTargetSerial);
    // (the checksum bytes inside it are computed afresh)
    EXPECT_EQ(std::memcmp(after.data() + 0x3B, targetBefore_.data() + 0x3B, 0x7F - 0x3B), 0);
    // The comparison is split around 0x7F: 68 bytes before it, 12 bytes after it.
    EXPECT_EQ(std::memcmp(after.data() + 0x80, targetBefore_.data() + 0x80, 0x8C - 0x80), 0);
    EXPECT_EQ(after[0x7F], codeplug::ComputeImageChecksum(after.data(), 0x3B, 68));
    // The source's data.
    EXPECT_EQ(after[0x213], 0x42);
    EXPECT_EQ(std::memcmp(after.data() + 0x238, targetBefore_.data() + 0x238, 0x868 - 0x238), 0);
    // What went in is exactly the encoded records, which now describe the
    // target.
    std::vector<uint8_t> encoded(codeplug::kImageBufferSize, 0xFF);
    uint16_t error = 0;
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, encoded.data(), error, 0);
    ASSERT_EQ(error, 0);
    encoded.resize(codeplug::kImageSize);
    // Vector equality also compares sizes, which is why the larger encode buffer was cut down to
    // kImageSize first.
    EXPECT_EQ(after, encoded);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_EQ(serial::identity.currentSerial.view(), kTargetSerial);
    EXPECT_FALSE(Radio().Stopped());
}

TEST_F(Clone, RefusesATargetThatIsNotTheSameKindOfRadio) {
    // Code bytes for the refusals, found in the model table.
    Str17 sourceModel;
    uint8_t sourceBand = 0;
    ASSERT_TRUE(codeplug::LookUpModelCode(kModelCode, sourceModel, sourceBand));
    // -1 means not found; the loop keeps the first code of each kind. The model is compared before
    // the band, so otherBand is always a code of the source's own model.
    int otherModel = -1, otherBand = -1, unsupported = -1;
    for (int code = 0; code < 255; ++code) {
        Str17 model;
        uint8_t band = 0;
        if (!codeplug::LookUpModelCode(static_cast<uint8_t>(code), model, band)) {
            if (unsupported < 0) unsupported = code;
        } else if (!(model == sourceModel)) {
            if (otherModel < 0) otherModel = code;
        } else if (band != sourceBand) {
            if (otherBand < 0) otherBand = code;
        }
    }
    ASSERT_GE(otherModel, 0);
    ASSERT_GE(unsupported, 0);

    struct Case {
        const char* name;
        int code;  // model code byte of the target; -1 erased
        const char* line1;
        const char* line2;
    };
    std::vector<Case> cases = {
        {"blank board", -1, "Error Number  22 Has Occurred:", "Blank Board - Not Initialized"},
        {"unsupported model", unsupported, "Error Number  21 Has Occurred:", "Radio Not Supported"},
        {"another model", otherModel, "Error Number  15 Has Occurred:", "Model Numbers Do Not Match"},
    };
    // The table may hold no second band for this model, so this case is optional, while the other
    // two codes are asserted above.
    if (otherBand >= 0)
        cases.push_back({"same model, another band", otherBand, "Error Number  15 Has Occurred:",
                         "Model Numbers Do Not Match"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, so no erased or poked byte carries over. The source needs no
        // new READ, because each refusal must leave it unchanged.
        TargetRadio();
        if (c.code < 0)
            Radio().Erase();
        else
            Radio().Poke(0xB62C, static_cast<uint8_t>(c.code));
        // Erase() or Poke() has changed the image since TargetRadio() took its snapshot, so it is
        // taken again.
        targetBefore_ = RadioImage();
        Keys().screens.clear();
        // F2 answers the error box and F10 leaves the menu.
        Press({F5, F5, F2, F10});
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw(c.line1));
        EXPECT_TRUE(Saw(c.line2));
        EXPECT_EQ(CountFrames(0x59), 0);
        EXPECT_EQ(RadioImage(), targetBefore_);
        ExpectSourceUntouched();
        EXPECT_FALSE(Keys().Starved());
    }
}

TEST_F(Clone, F10WhileNoRadioAnswersEndsSilently) {
    TargetRadio();
    Radio().PowerOff();
    // The first F10 gives up in the connection box, the second leaves the menu.
    Press({F5, F5, F10, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Radio MUST Be Connected"));
    EXPECT_TRUE(Saw("And Powered Up To Continue"));
    EXPECT_TRUE(Saw("With This Procedure."));
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_EQ(CountFrames(0x59), 0);
    ExpectSourceUntouched();
    EXPECT_FALSE(Keys().Starved());
}

TEST_F(Clone, F2RetriesUntilTheRadioAnswers) {
    TargetRadio();
    Radio().PowerOff();
    // The technician powers the radio up while the box is open.
    Keys().onKeyWait = [&] {
        if (Saw("Radio MUST Be Connected")) Radio().PowerOn();
    };
    Press({F5, F5, F2, F10});
    getsave::GetSaveMenu(3);
    // The handler would otherwise stay installed and run on later key waits.
    Keys().onKeyWait = nullptr;
    EXPECT_TRUE(Saw("Radio MUST Be Connected"));
    EXPECT_FALSE(Saw("Error Number"));
    // The retry comes before any block is written, so the count is one full pass of 320 with no
    // block repeated.
    EXPECT_EQ(BlockFrames(0x59).size(), 320u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(RadioImage().data()) + 0x13, 10), kTargetSerial);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
}

TEST_F(Clone, FailedProgrammingPutsTheSourceCodeplugBack) {
    TargetRadio();
    AfterBlock(149, [this] { Radio().PowerOff(); });
    // One F2 for each of the two boxes, the bus error and the partly written warning, then F10 for
    // the menu.
    Press({F5, F5, F2, F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Error Number   5 Has Occurred:"));
    EXPECT_TRUE(Saw("The Radio Holds A Partly Written"));
    // Power goes off after block 149, so block 150 never reaches the radio and is not counted.
    EXPECT_EQ(BlockFrames(0x59).size(), 149u);
    ExpectSourceUntouched();
    EXPECT_FALSE(Keys().Starved());
}

}  // namespace
