// The frequency limits of the ten band codes, and the band code that a set
// of mode frequencies belongs to.
#pragma once
#include <cstdint>

#include "codeplug/records.h"

namespace codeplug {

// Lower and upper limit of a band code in units of 0.1 MHz (1360 = 136.0).
struct BandLimit {
    uint16_t lower;
    uint16_t upper;
};

// Band codes 1..10; {0, 0} for any other code.  Both limits of every band
// lie on the 5 kHz raster, fit a frequency word of their band, and together
// (as the receive frequencies of two modes) give the band code back through
// BandFromFrequencies.
BandLimit BandLimitsOf(uint8_t bandCode);

// The band code 1..10 that the receive and transmit frequencies of modes
// 1..modeCount belong to, or 0 when they do not fit one band.  Blank (0)
// frequencies take no part.
uint8_t BandFromFrequencies(const Codeplug& cp);

}  // namespace codeplug
