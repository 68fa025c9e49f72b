// Frequency words and squelch codes: the vectors the radio's own software
// produced, the errors it must give, and round trips over whole word ranges.
#include <gtest/gtest.h>

#include "codeplug/conversions.h"
#include "codeplug/image.h"

using namespace codeplug;

namespace {

struct FreqCase {
    float kHz;
    int band;
    uint16_t word;
    uint16_t error;
};

TEST(FrequencyToWord, VectorsAndErrors) {
    const FreqCase cases[] = {
        {155025.0f, 5, 0x0EDD, 0},    // VHF 5 kHz raster
        {155025.0f, 6, 0x0EDD, 0},
        {462562.5f, 8, 0xA595, 0},    // UHF 6.25 kHz raster, its own base
        {451650.0f, 8, 0x2654, 0},    // UHF 5 kHz raster
        {151000.0f, 5, 0x0BB8, 0},
        {402590.0f, 7, 0x0000, 0},
        // The 6.25 kHz base itself lies off the 100 Hz grid: taken exactly.
        {402431.25f, 7, 0x8000, 0},
        {402437.5f, 7, 0x8001, 0},
        {29700.0f, 1, 5940, 0},       // low band: base 0
        {0.0f, 5, 0xFFFF, 0},         // blank
        {0.0f, 42, 0xFFFF, 0},        // blank needs no band
        // 6.25 kHz channels off the 100 Hz grid are taken exactly; a
        // frequency on neither raster is refused.
        {155006.25f, 5, 0x8BE1, 0},   // (155006250 - 136000000) / 6250 = 3041
        {451656.25f, 8, 0x9EC4, 0},   // (451656250 - 402431250) / 6250 = 7876
        {155001.0f, 5, 0, 90},
        {155006.2f, 5, 0, 90},
        // below the band's base, or past the 15-bit channel number
        {135000.0f, 5, 0xFFFF, 90},
        {400000.0f, 7, 0xFFFF, 90},
        {-5000.0f, 1, 0xFFFF, 90},
        {136000.0f + 32768 * 5.0f, 5, 0xFFFF, 90},
        {136000.0f + 32767 * 5.0f, 5, 0x7FFF, 0},
        // a band code outside 1..10
        {155025.0f, 0, 0xFFFF, 92},
        {155025.0f, 11, 0xFFFF, 92},
    };
    for (const FreqCase& c : cases) {
        uint16_t err = 1234;
        const uint16_t w = FrequencyToWord(c.kHz, c.band, err);
        EXPECT_EQ(err, c.error) << c.kHz << " kHz band " << c.band;
        if (c.error == 0 || c.word != 0) {
            EXPECT_EQ(w, c.word) << c.kHz << " kHz band " << c.band;
        }
    }
}

TEST(WordToFrequency, Decodes) {
    const struct {
        uint16_t word;
        int band;
        float kHz;
    } cases[] = {
        {0x8000, 7, 402431.25f}, {0x0000, 9, 402590.0f}, {0x0BB8, 5, 151000.0f},
        {0x0EDD, 6, 155025.0f},  {0xA595, 8, 462562.5f}, {0x2654, 10, 451650.0f},
        {0x0001, 2, 5.0f},       {0x8002, 3, 12.5f},     {0xFFFF, 1, 0.0f},
        {0xFFFF, 5, 0.0f},       {0xFFFF, 8, 0.0f},      {0x0100, 0, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(WordToFrequency(c.word, c.band), c.kHz) << c.word;
}

// Every channel of every family must come back as the same word, in the
// single-precision arithmetic the radio's software used.
TEST(FrequencyWord, EveryChannelRoundTrips) {
    for (int band : {2, 5, 8}) {
        for (int n = 0; n <= 0x7FFF; ++n) {
            for (bool s625 : {false, true}) {
                if (s625 && n == 0x7FFF) continue;  // that word is the blank one
                if (band <= 4 && n == 0) continue;    // 0 MHz is a blank frequency
                const uint16_t w = MakeFrequencyWord(s625, static_cast<uint16_t>(n));
                const int64_t hz = FrequencyWordHz(w, band);
                // A 6.25 kHz channel on the 5 kHz raster is encoded on that.
                if (s625 && hz % 5000 == 0) continue;
                uint16_t err = 0;
                const uint16_t back = FrequencyToWord(WordToFrequency(w, band), band, err);
                ASSERT_EQ(err, 0) << "band " << band << " word " << w;
                ASSERT_EQ(back, w) << "band " << band;
            }
        }
    }
}

// A frequency as text at its band's step and back: every digit the channel
// needs, and exactly the kHz the radio's word gives back.
TEST(FrequencyAtStep, TextAndBack) {
    const struct {
        const char* typed;
        int band;
        uint16_t error;
        const char* text;  // FrequencyTextAtStep of what was read
    } cases[] = {
        {"155.00625", 5, 0, "155.00625"},
        {"155.025", 5, 0, "155.0250"},
        {" 155.0250 ", 6, 0, "155.0250"},
        {"420.0125", 7, 0, "420.0125"},
        {"451.65625", 8, 0, "451.65625"},
        {"402.43125", 7, 0, "402.43125"},
        {"29.70", 1, 0, "29.7000"},
        {"155.006250", 5, 0, "155.00625"},
        {"155.0062500000", 5, 0, "155.00625"},  // zeros past the sixth decimal
        {"", 5, 0, ""},
        {"0", 5, 0, ""},
        {"155.0062", 5, 90, nullptr},           // the old four-decimal rounding
        {"155.0010", 5, 90, nullptr},           // on neither raster
        {"155.0062501", 5, 90, nullptr},
        {"135.0000", 5, 90, nullptr},           // below the band's base
        {"12345.0", 5, 90, nullptr},
        // Twenty and more digits before the point: refused without the sum
        // overflowing on the way (a sanitizer build traps on the overflow).
        {"99999999999999999999.0", 5, 90, nullptr},
        {"0000000000000000000155.025", 5, 90, nullptr},
        {"184467440737095516160000000155.025", 5, 90, nullptr},
        {"155,025", 5, 90, nullptr},
        {"1.5.5", 5, 90, nullptr},
        {".", 5, 90, nullptr},
        {"-155.025", 5, 90, nullptr},
        {"155.025", 0, 92, nullptr},
        {"155.025", 11, 92, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " band " + std::to_string(c.band));
        float kHz = -1.0f;
        EXPECT_EQ(ParseFrequencyAtStep(c.typed, c.band, kHz), c.error);
        if (c.error != 0) {
            EXPECT_EQ(kHz, -1.0f) << "a refused text is not stored";
            continue;
        }
        EXPECT_EQ(FrequencyTextAtStep(kHz, c.band), c.text);
        uint16_t err = 0;
        const uint16_t w = FrequencyToWord(kHz, c.band, err);
        EXPECT_EQ(err, 0);
        if (kHz != 0.0f) {
            EXPECT_EQ(WordToFrequency(w, c.band), kHz);
        }
    }
    // Every 6.25 kHz channel of a VHF radio off the 5 kHz raster survives
    // text and back.
    for (int n = 0; n < 0x7FFF; ++n) {
        const uint16_t w = MakeFrequencyWord(true, static_cast<uint16_t>(n));
        if (FrequencyWordHz(w, 5) % 5000 == 0) continue;
        const float kHz = WordToFrequency(w, 5);
        float back = 0.0f;
        ASSERT_EQ(ParseFrequencyAtStep(FrequencyTextAtStep(kHz, 5), 5, back), 0) << n;
        ASSERT_EQ(back, kHz) << FrequencyTextAtStep(kHz, 5);
    }
}

TEST(HarmonicFlag, Windows) {
    auto flag = [](float kHz, int band) {
        uint16_t err = 0;
        const uint16_t w = FrequencyToWord(kHz, band, err);
        EXPECT_EQ(err, 0);
        return HarmonicFlag(kHz, w, band);
    };
    // 155.52 MHz = 80 x 1.944 MHz: inside the VHF window.
    EXPECT_TRUE(flag(155520.0f, 6));
    EXPECT_TRUE(flag(155535.0f, 6));   // 15 kHz away still reaches it
    EXPECT_FALSE(flag(155560.0f, 6));
    // 38.88 MHz = 20 x 1.944 MHz in the low band window (10 kHz).
    EXPECT_TRUE(flag(38880.0f, 3));
    EXPECT_FALSE(flag(38900.0f, 3));
    // 404.352 MHz = 208 x 1.944 MHz in the UHF window (12.5 kHz).
    EXPECT_TRUE(flag(404350.0f, 7));
    EXPECT_FALSE(flag(405300.0f, 7));
    // Frequencies worked out by hand at the edges of the rule, where a
    // constant one off (1944194, 1943806) or a window moved past the
    // nearest multiple of 1.944 MHz gives the other answer.  F in Hz, D the
    // window, Q = F div 1944000:
    struct Vector {
        float kHz;
        int band;
        bool flag;
    };
    const Vector vectors[] = {
        // Q = 214: F - 12500 - Q x 1944194 = -16 (with 1944193: +198).
        {416070.0f, 7, true},
        // Q = 208: F - 12500 - Q x 1944194 = +148 (with 1944195: -60).
        {404405.0f, 7, false},
        // Q = 223: 224 x 1943806 - (F + 12500) = +44 (with 1943805: -180).
        {435400.0f, 8, false},
        // Q = 87: 88 x 1943806 - (F + 15000) = -72 (with 1943807: +16).
        {171040.0f, 6, true},
        // The nearest multiples inside and outside each window's ends:
        // 23.328, 48.600, 136.080, 173.016, 404.352 and 519.048 MHz lie
        // inside; 21.384, 50.544, 174.960 and 520.992 MHz outside.
        {23325.0f, 1, true},
        {21385.0f, 1, false},
        {48600.0f, 4, true},
        {50540.0f, 4, false},
        {136070.0f, 5, true},
        {173010.0f, 6, true},
        {174950.0f, 6, false},
        {404345.0f, 7, true},
        {519040.0f, 10, true},
        {520985.0f, 10, false},
    };
    for (const Vector& v : vectors) EXPECT_EQ(flag(v.kHz, v.band), v.flag) << v.kHz << " kHz";
    // Outside the three windows there is never a flag, even on a multiple.
    EXPECT_FALSE(HarmonicFlag(401000.0f, 0x0000, 7));
    EXPECT_FALSE(flag(178200.0f, 6));
    EXPECT_FALSE(HarmonicFlag(0.0f, 0xFFFF, 5));
}

TEST(ToneDivider, BothDirections) {
    EXPECT_EQ(ToneToDivider("1000", true), 4860);
    EXPECT_EQ(ToneToDivider("1000", false), 2430);
    EXPECT_EQ(ToneToDivider(" 670", true), 7254);   // 486000 / 67.0 = 7253.7
    EXPECT_EQ(ToneToDivider(" 199", true), 0);      // below 20 Hz: no tone
    EXPECT_EQ(ToneToDivider(" 200", true), 24300);
    EXPECT_EQ(ToneToDivider("", true), 0);
    EXPECT_EQ(ToneToDivider("A10", true), 0);       // letters count as 0: V = 100

    EXPECT_EQ(DividerToTone(4860, true), "1000");
    EXPECT_EQ(DividerToTone(2430, false), "1000");
    // 486000 / 4865 = 99.897 Hz -> 999, which is next to the 100.0 Hz tone.
    EXPECT_EQ(DividerToTone(4865, true), "1000");
    // 486000 / 7254 = 66.997 -> 670 directly.
    EXPECT_EQ(DividerToTone(7254, true), " 670");
    // No standard tone within a tenth: kept as computed.
    EXPECT_EQ(DividerToTone(4000, true), "1215");
    EXPECT_EQ(DividerToTone(0, true), "   0");
    EXPECT_EQ(DividerToTone(0x8000, true), "   0");
}

// Every standard tone survives receive and transmit dividers.
TEST(ToneDivider, EveryKtToneRoundTrips) {
    for (int i = 0; i < kKtCodeCount; ++i) {
        const KtCode& kt = KtCodeAt(i);
        char text[8];
        std::snprintf(text, sizeof text, "%4u", kt.tone);
        for (bool rx : {true, false})
            EXPECT_EQ(DividerToTone(ToneToDivider(text, rx), rx), std::string_view(text)) << text;
    }
}

// A divider standing for 1000 Hz or more decodes to five digits; they must
// read back as written, not as their first four.
TEST(ToneDivider, FiveDigitTones) {
    EXPECT_EQ(DividerToTone(486, true), "10000");
    EXPECT_EQ(ToneToDivider("10000", true), 486);
    EXPECT_EQ(DividerToTone(243, false), "10000");
    EXPECT_EQ(ToneToDivider("10000", false), 243);
    EXPECT_EQ(DividerToTone(400, true), "12150");
    EXPECT_EQ(ToneToDivider("12150", true), 400);
    // Five characters that are not five digits keep the four-character rule.
    EXPECT_EQ(ToneToDivider("1000 ", true), 4860);
    EXPECT_EQ(ToneToDivider(" 670X", true), 7254);
}

// Every divider that decodes to a tone of 20 Hz or more gives a code that
// encodes to a divider decoding to the same code (below 20 Hz the code reads
// back as no tone), so decoding, encoding and decoding again changes nothing.
TEST(ToneDivider, DecodedCodesAreStable) {
    for (bool rx : {true, false}) {
        int checked = 0;
        for (int d = 1; d <= 0x7FFF; ++d) {
            const CodeText code = DividerToTone(static_cast<uint16_t>(d), rx);
            const uint16_t again = ToneToDivider(code.view(), rx);
            if (again == 0) continue;  // below 20 Hz
            ++checked;
            ASSERT_EQ(DividerToTone(again, rx), code.view()) << "rx " << rx << " divider " << d;
        }
        EXPECT_GT(checked, 12000);  // dividers up to about 24300 (rx), 12150 (tx)
    }
}

TEST(KtTable, Lookups) {
    PString<2> code;
    EXPECT_TRUE(ToneToKtCode(1000, code));
    EXPECT_EQ(code, "1Z");
    EXPECT_FALSE(ToneToKtCode(999, code));
    EXPECT_FALSE(ToneToKtCode(669, code));
    EXPECT_FALSE(ToneToKtCode(2504, code));
    EXPECT_TRUE(ToneToKtCode(2503, code));
    EXPECT_EQ(code, "M7");
    uint16_t tone = 0;
    EXPECT_TRUE(KtCodeToTone("XZ", tone));
    EXPECT_EQ(tone, 670);
    EXPECT_TRUE(KtCodeToTone("M1", tone));
    EXPECT_EQ(tone, 2035);
    EXPECT_FALSE(KtCodeToTone("xz", tone));
    EXPECT_FALSE(KtCodeToTone("X", tone));
    for (int i = 1; i < kKtCodeCount; ++i) EXPECT_LT(KtCodeAt(i - 1).tone, KtCodeAt(i).tone);
}

TEST(Dkt, ValuesAndValidity) {
    EXPECT_EQ(DktToValue("031"), 25);
    EXPECT_EQ(DktToValue("754"), 492);
    EXPECT_EQ(DktToValue("000"), 0);
    EXPECT_EQ(DktToValue("7"), 448);
    EXPECT_EQ(DktToValue("089"), 73);  // 8 and 9 count as their digits
    EXPECT_EQ(ValueToDkt(25), "031 ");
    EXPECT_EQ(ValueToDkt(0x219), "031 ");  // only 9 bits
    EXPECT_EQ(ValueToDkt(0), "000 ");

    const struct {
        int16_t code;
        int valid;
    } cases[] = {{23, 1}, {754, 1}, {31, 1}, {466, 1}, {24, 0},
                 {36, 0}, {0, 0},   {-23, 0}, {755, 0}, {32767, 0}};
    for (const auto& c : cases) EXPECT_EQ(DktCodeIsValid(c.code), c.valid) << c.code;
    int count = 0;
    for (int c = -100; c < 1000; ++c) count += DktCodeIsValid(static_cast<int16_t>(c));
    EXPECT_EQ(count, kDktCodeCount);
}

struct SquelchCase {
    uint8_t type;
    const char* code;
    bool receive;
    int band;
    uint16_t value;
    uint8_t bits;
    uint8_t decodedType;
    const char* decodedCode;
};

TEST(Squelch, BitsValuesAndBack) {
    using namespace squelch;
    const SquelchCase cases[] = {
        // DKT on the receiver: the invert bit depends on the band
        {kDkt, "031", true, 5, 25, 0x08 | 0x20, kDkt, "031 "},
        {kDkt, "031", true, 8, 25, 0x08, kDkt, "031 "},
        {kInvDkt, "031", true, 5, 25, 0x08, kInvDkt, "031 "},
        {kInvDkt, "031", true, 8, 25, 0x08 | 0x20, kInvDkt, "031 "},
        // DKT on the transmitter: bit 4 is normal polarity in every band
        {kDkt, "754", false, 5, 492, 0x02 | 0x10, kDkt, "754 "},
        {kDkt, "754", false, 9, 492, 0x02 | 0x10, kDkt, "754 "},
        {kInvDkt, "754", false, 9, 492, 0x02, kInvDkt, "754 "},
        // tones
        {kTkt, "1000", true, 5, 4860, 0x04, kTkt, "1000"},
        {kTkt, "1000", false, 5, 2430, 0x01, kTkt, "1000"},
        // codes that come to nothing read back as carrier squelch
        {kTkt, " 199", true, 5, 0, 0, kCsq, ""},
        {kDkt, "000", false, 5, 0, 0, kCsq, ""},
        {kCsq, "031", true, 5, 0, 0, kCsq, ""},
    };
    for (const SquelchCase& c : cases) {
        uint16_t value = 1;
        uint8_t bits = 0xFF;
        EXPECT_EQ(EncodeSquelch(c.type, c.code, c.receive, c.band, value, bits), 0);
        EXPECT_EQ(value, c.value) << c.code;
        EXPECT_EQ(bits, c.bits) << c.code << " band " << c.band;
        uint8_t type = 0;
        CodeText code = "junk";
        const uint8_t ref = c.receive && c.band >= 7 ? 1 : 0;
        DecodeSquelch(bits, value, c.receive, ref, type, code);
        EXPECT_EQ(type, c.decodedType) << c.code << " band " << c.band;
        EXPECT_EQ(code, c.decodedCode);
    }
    uint16_t value = 0;
    uint8_t bits = 0;
    EXPECT_EQ(EncodeSquelch(0, "031", true, 5, value, bits), 93);
    EXPECT_EQ(EncodeSquelch(5, "031", false, 5, value, bits), 94);
}

TEST(Squelch, DktWinsOverTktAndDirectionsDoNotMix) {
    uint8_t type = 0;
    CodeText code;
    DecodeSquelch(0x04 | 0x08 | 0x20, 25, true, 0, type, code);
    EXPECT_EQ(type, squelch::kDkt);
    EXPECT_EQ(code, "031 ");
    // Transmit bits only: the receiver is carrier squelch.
    DecodeSquelch(0x01 | 0x02 | 0x10, 25, true, 0, type, code);
    EXPECT_EQ(type, squelch::kCsq);
    EXPECT_EQ(code, "");
}

}  // namespace
