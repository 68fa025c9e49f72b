// Records -> image: every byte the radio expects, the checksums, the error
// order, and round trips through the decoder.
#include <gtest/gtest.h>

#include "codeplug/signalling.h"
#include "serial/radio_identity.h"
#include "codeplug_fixture.h"
#include "records_compare.h"

using namespace codeplug;
using fixture::Image;

namespace {

struct EncoderTest : ::testing::Test {
    void SetUp() override { ResetCodeplugGlobals(); }

    // A small valid codeplug, by default model code 20 (16 modes at most, 16
    // slots at least, UHF range 1), with n modes in 25 kHz steps from 30,
    // 150 or 410 MHz by the band.
    void SmallCodeplug(int n, uint8_t code = 20) {
        fixture::RecordGenerator gen(1);
        gen.Fill(code);
        memory.codeplug.personality.modeCount = static_cast<int8_t>(n);
        const float base = memory.codeplug.radioWide.bandCode <= 4 ? 30000.0f
                           : memory.codeplug.radioWide.bandCode <= 6 ? 150000.0f
                                                     : 410000.0f;
        for (int m = 0; m < kMaxModes; ++m) {
            ModeEntry& e = memory.codeplug.personality.modes[m];
            e.rxFrequency = e.txFrequency = m < n ? base + 25.0f * m : 0.0f;
            e.rxSquelchType = e.txSquelchType = squelch::kCsq;
        }
        for (SquelchPair& p : memory.codeplug.personality.squelchPairs) p.rxType = p.txType = squelch::kCsq;
    }
};

TEST_F(EncoderTest, RecordsSurviveTheImageAndTheImageSurvivesTheRecords) {
    fixture::RecordGenerator gen(20240611);
    const std::vector<uint8_t> codes = fixture::ModelCodes();
    for (int round = 0; round < 150; ++round) {
        const uint8_t code = codes[static_cast<size_t>(round) % codes.size()];
        gen.Fill(code);
        Image first = fixture::Erased();
        ASSERT_EQ(fixture::Encode(first.data()), 0) << "code " << int(code);
        fixture::Snapshot expected = fixture::Snapshot::Take();  // after encoding (extra12)
        const uint8_t t = expected.signallingType;
        if (t != 1) expected.r.sig1 = {};
        if (t != 2) expected.r.sig2 = {};
        if (t != 3) expected.r.sig3 = DefaultSig3Settings();
        if (t != 4) expected.r.sig4 = DefaultSig4Settings();
        // Signalling type 0 set extra12 of all 99 entries; only the modes in
        // the image come back.
        for (int m = expected.p.modeCount; m < kMaxModes; ++m) expected.r.modeExtras[m] = {};

        const fixture::DecodeResult d = fixture::Decode(first.data());
        ASSERT_EQ(d.internalError, 0);
        ASSERT_EQ(d.externalError, 0);
        EXPECT_EQ(d.warnings.count, 0) << d.warnings.items[0].line1.str();
        const std::string diff = fixture::Differences(expected, fixture::Snapshot::Take(), true);
        ASSERT_EQ(diff, "") << "code " << int(code) << " round " << round;

        // The decoded image encodes to the same bytes, every time.
        Image second = fixture::Erased();
        ASSERT_EQ(fixture::Encode(second.data()), 0);
        ASSERT_EQ(first, second) << "code " << int(code) << " round " << round;
        ASSERT_EQ(fixture::Encode(second.data()), 0);
        ASSERT_EQ(first, second);
    }
}

TEST_F(EncoderTest, FixedBytesAndChecksums) {
    SmallCodeplug(3);
    memory.codeplug.personality.changeNumber = 7;
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img.data()), 18), "(C) VORANTEK 1990.");
    EXPECT_EQ(img[18], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img.data() + 512), 18), "(C) VORANTEK 1990.");
    EXPECT_EQ(img[530], 0);
    EXPECT_EQ(img[29], '0');
    EXPECT_EQ(img[30], '7');
    EXPECT_EQ(img[35], 0xFF);
    EXPECT_EQ(img[36], 0x00);
    EXPECT_EQ(img[44], 20);
    EXPECT_EQ(ReadWord(img.data(), 38), 0xE000);  // opt32b2 clear below code 40
    EXPECT_EQ(ReadWord(img.data(), 40), 0xE000);
    EXPECT_EQ(ReadWord(img.data(), 42), 0x0000);
    EXPECT_EQ(img[509], 0x01);
    EXPECT_EQ(img[510], 0x00);
    EXPECT_EQ(img[2152], 0x10);
    EXPECT_EQ(img[59], BandByteOf(7));
    EXPECT_EQ(ReadWord(img.data(), 132), 634);
    EXPECT_EQ(ReadWord(img.data(), 134), 507);
    for (const ChecksumRange& r : {kMobChecksumRange, kTuning1ChecksumRange, kTuning2ChecksumRange,
                                   kPairChecksumRange, kExtChecksumRange, kScanChecksumRange})
        EXPECT_EQ(img[r.at], ComputeImageChecksum(img.data(), r.first, r.count)) << r.at;
    // Bytes the encoder does not own keep what the caller left.
    for (int i = 536; i < 567; ++i) EXPECT_EQ(img[i], 0xFF) << i;
    for (int i = 2430; i < kImageSize; ++i) EXPECT_EQ(img[i], 0xFF) << i;

    memory.codeplug.personality.changeNumber = 42;
    memory.codeplug.radioWide.opt32b2 = 1;
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[29], '4');
    EXPECT_EQ(img[30], '2');
    EXPECT_EQ(ReadWord(img.data(), 38), 0x7E68);
}

// The checksum ranges as the layout gives them, and two checksums worked
// out by hand from bytes the test chose: a range one byte short (or one
// byte late) gives another byte.
TEST_F(EncoderTest, ChecksumRangesCoverTheLayoutsBytes) {
    struct Range {
        const ChecksumRange& r;
        int first, count, at;
    };
    for (const Range& c : {Range{kTuning2ChecksumRange, 0x080, 12, 0x08C},
                           Range{kPairChecksumRange, 0x08D, 253, 0x18A},
                           Range{kExtChecksumRange, 0x200, 55, 0x237}}) {
        EXPECT_EQ(c.r.first, c.first) << c.at;
        EXPECT_EQ(c.r.count, c.count) << c.at;
        EXPECT_EQ(c.r.at, c.at);
    }

    SmallCodeplug(3);
    memory.codeplug.radioWide.blankBoard = 0;
    memory.codeplug.radioWide.tuningBlock.fill(0);
    memory.codeplug.radioWide.tuningBlock[69] = 0x10;  // image 0x80, first of the second part
    memory.codeplug.radioWide.tuningBlock[80] = 0x21;  // image 0x8B, last of it
    memory.codeplug.radioWide.value531 = 0;
    memory.codeplug.radioWide.value532 = 3;
    memory.codeplug.radioWide.value533 = 15;
    Image img = fixture::Erased();  // 536..566 stay 0xFF
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    // 0x10 + 0x21 = 0x31: checksum 0xCF.
    EXPECT_EQ(img[0x08C], 0xCF);
    // 0x200..0x236: the 18 text characters (1087), 0, 0, 3, 15, 0, 0 and 31
    // bytes of 0xFF (7905): 9010 = 35 x 256 + 50, checksum 206.
    EXPECT_EQ(img[0x237], 206);
}

TEST_F(EncoderTest, SlotsPastTheModeCountRepeatTheLastMode) {
    SmallCodeplug(3);  // code 20 needs 16 slots
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[37], 16);
    for (int i = 4; i <= 16; ++i)
        EXPECT_EQ(0, std::memcmp(&img[ModeSlotOffset(i)], &img[ModeSlotOffset(3)], 16)) << i;
    EXPECT_NE(0, std::memcmp(&img[ModeSlotOffset(2)], &img[ModeSlotOffset(3)], 16));
    for (int i = ModeSlotOffset(17); i < off::kScanBlock; ++i) EXPECT_EQ(img[i], 0xFF) << i;

    // Read back, the codeplug has 16 modes, 4..16 copies of mode 3.
    ASSERT_EQ(fixture::Decode(img.data()).warnings.count, 0);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 16);
    EXPECT_EQ(memory.codeplug.personality.slotCount, 16);
    EXPECT_EQ(memory.codeplug.personality.modes[15].rxFrequency, 410050.0f);
}

TEST_F(EncoderTest, NinetyNineModesEndWhereTheScanBlockBegins) {
    SmallCodeplug(99, 140);
    for (int m = 0; m < 99; ++m) memory.codeplug.personality.modes[m].rxFrequency = 410000.0f + 25.0f * m;
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[37], 99);
    const int last = ModeSlotOffset(99);
    EXPECT_EQ(last + 15, 2151);
    EXPECT_EQ(img[last + 15], ComputeImageChecksum(img.data(), last, 15));
    EXPECT_EQ(ReadWord(img.data(), last), 0x0000 + (410000 + 25 * 98 - 402590) / 5);
    EXPECT_EQ(img[2152], 0x10);
}

TEST_F(EncoderTest, ScanBlock) {
    SmallCodeplug(3);
    for (auto& l : memory.codeplug.radioWide.scanLists) l.fill(0);
    memory.codeplug.radioWide.scanLists[0] = {1, 2, 3, 0, 0, 0, 0, 0};
    memory.codeplug.radioWide.scanLists[33][7] = 16;
    memory.codeplug.radioWide.scanValueA = 0x1AB;  // only the low byte is stored
    memory.codeplug.radioWide.scanValueB = 9;
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[ScanMemberOffset(1, 1)], 0);   // mode 1
    EXPECT_EQ(img[ScanMemberOffset(1, 3)], 2);
    EXPECT_EQ(img[ScanMemberOffset(1, 4)], 0xFF);  // empty
    EXPECT_EQ(img[ScanMemberOffset(34, 8)], 15);
    EXPECT_EQ(img[2427], 0xAB);
    EXPECT_EQ(img[2428], 9);
    // The checksum covers 2152..2410: list 34 (from 2419) and the two scan
    // values are outside it.
    const uint8_t sum = img[2429];
    memory.codeplug.radioWide.scanLists[33][1] = 5;  // byte 2420
    memory.codeplug.radioWide.scanValueA = 77;
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[2420], 4);
    EXPECT_EQ(img[2429], sum);
    memory.codeplug.radioWide.scanLists[0][7] = 3;  // byte 2162 is covered
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_NE(img[2429], sum);
}

TEST_F(EncoderTest, OptionBytes) {
    const struct {
        uint8_t code;
        uint8_t sigType;
        void (*set)(RadioWideRecord&);
        uint8_t a, b, c;
    } cases[] = {
        // nothing set: only the inverted bit 3 of byte 33
        {20, 0, [](RadioWideRecord&) {}, 0x00, 0x08, 0x00},
        {20, 0, [](RadioWideRecord& r) { r.opt33b3 = 1; }, 0x00, 0x00, 0x00},
        {20, 0, [](RadioWideRecord& r) { r.opt33b54 = 1; r.opt33b3 = 1; }, 0x00, 0x20, 0x00},
        {20, 0, [](RadioWideRecord& r) { r.opt33b54 = 2; r.opt33b3 = 1; }, 0x00, 0x30, 0x00},
        // opt32b2 only for class 0; the class goes into bits 0-1
        {41, 0, [](RadioWideRecord& r) { r.opt32b2 = 1; r.opt33b3 = 1; }, 0x04, 0x00, 0x00},
        {100, 0, [](RadioWideRecord& r) { r.opt32b2 = 1; r.opt33b3 = 1; }, 0x01, 0x00, 0x00},
        {140, 0, [](RadioWideRecord& r) { r.opt33b3 = 1; r.opt32b7 = 1; r.opt32b3 = 1; },
         0x8A, 0x00, 0x00},
        // bits 1, 2 and 7 of byte 33 only with signalling type 1
        {20, 2, [](RadioWideRecord& r) { r.opt33b1 = r.opt33b2 = r.opt33b7 = r.opt33b3 = 1; },
         0x00, 0x00, 0x00},
        {20, 1, [](RadioWideRecord& r) { r.opt33b1 = r.opt33b2 = r.opt33b7 = r.opt33b3 = 1; },
         0x00, 0x86, 0x00},
        {20, 0, [](RadioWideRecord& r) {
             r.opt33b3 = 1;
             r.opt34b0 = r.opt34b1 = r.opt34b2 = r.opt34b3 = r.opt34b7 = 1;
         }, 0x00, 0x00, 0x8F},
    };
    for (const auto& c : cases) {
        SmallCodeplug(16, c.code);
        RadioWideRecord& r = memory.codeplug.radioWide;
        r.opt32b2 = r.opt32b3 = r.opt32b4 = r.opt32b5 = r.opt32b6 = r.opt32b7 = 0;
        r.opt33b0 = r.opt33b1 = r.opt33b2 = r.opt33b3 = r.opt33b6 = r.opt33b7 = r.opt33b54 = 0;
        r.opt34b0 = r.opt34b1 = r.opt34b2 = r.opt34b3 = r.opt34b7 = 0;
        c.set(r);
        memory.codeplug.signallingType = c.sigType;
        Image img = fixture::Erased();
        ASSERT_EQ(fixture::Encode(img.data()), 0);
        EXPECT_EQ(img[32], c.a) << "code " << int(c.code);
        EXPECT_EQ(img[33], c.b) << "code " << int(c.code) << " type " << int(c.sigType);
        EXPECT_EQ(img[34], c.c);
    }
}

TEST_F(EncoderTest, SignallingTypeZero) {
    SmallCodeplug(3);
    memory.codeplug.signallingType = 0;
    for (ModeExtra& e : memory.codeplug.radioWide.modeExtras) e.extra12 = 3;
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    for (int i = 181; i <= 199; ++i) EXPECT_EQ(img[i], 0xFF) << i;
    for (const ModeExtra& e : memory.codeplug.radioWide.modeExtras) EXPECT_EQ(e.extra12, 255);
    EXPECT_EQ(img[ModeSlotOffset(1) + 12], 255);
}

TEST_F(EncoderTest, SlotAndPairBytes) {
    SmallCodeplug(2, 51);  // VHF range 2
    ModeEntry& m = memory.codeplug.personality.modes[0];
    m.rxFrequency = 155520.0f;  // a reference harmonic
    m.txFrequency = 155025.0f;
    m.rxSquelchType = squelch::kDkt;
    m.rxCode = "031";
    m.txSquelchType = squelch::kTkt;
    m.txCode = "1000";
    m.slotFlag9b7 = 1;
    m.slotFlag9b0 = 1;
    memory.codeplug.radioWide.modeExtras[0] = {33, 1, 2, 3, 1};
    memory.codeplug.signallingType = 1;  // keeps extra12
    SquelchPair& p = memory.codeplug.personality.squelchPairs[2];
    p.rxType = squelch::kTkt;
    p.rxCode = " 670";
    p.txType = squelch::kInvDkt;
    p.txCode = "754";
    memory.codeplug.radioWide.pairFlags[2] = 1;
    Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    const uint8_t* s = &img[ModeSlotOffset(1)];
    EXPECT_EQ(ReadWord(s, 0), (155520 - 136000) / 5);
    EXPECT_EQ(ReadWord(s, 2), 0x0EDD);
    EXPECT_EQ(ReadWord(s, 4), 25);
    EXPECT_EQ(ReadWord(s, 6), 2430);
    EXPECT_EQ(s[8], 0x40 | 0x08 | 0x20 | 0x01);
    EXPECT_EQ(s[9], 0xC1);  // 9b7, 9b6 of the extra, 9b0
    EXPECT_EQ(s[10], 33);  // written as the record holds it
    EXPECT_EQ(s[11], 1);
    EXPECT_EQ(s[12], 2);
    EXPECT_EQ(s[13], 3);
    EXPECT_EQ(s[14], 0);
    const uint8_t* q = &img[SquelchPairOffset(3)];
    EXPECT_EQ(ReadWord(q, 0), 7254);
    EXPECT_EQ(ReadWord(q, 2), 492);
    EXPECT_EQ(q[4], 0x80 | 0x04 | 0x02);

    // With the blank-board flag, slot bit 0 follows opt32b2 and the tuning
    // block is the default one.
    memory.codeplug.radioWide.blankBoard = 1;
    memory.codeplug.radioWide.opt32b2 = 1;
    memory.codeplug.personality.modes[0].slotFlag9b0 = 0;
    memory.codeplug.radioWide.tuningBlock.fill(0x77);
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[ModeSlotOffset(1) + 9] & 1, 1);
    EXPECT_EQ(img[59 + 1], 136);
    EXPECT_EQ(img[59 + 7], 0);
}

TEST_F(EncoderTest, DefaultTuningBlock) {
    const struct {
        int band;
        const char* model;
        uint8_t t3, t5, t71;
    } cases[] = {
        {2, "K71R5WJN1C", 90, 83, 129}, {6, "K43R5WJN1C", 40, 64, 0},
        {6, "K83R5WJN1C", 70, 52, 0},   {7, "K34R5WJN1C", 40, 83, 0},
        {8, "K84R5WJN1C", 70, 83, 0},   {9, "K34R5WJN1C", 70, 0, 0},
        {10, "K64R5WJN1C", 70, 0, 0},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, kTuningBlockSize> t;
        t.fill(0x55);
        FillDefaultTuningBlock(t.data(), c.band, c.model);
        EXPECT_EQ(t[0], BandByteOf(c.band));
        EXPECT_EQ(t[1], 136);
        EXPECT_EQ(t[2], 46);
        EXPECT_EQ(t[3], c.t3) << c.band << " " << c.model;
        EXPECT_EQ(t[4], 90);
        EXPECT_EQ(t[5], c.t5) << c.band << " " << c.model;
        EXPECT_EQ(t[6], c.t5);
        EXPECT_EQ(t[34], 102);
        EXPECT_EQ(t[35], 30);
        EXPECT_EQ(t[69], 100);
        EXPECT_EQ(t[70], 4);
        EXPECT_EQ(t[71], c.t71);
        EXPECT_EQ(ReadWord(t.data(), 73), BandConstantsOf(c.band).first);
        EXPECT_EQ(ReadWord(t.data(), 75), BandConstantsOf(c.band).second);
        int others = 0;
        for (int i : {7, 20, 33, 36, 68, 72, 77, 81}) others += t[static_cast<size_t>(i)];
        EXPECT_EQ(others, 0);
    }
}

TEST_F(EncoderTest, UnknownModelStopsBeforeTheExternalArea) {
    SmallCodeplug(3);
    memory.codeplug.personality.model = "K71R5WJN1C";
    memory.codeplug.radioWide.bandCode = 6;  // that model has no VHF entry
    Image img;
    img.fill(0xAA);
    EXPECT_EQ(fixture::Encode(img.data()), 21);
    EXPECT_EQ(img[44], 0xFF);
    EXPECT_EQ(img[509], 0x01);  // the internal part is finished
    for (int i = 141; i <= 180; ++i) EXPECT_EQ(img[i], 0) << "pairs skipped after the error";
    for (int i = 512; i < kImageSize; ++i) ASSERT_EQ(img[i], 0xAA) << i;
}

TEST_F(EncoderTest, ErrorOrder) {
    // A bad receive type in pair 2: pairs 3..8 are not written, no external part.
    SmallCodeplug(3);
    memory.codeplug.personality.squelchPairs[1].rxType = 0;
    memory.codeplug.personality.squelchPairs[2].rxType = squelch::kTkt;
    memory.codeplug.personality.squelchPairs[2].rxCode = "1000";
    Image img;
    img.fill(0xAA);
    EXPECT_EQ(fixture::Encode(img.data()), 93);
    EXPECT_EQ(ReadWord(img.data(), SquelchPairOffset(3)), 0);
    EXPECT_EQ(img[512], 0xAA);

    // Receive and transmit both bad in one pair: the later one counts.
    SmallCodeplug(3);
    memory.codeplug.personality.squelchPairs[0].rxType = 9;
    memory.codeplug.personality.squelchPairs[0].txType = 0;
    EXPECT_EQ(fixture::Encode(img.data()), 94);

    // A bad frequency in mode 2: slot 2 is written, slots 3.. are not, the
    // scan block is.
    SmallCodeplug(3);
    memory.codeplug.personality.modes[1].rxFrequency = 410001.0f;
    img.fill(0xAA);
    EXPECT_EQ(fixture::Encode(img.data()), 90);
    EXPECT_EQ(img[ModeSlotOffset(2) + 15], ComputeImageChecksum(img.data(), ModeSlotOffset(2), 15));
    EXPECT_EQ(img[ModeSlotOffset(3)], 0xAA);
    EXPECT_EQ(img[2152], 0x10);

    // A frequency error and then a squelch error inside one slot: the
    // squelch error is the one left.
    SmallCodeplug(3);
    memory.codeplug.personality.modes[0].rxFrequency = 100.0f;  // below the UHF base
    memory.codeplug.personality.modes[0].txSquelchType = 7;
    EXPECT_EQ(fixture::Encode(img.data()), 94);
}

TEST_F(EncoderTest, RecordsThatCannotBeImagesStayInsideTheBuffers) {
    // No modes at all, or a count the mode area cannot hold: the encoder
    // must neither index outside the records nor write past the slots.
    for (int count : {0, -5, 127}) {
        SmallCodeplug(3, 140);
        memory.codeplug.personality.modeCount = static_cast<int8_t>(count);
        memory.codeplug.radioWide.minSlots = 1;
        Image img = fixture::Erased();
        fixture::Encode(img.data());
        EXPECT_LE(img[37], 99) << count;
        EXPECT_EQ(img[2152], 0x10) << count;
    }
    // A minimum slot count above 99.
    SmallCodeplug(3, 140);
    memory.codeplug.radioWide.minSlots = 300;
    Image img = fixture::Erased();
    EXPECT_EQ(fixture::Encode(img.data()), 0);
    EXPECT_EQ(img[37], 99);
    EXPECT_EQ(img[2152], 0x10);
}

TEST_F(EncoderTest, FactoryImagesAreValidForEveryModel) {
    memory.codeplug.personality.model = "KEEP";
    memory.codeplug.signallingType = 3;
    serial::identity.currentModel = "CURRENT";
    for (uint8_t code : fixture::ModelCodes()) {
        Image img{};
        ASSERT_EQ(BuildFactoryImage(code, "7761234567", img.data()), 0) << int(code);
        // The loaded codeplug is not touched.
        EXPECT_EQ(memory.codeplug.personality.model, "KEEP");
        EXPECT_EQ(memory.codeplug.signallingType, 3);
        const fixture::Snapshot kept = fixture::Snapshot::Take();

        const fixture::DecodeResult d = fixture::Decode(img.data());
        EXPECT_EQ(d.internalError, 0);
        EXPECT_EQ(d.externalError, 0);
        EXPECT_EQ(d.warnings.count, 0) << int(code) << ": " << d.warnings.items[0].line1.str();
        EXPECT_EQ(img[44], code);
        EXPECT_EQ(memory.codeplug.personality.serial, "7761234567");
        EXPECT_EQ(img[37], std::max<int>(MinSlotsOf(code), std::min<int>(4, MaxModesOf(code))));
        Image again = fixture::Erased();
        ASSERT_EQ(fixture::Encode(again.data()), 0);
        EXPECT_EQ(std::memcmp(img.data(), again.data(), kImageSize), 0) << int(code);

        memory.codeplug.personality = kept.p;
        memory.codeplug.radioWide = kept.r;
        memory.codeplug.signallingType = kept.signallingType;
    }
    Image img{};
    EXPECT_EQ(BuildFactoryImage(0, "7761234567", img.data()), 21);
    EXPECT_EQ(BuildFactoryImage(0xFF, "7761234567", img.data()), 21);
}

}  // namespace
