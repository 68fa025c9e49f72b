// The test frequency entry: the text shown after "TRANSMITTER ON  " for a
// test-frequency context and the band of the radio in hand.  Each band has
// a low, a middle and a high test frequency: an eighth of the band's span
// above its lower limit, its middle, and an eighth below its upper limit,
// on the 5 kHz raster, so always inside the band limits.
#include <cstdio>

#include "codeplug/band_limits.h"
#include "codeplug/records.h"
#include "modules/service/alignment_values.h"
#include "modules/service/service_entries.h"
#include "serial/radio_identity.h"

namespace service {

void TestFrequency(int contextValue, Str17& text) {
    text.Clear();
    if (contextValue < testfreq::kLow || contextValue > testfreq::kHigh) return;
    const codeplug::BandLimit limits = codeplug::BandLimitsOf(serial::identity.currentBandCode);
    if (limits.upper <= limits.lower) return;  // no band known: no text
    const long lower = limits.lower * 100L, upper = limits.upper * 100L;  // kHz
    const long span = upper - lower;
    long kHz = contextValue == testfreq::kLow      ? lower + span / 8
               : contextValue == testfreq::kMiddle ? lower + span / 2
                                                   : upper - span / 8;
    kHz -= kHz % 5;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%ld.%04ld MHz", kHz / 1000, (kHz % 1000) * 10);
    text = buffer;  // at most "999.9990 MHz": 12 characters
}

}  // namespace service
