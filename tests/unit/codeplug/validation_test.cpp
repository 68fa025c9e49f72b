// Validation of read or loaded images: the order of the warnings, the one
// rejection, and decoding that stays inside the image whatever it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug_screens/validation_boxes.h"
#include "codeplug_fixture.h"
#include "support/screen_probe.h"

using namespace codeplug;
using fixture::Image;

namespace {

struct ValidationTest : ::testing::Test {
    Image img{};
    void SetUp() override {
        ResetCodeplugGlobals();
        // Code 20: UHF range 1, four modes in 16 slots.
        ASSERT_EQ(BuildFactoryImage(20, "7761234567", img.data()), 0);
    }
    static std::vector<std::string> Lines(const fixture::DecodeResult& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.warnings.count; ++i)
            out.push_back(d.warnings.items[i].line1.str() + "|" + d.warnings.items[i].line2.str());
        return out;
    }
    void FixMob() { img[46] = ComputeImageChecksum(img.data(), 0, 46); }
};

TEST_F(ValidationTest, WarningsComeInCheckOrderAndTheImageIsAccepted) {
    img[3] = 'X';            // internal identification text
    img[46] ^= 0x01;         // MOB checksum
    img[512 + 18] = 0x20;    // the byte after the external text
    const fixture::DecodeResult d = fixture::Decode(img.data());
    EXPECT_EQ(d.internalError, 0);
    EXPECT_EQ(d.externalError, 0);
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Bad Copyright Message|in Internal Code Plug",
                                                  "Bad MOB checksum|",
                                                  "Bad Copyright Message|in External Code Plug"}));
    EXPECT_EQ(memory.codeplug.personality.modeCount, 16);  // decoded in full
    EXPECT_EQ(memory.codeplug.personality.model, "K84R5WJN1C");
}

TEST_F(ValidationTest, ModelChecksInOrder) {
    img[32] = (img[32] & ~3) | 1;           // control head class 1 on a class 0 model
    img[59] ^= 0x08;                        // band byte
    for (int i = 132; i < 136; ++i) img[i] ^= 0xFF;  // all four band-constant bytes
    FixMob();
    const fixture::DecodeResult d = fixture::Decode(img.data());
    EXPECT_EQ(d.internalError, 0);
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Control head does not|match model number.",
                                                  "Band Flags do not|match model number.",
                                                  "Band Edges do not|match model number."}));
}

TEST_F(ValidationTest, ErasedImageStopsWithError100) {
    const Image erased = fixture::Erased();
    const fixture::DecodeResult d = fixture::Decode(erased.data());
    EXPECT_EQ(d.internalError, 100);
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Bad Copyright Message|in Internal Code Plug"}));
    // What was decoded before the lookup stays; nothing after it.
    EXPECT_EQ(memory.codeplug.personality.serial, std::string(10, '\xFF'));
    EXPECT_EQ(memory.codeplug.personality.changeNumber, 0);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 99);  // byte 37 of 0xFF, held to the 99 slots
    EXPECT_TRUE(memory.codeplug.personality.model.empty());
    EXPECT_EQ(memory.codeplug.radioWide.bandCode, 0);
    EXPECT_EQ(memory.codeplug.radioWide.tuningBlock[0], 0);
}

TEST_F(ValidationTest, IdentificationTextNeedsTheZeroByte) {
    EXPECT_FALSE(CheckIdentificationText(img.data(), 0));
    EXPECT_FALSE(CheckIdentificationText(img.data(), 0x200));
    img[18] = '!';
    EXPECT_TRUE(CheckIdentificationText(img.data(), 0));
    img[18] = 0;
    img[17] = ',';
    EXPECT_TRUE(CheckIdentificationText(img.data(), 0));
}

TEST_F(ValidationTest, SlotChecksumNamesTheModeAndDecodingGoesOn) {
    img[ModeSlotOffset(7) + 15] ^= 0x55;
    img[ModeSlotOffset(12) + 3] ^= 0x01;  // a data byte this time
    const fixture::DecodeResult d = fixture::Decode(img.data());
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Checksum error in personality|07",
                                                  "Checksum error in personality|12"}));
    // Slots around it are decoded (4.. repeat mode 4 of the factory image).
    EXPECT_EQ(memory.codeplug.personality.modes[5].rxFrequency, memory.codeplug.personality.modes[3].rxFrequency);
    EXPECT_EQ(memory.codeplug.personality.modes[7].rxFrequency, memory.codeplug.personality.modes[3].rxFrequency);
    EXPECT_EQ(memory.codeplug.personality.modes[15].rxFrequency, memory.codeplug.personality.modes[3].rxFrequency);
    EXPECT_NE(memory.codeplug.personality.modes[0].rxFrequency, 0.0f);
}

TEST_F(ValidationTest, ModeCountZeroDecodesNoSlot) {
    img[37] = 0;
    FixMob();
    for (int i = ModeSlotOffset(1); i < off::kScanBlock; ++i) img[i] = 0x13;  // bad checksums
    const fixture::DecodeResult d = fixture::Decode(img.data());
    EXPECT_EQ(d.warnings.count, 0);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 0);
    EXPECT_EQ(memory.codeplug.personality.modes[0].rxFrequency, 0.0f);
}

TEST_F(ValidationTest, ModeCountAboveTheSlotAreaIsHeldAt99) {
    img[37] = 250;
    FixMob();
    const fixture::DecodeResult d = fixture::Decode(img.data());
    EXPECT_EQ(d.internalError, 0);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 99);
    EXPECT_EQ(memory.codeplug.personality.slotCount, 99);
    // Slots 17..99 of the factory image are erased: 0xFF, checksum wrong.
    EXPECT_EQ(d.warnings.count, 99 - 16);
    EXPECT_EQ(d.warnings.items[0].line2, "17");
    EXPECT_EQ(d.warnings.items[d.warnings.count - 1].line2, "99");
}

TEST_F(ValidationTest, FieldDecoding) {
    std::memcpy(&img[19], "776 12  AB", 10);
    img[29] = '0', img[30] = '7';
    const int list = ScanMemberOffset(2, 1);
    img[list] = 255;
    img[list + 1] = 0;
    img[list + 2] = 98;
    img[list + 3] = 99;   // no mode 100
    img[ModeSlotOffset(1) + 10] = 33;  // scan list number above 32
    img[ModeSlotOffset(1) + 15] = ComputeImageChecksum(img.data(), ModeSlotOffset(1), 15);
    FixMob();
    fixture::Decode(img.data());
    EXPECT_EQ(memory.codeplug.personality.serial, "776 12  AB");
    EXPECT_EQ(memory.codeplug.personality.changeNumber, 7);
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1][0], 0);
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1][1], 1);
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1][2], 99);
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1][3], 0);
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[0].scanListRef, 0);
    EXPECT_EQ(memory.codeplug.personality.squelchPairCount, 8);
    EXPECT_EQ(memory.codeplug.personality.modes[0].rxPolarityRef, 1);  // UHF

    for (const char* pair : {"7A", " 7", "//", "::"}) {
        img[29] = pair[0], img[30] = pair[1];
        FixMob();
        fixture::Decode(img.data());
        EXPECT_EQ(memory.codeplug.personality.changeNumber, 0) << pair;
    }
}

TEST_F(ValidationTest, OptionFlagsAndSignallingType) {
    // Byte 33: bit 3 is stored inverted; bits 5-4 a three-way option.
    const struct {
        uint8_t b33;
        uint8_t tag;
        uint8_t opt33b3, opt33b54, type;
    } cases[] = {{0x08, 45, 0, 0, 0}, {0x00, 45, 1, 0, 0}, {0x10, 46, 1, 0, 1},
                 {0x20, 44, 1, 1, 2}, {0x30, 43, 1, 2, 4}, {0x80, 45, 1, 0, 1}};
    for (const auto& c : cases) {
        img[33] = c.b33;
        img[199] = c.tag;
        FixMob();
        fixture::Decode(img.data());
        EXPECT_EQ(memory.codeplug.radioWide.opt33b3, c.opt33b3) << int(c.b33);
        EXPECT_EQ(memory.codeplug.radioWide.opt33b54, c.opt33b54) << int(c.b33);
        EXPECT_EQ(memory.codeplug.signallingType, c.type) << int(c.b33) << " tag " << int(c.tag);
    }
    // Recomputed from the code byte, whatever the image says: code 20 is
    // below 40.
    img[32] = 0x3C;  // bits 2..5 set, class 0
    FixMob();
    fixture::Decode(img.data());
    EXPECT_EQ(memory.codeplug.radioWide.opt32b2, 0);
    EXPECT_EQ(memory.codeplug.radioWide.opt32b4, 0);
    EXPECT_EQ(memory.codeplug.radioWide.opt32b5, 0);
    EXPECT_EQ(memory.codeplug.radioWide.opt32b3, 1);
}

// The real boxes: each waits for F2 and the pass goes on.
TEST(ValidationBoxes, EachWarningWaitsForF2) {
    probe::ResetMachine();
    ResetCodeplugGlobals();
    Image img = fixture::Erased();
    std::memcpy(img.data(), kIdentificationText.data(), 18);
    img[18] = 0;
    img[44] = 20;  // a known model, so the pass runs to the end
    img[46] = ComputeImageChecksum(img.data(), 0, 46) ^ 1;
    std::vector<std::string> shown;
    probe::Keys().SetStarvedHook([&] {
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += probe::RowText(row) + "\n";
        shown.push_back(screen);
        probe::PushKey("F2");
    });
    uint16_t err = 1;
    WarningList findings;
    ValidateInternalArea(memory.codeplug, img.data(), err, &findings);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(shown.empty()) << "the check itself shows nothing";
    ShowValidationFindings(findings);
    // Control head (class bits of 0xFF are 3), MOB checksum, band byte,
    // band constants: four boxes, one F2 each.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(shown[0].find("Control head does not"), std::string::npos);
    EXPECT_NE(shown[1].find("Bad MOB checksum"), std::string::npos);
    EXPECT_NE(shown[2].find("Band Flags do not"), std::string::npos);
    EXPECT_NE(shown[3].find("Band Edges do not"), std::string::npos);
    EXPECT_NE(shown[3].find("match model number."), std::string::npos);
    EXPECT_TRUE(probe::Keys().Empty());
}

}  // namespace
