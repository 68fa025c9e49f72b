// The model table and what derives from a model code byte or a band code.
#include <gtest/gtest.h>

#include <map>

#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "serial/radio_identity.h"

using namespace codeplug;

namespace {

// Pins down the model table in both directions, along with the values derived from a model code
// byte or band code. The first test walks all 256 byte values and, for each listed code, feeds the
// result back through the reverse lookup. The other tests run short case tables for the reverse
// lookup's misses, the class limits, the band constants and the display texts. Only the last one
// depends on shared state: PowerAndBandText takes no argument, so the test sets the current model
// in serial::identity before each call.
TEST(ModelTable, EveryCodeByte) {
    // code -> (model number, band code), as the table lists them.
    const std::map<int, std::pair<std::string, int>> expected = {
        {1, {"K71R5WJN1C", 2}},   {2, {"K71R5WJN1C", 3}},   {3, {"K71R5WJN1C", 4}},
        {11, {"K83R5WJN1C", 6}},  {15, {"K53R5WJN1C", 6}},  {20, {"K84R5WJN1C", 7}},
        {21, {"K84R5WJN1C", 8}},  {24, {"K64R5WJN1C", 7}},  {25, {"K64R5WJN1C", 8}},
        {41, {"K71R5WJN2C", 2}},  {42, {"K71R5WJN2C", 3}},  {43, {"K71R5WJN2C", 4}},
        {51, {"K83R5WJN2C", 6}},  {55, {"K53R5WJN2C", 6}},  {60, {"K84R5WJN2C", 7}},
        {61, {"K84R5WJN2C", 8}},  {64, {"K64R5WJN2C", 7}},  {65, {"K64R5WJN2C", 8}},
        {81, {"K71R5WJP4C", 2}},  {82, {"K71R5WJP4C", 3}},  {83, {"K71R5WJP4C", 4}},
        {91, {"K83R5WJP4C", 6}},  {95, {"K53R5WJP4C", 6}},  {100, {"K84R5WJP4C", 7}},
        {101, {"K84R5WJP4C", 8}}, {104, {"K64R5WJP4C", 7}}, {105, {"K64R5WJP4C", 8}},
        {121, {"K71R5WJP6C", 2}}, {122, {"K71R5WJP6C", 3}}, {123, {"K71R5WJP6C", 4}},
        {131, {"K83R5WJP6C", 6}}, {135, {"K53R5WJP6C", 6}}, {140, {"K84R5WJP6C", 7}},
        {141, {"K84R5WJP6C", 8}}, {144, {"K64R5WJP6C", 7}}, {145, {"K64R5WJP6C", 8}},
    };
    // Guards the map itself: a key listed twice would be dropped silently and leave it short.
    ASSERT_EQ(expected.size(), static_cast<size_t>(kModelCodeCount));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 0; code <= 255; ++code) {
        // Both outputs start with values the table does not hold, so a miss can show that the
        // model is cleared while the band stays at 77.
        Str17 model = "stale";
        uint8_t band = 77;
        const bool found = LookUpModelCode(static_cast<uint8_t>(code), model, band);
        auto it = expected.find(code);
        if (it == expected.end()) {
            EXPECT_FALSE(found) << code;
            EXPECT_TRUE(model.empty()) << code;
            EXPECT_EQ(band, 77) << "band code must be left alone for " << code;
        } else {
            EXPECT_TRUE(found) << code;
            EXPECT_EQ(model.str(), it->second.first);
            EXPECT_EQ(band, it->second.second) << code;
            // The reverse lookup finds the same code back.
            bool notFound = true;
            // This works because no pair of model number and band code occurs twice: K71R5WJN1C
            // with band 3 belongs to code 2 alone.
            EXPECT_EQ(FindModelCode(model.view(), band, notFound), code);
            EXPECT_FALSE(notFound);
        }
    }
}

TEST(ModelTable, FindModelCode) {
    bool notFound = true;
    EXPECT_EQ(FindModelCode("K71R5WJN1C", 3, notFound), 2);
    EXPECT_FALSE(notFound);
    // The model exists, but only with bands 2 to 4, so a match on the model number alone is not
    // enough. The miss value 0xFF is not a listed code.
    EXPECT_EQ(FindModelCode("K71R5WJN1C", 6, notFound), 0xFF);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(FindModelCode("k71r5wjn1c", 3, notFound), 0xFF);  // case counts
    EXPECT_TRUE(notFound);
    EXPECT_EQ(FindModelCode("", 0, notFound), 0xFF);
    EXPECT_TRUE(notFound);
}

TEST(ModelTable, DerivedAttributes) {
    // The codes sit on both sides of each step. At 40 the limits drop from 16 to 8 while the class
    // stays 0; at 80 and 120 the class itself changes.
    const struct {
        uint8_t code;
        uint8_t cls;
        uint16_t maxModes, minSlots;
    } cases[] = {{0, 0, 16, 16},  {39, 0, 16, 16}, {40, 0, 8, 8},    {79, 0, 8, 8},
                 {80, 1, 99, 1},  {119, 1, 99, 1}, {120, 2, 99, 1}, {255, 2, 99, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModelClassOf(c.code), c.cls) << int(c.code);
        EXPECT_EQ(MaxModesOf(c.code), c.maxModes) << int(c.code);
        EXPECT_EQ(MinSlotsOf(c.code), c.minSlots) << int(c.code);
    }
}

TEST(ModelTable, BandCodes) {
    // Bands 0 and 11 lie just outside the range 1 to 10 and must give the fallback name, including
    // its two trailing spaces, and zeros for the numbers.
    const struct {
        int band;
        const char* name;
        uint8_t bandByte;
        uint16_t c1, c2;
    } cases[] = {
        {1, "Low Band Range 1", 71, 0, 0},  {2, "Low Band Range 2", 79, 0, 0},
        {3, "Low Band Range 3", 87, 0, 0},  {4, "Low Band Range 4", 95, 0, 0},
        {5, "VHF Range 1", 68, 425, 340},   {6, "VHF Range 2", 76, 425, 340},
        {7, "UHF Range 1", 65, 634, 507},   {8, "UHF Range 2", 73, 634, 507},
        {9, "UHF Range 3", 81, 634, 507},   {10, "UHF Range 4", 89, 634, 507},
        {0, "Otherwise  ", 0, 0, 0},        {11, "Otherwise  ", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandName(c.band), c.name);
        EXPECT_EQ(BandByteOf(c.band), c.bandByte) << c.band;
        EXPECT_EQ(BandConstantsOf(c.band).first, c.c1) << c.band;
        EXPECT_EQ(BandConstantsOf(c.band).second, c.c2) << c.band;
    }
}

TEST(ModelTable, PowerAndBandText) {
    // Band and power are decided separately: K83 and K53 share a band text but not a power text,
    // and K72 has a power but no band. The last two models are too short to yield either.
    const struct {
        const char* model;
        const char* band;
        const char* power;
    } cases[] = {
        {"K71R5WJN1C", "Low Band", "100 Watts"}, {"K83R5WJN1C", "High Band", "100 Watts"},
        {"K53R5WJN1C", "High Band", ""},         {"K84R5WJN1C", "UHF", "100 Watts"},
        {"K64R5WJN1C", "UHF", ""},               {"K72", "", "100 Watts"},
        {"", "", ""},                            {"K", "", ""},
    };
    for (const auto& c : cases) {
        // The reset also empties the current model, so it has to come before the assignment.
        ResetCodeplugGlobals();
        serial::identity.currentModel = c.model;
        const PowerAndBand t = PowerAndBandText();
        EXPECT_EQ(t.name, "QX71");
        EXPECT_EQ(t.empty, "");
        EXPECT_EQ(t.band, c.band) << c.model;
        EXPECT_EQ(t.power, c.power) << c.model;
    }
}

}  // namespace
