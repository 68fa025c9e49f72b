// The frequency limits of each band code, in units of 0.1 MHz.
#pragma once
#include <cstdint>

namespace codeplug {

struct BandLimit {
    uint16_t lower, upper;
};
// Band codes 1-10; {0, 0} for any other code.
BandLimit BandLimitsOf(uint8_t bandCode);

}  // namespace codeplug
