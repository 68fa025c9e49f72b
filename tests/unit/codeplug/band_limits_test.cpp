// The band a set of mode frequencies belongs to, and the band limits that
// the create path offers as ranges.
#include <gtest/gtest.h>

#include <vector>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "codeplug/records.h"

using namespace codeplug;

namespace {

// Puts (rx, tx) pairs in MHz into modes 1..n; 0 is blank.
void SetModes(const std::vector<std::pair<float, float>>& modes) {
    // The codeplug is a global shared by all the tests here, so each call starts from a reset.
    // Callers that then fill only receive frequencies rely on the transmit side being blank.
    ResetCodeplugGlobals();
    memory.codeplug.personality.modeCount = static_cast<int8_t>(modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        // MHz become kHz, the unit the personality holds: 136.0 is stored as 136000. A 0 stays 0,
        // so a blank stays blank.
        memory.codeplug.personality.modes[i].rxFrequency = modes[i].first * 1000.0f;
        memory.codeplug.personality.modes[i].txFrequency = modes[i].second * 1000.0f;
    }
}

// A band of 0 is the expected answer when no single band fits all the frequencies.
struct BandCase {
    const char* what;
    std::vector<std::pair<float, float>> modes;  // MHz
    uint8_t band;
};

TEST(BandFromFrequencies, Table) {
    // A boundary frequency can also close the band below it. 150.8 alone would point to band 6,
    // but beside 136.0 it counts as the top of band 5, so the pair gives 5. 43.2 lies inside band
    // 4 and has no such second reading, so with 41.0 from band 3 the answer is 0.
    const BandCase cases[] = {
        {"136.0 normal, 150.8 a boundary of band 6 above it", {{136.0f, 0}, {150.8f, 0}}, 5},
        {"same with the transmit side filled", {{136.0f, 136.0f}, {150.8f, 150.8f}}, 5},
        {"136.0 and 174.0: two normal bands", {{136.0f, 0}, {174.0f, 0}}, 0},
        {"29.7 is a boundary of band 2", {{29.7f, 0}}, 2},
        {"29.6 is band 1", {{29.6f, 0}}, 1},
        {"29.6 then the boundary 29.7 above it", {{29.6f, 0}, {29.7f, 0}}, 1},
        {"boundary 29.7 and a normal band 2", {{29.7f, 0}, {31.0f, 0}}, 2},
        {"43.0 is a boundary of band 4", {{43.0f, 0}, {41.0f, 0}}, 3},
        {"43.2 is a normal band 4", {{43.2f, 0}, {41.0f, 0}}, 0},
        {"43.2 with band 4", {{43.2f, 0}, {50.0f, 0}}, 4},
        {"42.0 boundary and 44.0 normal", {{42.0f, 0}, {44.0f, 0}}, 4},
        {"two boundaries of different bands", {{29.7f, 0}, {36.0f, 0}}, 0},
        {"boundary band not the upper neighbour", {{136.0f, 0}, {29.7f, 0}}, 0},
        {"band 7 has no neighbour above", {{420.0f, 0}, {470.0f, 0}}, 0},
        {"470.0 above band 8", {{460.0f, 0}, {470.0f, 0}}, 8},
        {"494.0 above band 9", {{480.0f, 0}, {494.0f, 0}}, 9},
        {"a half rounds to even: 50.5 is 50", {{50.5f, 0}}, 4},
        {"512.5 rounds to 512", {{512.5f, 0}}, 10},
        {"above 512", {{513.0f, 0}}, 0},
        {"between the low band and VHF", {{100.0f, 0}}, 0},
        {"below the low band", {{21.0f, 0}}, 0},
        {"between UHF ranges", {{440.0f, 0}}, 0},
        {"one bad frequency spoils the rest", {{150.0f, 100.0f}}, 0},
        {"a blank receive frequency first", {{0, 0}, {155.0f, 0}}, 6},
        {"all blank", {{0, 0}, {0, 0}}, 0},
        {"no modes", {}, 0},
    };
    for (const BandCase& c : cases) {
        SetModes(c.modes);
        EXPECT_EQ(BandFromFrequencies(memory.codeplug), c.band) << c.what;
    }
}

TEST(BandFromFrequencies, OnlyModesUpToTheModeCount) {
    SetModes({{136.0f, 0}, {174.0f, 0}});
    // Lowered after SetModes, which had set it to 2. Were the 174.0 in the second mode still read,
    // the answer would be 0, as in the table.
    memory.codeplug.personality.modeCount = 1;
    EXPECT_EQ(BandFromFrequencies(memory.codeplug), 5);
}

TEST(BandLimits, EveryBandCodeGivesItselfBack) {
    for (int band = 1; band <= 10; ++band) {
        const BandLimit limit = BandLimitsOf(static_cast<uint8_t>(band));
        // An assertion, since the checks below mean nothing without a real range.
        ASSERT_LT(limit.lower, limit.upper) << band;
        // The create path turns the limits into MHz and kHz just so.
        const float lowerKHz = (limit.lower / 10.0f) * 1000.0f;
        // Limits are in tenths of a MHz: 1508 becomes 150.8 MHz, then 150800 kHz.
        const float upperKHz = (limit.upper / 10.0f) * 1000.0f;
        SetModes({});
        // The empty list left the count at 0, which would hide both modes set next.
        memory.codeplug.personality.modeCount = 2;
        memory.codeplug.personality.modes[0].rxFrequency = lowerKHz;
        memory.codeplug.personality.modes[1].rxFrequency = upperKHz;
        EXPECT_EQ(BandFromFrequencies(memory.codeplug), band) << "band " << band;
        for (float kHz : {lowerKHz, upperKHz}) {
            // Starts nonzero so that the check for 0 proves the call wrote it.
            uint16_t error = 99;
            const uint16_t word = FrequencyToWord(kHz, band, error);
            EXPECT_EQ(error, 0) << band << " " << kHz;
            EXPECT_LT(word, 0x8000) << "5 kHz raster: " << band << " " << kHz;
            EXPECT_FLOAT_EQ(WordToFrequency(word, band), kHz) << band;
        }
    }
    // The loop proves only that the limits agree with the other functions; these two pin actual
    // values.
    EXPECT_EQ(BandLimitsOf(5).lower, 1360);
    EXPECT_EQ(BandLimitsOf(5).upper, 1508);
}

TEST(BandLimits, OtherCodesHaveNone) {
    // The codes just outside 1 to 10, and the largest a uint8_t holds.
    for (int code : {0, 11, 255}) {
        const BandLimit limit = BandLimitsOf(static_cast<uint8_t>(code));
        EXPECT_EQ(limit.lower, 0) << code;
        EXPECT_EQ(limit.upper, 0) << code;
    }
}

}  // namespace
