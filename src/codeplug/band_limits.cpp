#include "codeplug/band_limits.h"

#include <array>
#include <cmath>

#include "codeplug/records.h"

namespace codeplug {

namespace {

// Each range starts on a frequency of its own band and ends either on one
// of its own or on a boundary frequency of the band above (150.8 MHz lies
// in the 144-156 MHz stretch that counts as band 6 at a boundary), which
// BandFromFrequencies accepts as the upper neighbour.  A range can never
// start and end on boundaries of two different bands, so band 2 starts just
// above 29.7 MHz and band 3 just above 36.0 MHz.  The outer ends are where
// the band codes themselves end (22 and 50 MHz low band, 136 and 174 MHz
// VHF, 403 and 512 MHz UHF; 403 MHz is also above the UHF frequency word's
// base of 402.59 MHz).
constexpr std::array<BandLimit, 10> kBandLimits = {{
    {220, 297},   // 1  Low Band Range 1
    {298, 360},   // 2  Low Band Range 2
    {361, 420},   // 3  Low Band Range 3
    {420, 500},   // 4  Low Band Range 4
    {1360, 1508}, // 5  VHF Range 1
    {1508, 1740}, // 6  VHF Range 2
    {4030, 4300}, // 7  UHF Range 1
    {4500, 4700}, // 8  UHF Range 2
    {4701, 4940}, // 9  UHF Range 3
    {4940, 5120}, // 10 UHF Range 4
}};

struct FrequencyBand {
    bool inconsistent = false;
    bool boundary = false;
};

// One frequency in MHz: updates the current band, says whether it stands on
// a boundary or cannot belong to any band.
FrequencyBand ClassifyFrequency(float f, uint8_t& current) {
    FrequencyBand r;
    if (!std::isfinite(f)) {
        r.inconsistent = true;
        return r;
    }
    const double l = std::nearbyint(static_cast<double>(f));  // a half goes to the even number
    if (l > 512 || l <= -10000) {
        r.inconsistent = true;
    } else if (l <= 0) {
        // blank: the caller skips these
    } else if (l <= 21) {
        r.inconsistent = true;
    } else if (l <= 29) {
        current = 1;
    } else if (l == 30) {
        current = f < 29.7f ? 1 : 2;
        r.boundary = f == 29.7f;
    } else if (l <= 35) {
        current = 2;
    } else if (l == 36) {
        current = f < 36.0f ? 2 : 3;
        r.boundary = f == 36.0f;
    } else if (l <= 41) {
        current = 3;
    } else if (l <= 43) {
        if (f < 42.0f) {
            current = 3;
        } else {
            current = 4;
            r.boundary = f <= 43.0f;
        }
    } else if (l <= 50) {
        current = 4;
    } else if (l <= 135) {
        r.inconsistent = true;
    } else if (l <= 143) {
        current = 5;
    } else if (l <= 156) {
        if (f < 144.0f) {
            current = 5;
        } else {
            current = 6;
            r.boundary = f <= 156.0f;
        }
    } else if (l <= 174) {
        current = 6;
    } else if (l <= 402) {
        r.inconsistent = true;
    } else if (l <= 430) {
        current = 7;
    } else if (l <= 449) {
        r.inconsistent = true;
    } else if (l <= 469) {
        current = 8;
    } else if (l == 470) {
        current = f < 470.0f ? 8 : 9;
        r.boundary = f == 470.0f;
    } else if (l <= 493) {
        current = 9;
    } else if (l == 494) {
        current = f < 494.0f ? 9 : 10;
        r.boundary = f == 494.0f;
    } else {
        current = 10;
    }
    return r;
}

// The band that may stand at a boundary above a range of the normal band.
uint8_t UpperNeighbour(uint8_t normal) {
    static constexpr std::array<uint8_t, 11> kNeighbour = {0, 2, 3, 4, 4, 6, 6, 7, 9, 10, 10};
    return normal <= 10 ? kNeighbour[normal] : 0;
}

}  // namespace

BandLimit BandLimitsOf(uint8_t bandCode) {
    if (bandCode < 1 || bandCode > 10) return {0, 0};
    return kBandLimits[bandCode - 1];
}

uint8_t BandFromFrequencies(const Codeplug& cp) {
    uint8_t normal = 0, boundaryBand = 0, current = 0;
    bool inconsistent = false;
    const int count = cp.personality.modeCount < 0 ? 0
                      : cp.personality.modeCount > kMaxModes ? kMaxModes
                                                          : cp.personality.modeCount;
    for (int m = 0; m < count; ++m) {
        const ModeEntry& mode = cp.personality.modes[m];
        for (float kHz : {mode.rxFrequency, mode.txFrequency}) {
            const float f = kHz / 1000.0f;
            const FrequencyBand r = ClassifyFrequency(f, current);
            if (r.inconsistent) {
                inconsistent = true;
                continue;
            }
            // A blank frequency belongs to no band.  Counting it as a
            // normal frequency of the band before would refuse every range
            // that ends on a boundary, as soon as its transmit side is blank.
            if (std::nearbyint(static_cast<double>(f)) <= 0) continue;
            if (r.boundary && boundaryBand == 0) boundaryBand = current;
            if (!r.boundary && normal == 0) normal = current;
            if (current != (r.boundary ? boundaryBand : normal)) inconsistent = true;
        }
    }
    if (normal == 0) normal = boundaryBand;
    if (normal != boundaryBand && boundaryBand != 0 && UpperNeighbour(normal) != boundaryBand)
        inconsistent = true;
    return inconsistent ? 0 : normal;
}

}  // namespace codeplug
