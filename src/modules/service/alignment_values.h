// The alignment values that SERVICE adjusts, one entry each: where the value
// sits in the radio's tuning block, how the technician sees it (the number
// the alignment summary prints), its range, and the transmitter test and
// test frequency its adjustment runs on.  Pure data and arithmetic on a
// copy of the tuning block; no bus traffic here.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codeplug/image.h"
#include "codeplug/records.h"

namespace service {

using TuningBlock = std::array<uint8_t, codeplug::kTuningBlockSize>;

enum class ValueKind : uint8_t {
    TxPower,         // byte 3, the base P of the power points
    ReferenceWarp,   // byte 34
    VcoDeviation,    // byte 35, the base D of the deviation points
    KtDeviation,     // high four bits of byte 1, shown as 15 - bits
    DktDeviation,    // low four bits of byte 1, shown as 15 - bits
    PowerPoint,      // P + offset byte of the point
    DeviationPoint,  // D + offset byte of the point
    DriveLimit,      // byte 5 (point 1: a 75-watt PA) or byte 6 (point 2: a 100-watt PA)
    CrystalData,     // byte 69 + point - 1, point 1..4: typed from the crystal's label
};

// Test-frequency contexts (the context value handed to KeyTransmitter and
// on to the test frequency entry).
namespace testfreq {
constexpr int kLow = 1;
constexpr int kMiddle = 2;
constexpr int kHigh = 3;
}  // namespace testfreq

struct AlignmentValue {
    ValueKind kind;
    int point;  // 1..16 for the calibration points, 1..2 drive limits, 1..4 crystal data, else 0
};

struct ValueRange {
    int low;
    int high;
};

// Name on screen and in the changes list ("TX POWER SET", "POWER POINT 03").
std::string ValueName(const AlignmentValue& value);
// Tuning-block index of the byte the value lives in.
int ValueIndex(const AlignmentValue& value);
// Transmitter test (group 1 index) and test-frequency context.
int ValueTestIndex(const AlignmentValue& value);
int ValueTestFrequency(const AlignmentValue& value);

// The value's range for this block (a base limits its points and the
// points limit their base, so that every point stays within 0-126 / 0-63).
ValueRange RangeOf(const AlignmentValue& value, const TuningBlock& block);
// What the block holds for the value, unclipped, as the alignment summary
// counts it: a calibration point whose offset would put it past the top of
// its range is its base (codeplug/tuning_ranges.h).
int RawValueOf(const AlignmentValue& value, const TuningBlock& block);
// Whether the radio holds the value outside its range (a setting past its
// range, a point offset past the top), with the screen's note saying so.
bool HeldOutsideRange(const AlignmentValue& value, const TuningBlock& block, std::string& note);
// The same, clipped into the range: what the screens show.
int ValueOf(const AlignmentValue& value, const TuningBlock& block);
// Whether the value itself differs between two blocks: for a calibration
// point its offset byte (a point moves with its base, which is a change of
// the base, not of the point).
bool ValueDiffers(const AlignmentValue& value, const TuningBlock& a, const TuningBlock& b);
// Puts v (inside the range) into the value's byte of the block.
void SetValue(const AlignmentValue& value, TuningBlock& block, int v);

// The two checksums of the tuning block (bytes 68 and 81).
bool TuningChecksumsGood(const TuningBlock& block);
void CorrectTuningChecksums(TuningBlock& block);

// Every value: those of the alignment summary in its order, then the two
// drive limits and the four crystal data bytes.
std::span<const AlignmentValue> AllValues();

// The keys an adjustment screen offers: the standard ones (key labels 4:
// F1 HELP, F5 PRINT SCREEN, F6 TOGGLE PTT, F8 PROGRAM VALUE) or those of a
// drive limit (key labels 9: F5 TOGGLE PTT, F8 SET 90 WATTS, nothing else).
enum class AdjustKeys : uint8_t { Standard, DriveLimit };

// A group of values adjusted on one screen (PgUp / PgDn walks them).
struct AlignmentGroup {
    std::string_view title;   // centred on the screen
    std::string_view suffix;  // screen path
    std::span<const AlignmentValue> values;
    AdjustKeys keys = AdjustKeys::Standard;
    std::string_view instruction = {};  // a line under the transmitter line
};
namespace group {
extern const AlignmentGroup kDeviationSet;   // VCO, KT, DKT and the deviation points
extern const AlignmentGroup kReferenceWarp;  // the warp alone
extern const AlignmentGroup kTxPower;        // TX power set and the power points
extern const AlignmentGroup kTxPowerOnly;
extern const AlignmentGroup kCalPower;       // the 16 power points
extern const AlignmentGroup kCalDeviation;   // VCO deviation and the 16 deviation points
extern const AlignmentGroup kCalKt;
extern const AlignmentGroup kCalDkt;
extern const AlignmentGroup kDriveLimit75;   // keyed at full drive: the limit sets the power
extern const AlignmentGroup kDriveLimit100;
}  // namespace group

}  // namespace service
