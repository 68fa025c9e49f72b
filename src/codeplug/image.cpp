/*
 * Adding the returned byte to the summed range gives zero modulo 256.
 */
#include "codeplug/image.h"

namespace codeplug {

uint8_t ComputeImageChecksum(const uint8_t* image, int first, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum += image[first + i];
    return static_cast<uint8_t>((256 - (sum % 256)) % 256);
}

}  // namespace codeplug
