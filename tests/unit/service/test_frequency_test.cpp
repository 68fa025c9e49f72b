// The test frequency entry: low, middle and high test frequency of each
// band (an eighth of the span in from each end, and the middle, on the
// 5 kHz raster), worked out by hand from the band limits.
#include <gtest/gtest.h>

#include "codeplug/records.h"
#include "modules/service/service_entries.h"
#include "serial/radio_identity.h"

namespace {

TEST(TestFrequency, LowMiddleAndHighOfEachBand) {
    struct Case {
        uint8_t band;
        int context;
        const char* text;
    };
    const Case cases[] = {
        // Band 3: 36.1 - 42.0 MHz, span 5900 kHz, an eighth 737.5 kHz.
        {3, 1, "36.8350 MHz"},   // 36837.5 down to the raster
        {3, 2, "39.0500 MHz"},
        {3, 3, "41.2600 MHz"},   // 41262.5 down to the raster
        // Band 8: 450.0 - 470.0 MHz, an eighth 2500 kHz.
        {8, 1, "452.5000 MHz"},
        {8, 2, "460.0000 MHz"},
        {8, 3, "467.5000 MHz"},
        // Band 5: 136.0 - 150.8 MHz, an eighth 1850 kHz.
        {5, 1, "137.8500 MHz"},
        {5, 2, "143.4000 MHz"},
        {5, 3, "148.9500 MHz"},
        // Band 10: 494.0 - 512.0 MHz.
        {10, 3, "509.7500 MHz"},
        // No test frequency for another context or an unknown band.
        {8, 0, ""},
        {8, 4, ""},
        {0, 2, ""},
        {11, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band) + "/" + std::to_string(c.context));
        serial::identity.currentBandCode = c.band;
        Str17 text = "stale";
        service::TestFrequency(c.context, text);
        EXPECT_EQ(text.view(), c.text);
        EXPECT_LE(text.size(), 12u);
    }
    serial::identity.currentBandCode = 0;
}

}  // namespace
