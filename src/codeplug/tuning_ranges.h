// The ranges of the alignment values in the radio's tuning block and the
// rule for a calibration point whose offset would put it past the top of
// its range: declared once here, for the SERVICE screens that adjust the
// values and the alignment summary that prints them.
#pragma once

namespace codeplug::tuning {

constexpr int kPowerTop = 126;      // TX power and its 16 power points: 0 - 126
constexpr int kDeviationTop = 63;   // VCO deviation and its 16 deviation points: 0 - 63
constexpr int kWarpTop = 189;       // reference oscillator warp: 0 - 189
constexpr int kSquelchTop = 15;     // KT and DKT deviation: 0 - 15
constexpr int kDriveLimitTop = 126; // the 75-watt and 100-watt PA drive limits: 0 - 126

// A point is its base plus its offset byte, as long as the offset fits in
// the room above the base; an offset past the top counts as 0, so that the
// point is its base.  The room is compared unsigned: a base above the top
// leaves every offset counting.
constexpr bool OffsetFits(int offset, int base, int top) {
    return static_cast<unsigned>(offset) <= static_cast<unsigned>(top - base);
}
constexpr int PointValue(int offset, int base, int top) {
    return OffsetFits(offset, base, top) ? base + offset : base;
}

// The printed summary's form for a setting above its top: top + 1 (a VCO
// of 70 prints as 64, a warp of 200 as 190).
constexpr int PrintedSetting(int value, int top) { return value > top ? top + 1 : value; }

static_assert(PointValue(30, 100, kPowerTop) == 100 && PointValue(26, 100, kPowerTop) == 126);
static_assert(PointValue(5, 130, kPowerTop) == 135, "a base above the top keeps its offsets");

}  // namespace codeplug::tuning
