#include "codeplug/band_limits.h"

namespace codeplug {

// Provisional table: the edges BandFromFrequencies gives each band code.
BandLimit BandLimitsOf(uint8_t bandCode) {
    static constexpr BandLimit kLimits[10] = {{220, 297},  {297, 360},  {360, 420},
                                              {420, 500},  {1360, 1508}, {1440, 1740},
                                              {4030, 4300}, {4500, 4700}, {4700, 4940},
                                              {4940, 5120}};
    if (bandCode < 1 || bandCode > 10) return {0, 0};
    return kLimits[bandCode - 1];
}

}  // namespace codeplug
