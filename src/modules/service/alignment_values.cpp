/*
 * Converts between the bytes of a tuning block and the numbers a technician reads, working only on
 * the block passed in. ValueIndex finds the byte, RawValueOf decodes it, ValueOf clips the result
 * to RangeOf, and SetValue clips and encodes the other way. Calibration points are stored as
 * offsets from a base byte, so their numbers and ranges depend on other bytes of the same block.
 * SetValue leaves the checksums alone, so CorrectTuningChecksums belongs after the last change.
 * The constant table kAll fixes the order of the values, and the groups are slices of it or small
 * arrays of their own.
 */
#include "modules/service/alignment_values.h"

#include <algorithm>
#include <cstdio>

#include "codeplug/tuning_ranges.h"
#include "serial/tuning_mode.h"

namespace service {

namespace {

namespace tune = codeplug::tune;

using codeplug::tuning::kDeviationTop;
using codeplug::tuning::kDriveLimitTop;
using codeplug::tuning::kPowerTop;
using codeplug::tuning::kSquelchTop;
using codeplug::tuning::kWarpTop;
constexpr int kCrystalDataTop = 255;
constexpr int kDriveLimits = 2;
constexpr int kCrystalBytes = tune::kCrystalDataLength;
constexpr int kPoints = tune::kCalibrationPoints;

// The stored byte as it is, which may lie above the top of the range; callers that need a valid
// base limit it themselves.
int PowerBase(const TuningBlock& b) { return b[tune::kTxPowerSet]; }
int DeviationBase(const TuningBlock& b) { return b[tune::kVcoDeviation]; }

// The largest point offset that is valid on the base as it stands.  One
// that puts its point past the top counts as 0, as the alignment summary
// takes it, so that it does not hold the base down.
int LargestOffset(const TuningBlock& b, int (*indexOf)(int), int base, int top) {
    // Starting from 0 leaves the base its full range when no offset fits. With a top of 126, a
    // base of 100 and offsets 20 and 40, only 20 fits, so the base may go up to 106. Once the base
    // is lowered to 80 the 40 fits as well, and the limit becomes 86, so the range has to be taken
    // afresh after each change.
    int largest = 0;
    for (int p = 1; p <= kPoints; ++p) {
        const int offset = b[static_cast<size_t>(indexOf(p))];
        if (codeplug::tuning::OffsetFits(offset, base, top)) largest = std::max(largest, offset);
    }
    return largest;
}

constexpr size_t kSummaryValues = 5 + 2 * kPoints;
// With 16 points the layout is: 0 to 4 the single values, 5 to 20 the power points, 21 to 36 the
// deviation points, 37 and 38 the drive limits, 39 to 42 the crystal data. The groups at the end
// of the file slice by these positions, so a reordering here must be matched there.
constexpr std::array<AlignmentValue, kSummaryValues + kDriveLimits + kCrystalBytes> MakeAll() {
    std::array<AlignmentValue, kSummaryValues + kDriveLimits + kCrystalBytes> all{};
    all[0] = {ValueKind::VcoDeviation, 0};
    all[1] = {ValueKind::KtDeviation, 0};
    all[2] = {ValueKind::DktDeviation, 0};
    all[3] = {ValueKind::ReferenceWarp, 0};
    all[4] = {ValueKind::TxPower, 0};
    for (int p = 1; p <= kPoints; ++p) {
        all[static_cast<size_t>(4 + p)] = {ValueKind::PowerPoint, p};
        all[static_cast<size_t>(4 + kPoints + p)] = {ValueKind::DeviationPoint, p};
    }
    for (int k = 1; k <= kDriveLimits; ++k) all[kSummaryValues + static_cast<size_t>(k - 1)] = {ValueKind::DriveLimit, k};
    for (int k = 1; k <= kCrystalBytes; ++k)
        all[kSummaryValues + kDriveLimits + static_cast<size_t>(k - 1)] = {ValueKind::CrystalData, k};
    return all;
}
constexpr auto kAll = MakeAll();

// Groups are made of runs of kAll where they can be, else of their own.
constexpr std::array<AlignmentValue, 3 + kPoints> MakeDeviationSet() {
    // A separate array is needed because a span covers one unbroken run, and the deviation points
    // do not follow the first three entries in kAll.
    std::array<AlignmentValue, 3 + kPoints> v{};
    v[0] = kAll[0];
    v[1] = kAll[1];
    v[2] = kAll[2];
    for (int p = 1; p <= kPoints; ++p) v[static_cast<size_t>(2 + p)] = {ValueKind::DeviationPoint, p};
    return v;
}
// The base comes first, then its points in order, since changing the base moves each point that
// has a valid offset.
constexpr std::array<AlignmentValue, 1 + kPoints> MakeTxPower() {
    std::array<AlignmentValue, 1 + kPoints> v{};
    v[0] = {ValueKind::TxPower, 0};
    for (int p = 1; p <= kPoints; ++p) v[static_cast<size_t>(p)] = {ValueKind::PowerPoint, p};
    return v;
}
constexpr std::array<AlignmentValue, 1 + kPoints> MakeCalDeviation() {
    std::array<AlignmentValue, 1 + kPoints> v{};
    v[0] = {ValueKind::VcoDeviation, 0};
    for (int p = 1; p <= kPoints; ++p) v[static_cast<size_t>(p)] = {ValueKind::DeviationPoint, p};
    return v;
}
// The groups hold spans, not copies, so these arrays must live as long as the groups do.
constexpr auto kDeviationSetValues = MakeDeviationSet();
constexpr auto kTxPowerValues = MakeTxPower();
constexpr auto kCalDeviationValues = MakeCalDeviation();

}  // namespace

std::string ValueName(const AlignmentValue& v) {
    // The longest text, "DEVIATION POINT 16", takes 19 bytes with its terminator. Returning the
    // buffer builds a std::string from it, so nothing refers to the local array afterwards.
    char point[24];
    switch (v.kind) {
        case ValueKind::TxPower: return "TX POWER SET";
        case ValueKind::ReferenceWarp: return "REFERENCE OSC WARP";
        case ValueKind::VcoDeviation: return "VCO DEVIATION";
        case ValueKind::KtDeviation: return "KT DEVIATION";
        case ValueKind::DktDeviation: return "DKT DEVIATION";
        case ValueKind::PowerPoint:
            std::snprintf(point, sizeof point, "POWER POINT %02d", v.point);
            return point;
        case ValueKind::DeviationPoint:
            std::snprintf(point, sizeof point, "DEVIATION POINT %02d", v.point);
            return point;
        case ValueKind::DriveLimit: return v.point == 1 ? "75W DRIVE LIMIT" : "100W DRIVE LIMIT";
        case ValueKind::CrystalData:
            std::snprintf(point, sizeof point, "CRYSTAL DATA %d", v.point);
            return point;
    }
    return {};
}

// The index does not identify a value: KT and DKT share one byte. Code that compares or writes
// values must therefore go through RawValueOf or SetValue, not the bare byte.
int ValueIndex(const AlignmentValue& v) {
    switch (v.kind) {
        case ValueKind::TxPower: return tune::kTxPowerSet;
        case ValueKind::ReferenceWarp: return tune::kReferenceWarp;
        case ValueKind::VcoDeviation: return tune::kVcoDeviation;
        case ValueKind::KtDeviation:
        case ValueKind::DktDeviation: return tune::kDeviationSettings;
        case ValueKind::PowerPoint: return codeplug::PowerPointIndex(v.point);
        case ValueKind::DeviationPoint: return codeplug::DeviationPointIndex(v.point);
        case ValueKind::DriveLimit: return v.point == 1 ? tune::kDriveLimit75 : tune::kDriveLimit100;
        // The clamp keeps a wrong point number inside the four crystal bytes. Point 3 gives 69 + 2
        // = 71.
        case ValueKind::CrystalData: return tune::kCrystalData + std::clamp(v.point, 1, kCrystalBytes) - 1;
    }
    return 0;
}

// A calibration point uses its own number, 1 to 16, as the test index. The two bases, the warp and
// the crystal data fall to the default.
int ValueTestIndex(const AlignmentValue& v) {
    switch (v.kind) {
        case ValueKind::PowerPoint:
        case ValueKind::DeviationPoint: return v.point;
        case ValueKind::KtDeviation: return serial::txtest::kToneKt;
        case ValueKind::DktDeviation: return serial::txtest::kCodeDkt;
        case ValueKind::DriveLimit:
            return v.point == 1 ? serial::txtest::kDriveLimit75 : serial::txtest::kDriveLimit100;
        default: return serial::txtest::kCarrier;
    }
}

// The integer division makes the split: point 6 gives 15 / 16 = 0, point 7 gives 18 / 16 = 1,
// point 11 gives 30 / 16 = 1 and point 12 gives 33 / 16 = 2. Adding that to kLow works only while
// the three contexts are consecutive numbers.
int ValueTestFrequency(const AlignmentValue& v) {
    // The points run across the band: the first six are aligned on the low
    // test frequency, the next five on the middle one, the last five on the
    // high one.
    if (v.kind == ValueKind::PowerPoint || v.kind == ValueKind::DeviationPoint)
        return testfreq::kLow + 3 * (v.point - 1) / kPoints;
    return testfreq::kMiddle;
}

// The result holds for the block as it stands, since a base and its points limit each other. Low
// must not exceed high, because ValueOf and SetValue hand both to std::clamp, which requires that.
ValueRange RangeOf(const AlignmentValue& v, const TuningBlock& b) {
    switch (v.kind) {
        case ValueKind::TxPower:
            return {0, kPowerTop - LargestOffset(b, codeplug::PowerPointIndex, PowerBase(b), kPowerTop)};
        case ValueKind::ReferenceWarp: return {0, kWarpTop};
        case ValueKind::VcoDeviation:
            return {0, kDeviationTop -
                           LargestOffset(b, codeplug::DeviationPointIndex, DeviationBase(b), kDeviationTop)};
        case ValueKind::KtDeviation:
        case ValueKind::DktDeviation: return {0, kSquelchTop};
        // A point cannot lie below its base because the offset byte is unsigned. The min covers a
        // base byte past the top: with 200 stored and a top of 126 the range becomes 126 to 126
        // instead of an inverted one.
        case ValueKind::PowerPoint: return {std::min(PowerBase(b), kPowerTop), kPowerTop};
        case ValueKind::DeviationPoint: return {std::min(DeviationBase(b), kDeviationTop), kDeviationTop};
        case ValueKind::DriveLimit: return {0, kDriveLimitTop};
        case ValueKind::CrystalData: return {0, kCrystalDataTop};
    }
    return {0, 0};
}

// KT and DKT are stored inverted, one in each half of the byte: 0x3A reads as KT 15 - 3 = 12 and
// DKT 15 - 10 = 5. A point is its base plus its offset, so base 80 with offset 20 reads 100.
int RawValueOf(const AlignmentValue& v, const TuningBlock& b) {
    const int byte = b[static_cast<size_t>(ValueIndex(v))];
    switch (v.kind) {
        case ValueKind::KtDeviation: return kSquelchTop - (byte >> 4);
        case ValueKind::DktDeviation: return kSquelchTop - (byte & 0x0F);
        case ValueKind::PowerPoint: return codeplug::tuning::PointValue(byte, PowerBase(b), kPowerTop);
        case ValueKind::DeviationPoint: return codeplug::tuning::PointValue(byte, DeviationBase(b), kDeviationTop);
        default: return byte;
    }
}

bool HeldOutsideRange(const AlignmentValue& v, const TuningBlock& b, std::string& note) {
    const int byte = b[static_cast<size_t>(ValueIndex(v))];
    note.clear();
    // Points are tested by offset because RawValueOf already turns one that does not fit into the
    // base, which would hide it from the range test below. Base 100 with offset 40 would be 140,
    // past 126, and is reported here.
    if (v.kind == ValueKind::PowerPoint || v.kind == ValueKind::DeviationPoint) {
        const bool power = v.kind == ValueKind::PowerPoint;
        const int base = power ? PowerBase(b) : DeviationBase(b);
        if (codeplug::tuning::OffsetFits(byte, base, power ? kPowerTop : kDeviationTop)) return false;
        note = "Radio Holds Offset " + std::to_string(byte) + ": Past The Top, Counted As 0.";
        return true;
    }
    const ValueRange r = RangeOf(v, b);
    const int raw = RawValueOf(v, b);
    if (raw >= r.low && raw <= r.high) return false;
    note = "Radio Holds " + std::to_string(raw) + ", Outside The Range: Shown Clipped.";
    return true;
}

// A TX power byte of 130 shows as 126. The block itself is not changed, so the stored byte stays
// until SetValue is called.
int ValueOf(const AlignmentValue& v, const TuningBlock& b) {
    const ValueRange r = RangeOf(v, b);
    return std::clamp(RawValueOf(v, b), r.low, r.high);
}

bool ValueDiffers(const AlignmentValue& v, const TuningBlock& a, const TuningBlock& b) {
    // Comparing offset bytes also catches a change between two offsets that are both too large,
    // which RawValueOf would decode to the same number.
    if (v.kind == ValueKind::PowerPoint || v.kind == ValueKind::DeviationPoint) {
        const size_t i = static_cast<size_t>(ValueIndex(v));
        return a[i] != b[i];
    }
    // Decoding first keeps KT and DKT apart: going from 0x3A to 0x3B changes DKT only, although
    // both live in that byte.
    return RawValueOf(v, a) != RawValueOf(v, b);
}

// The range is taken before the byte is written, and the value is clipped to it. Writing a base
// leaves the offset bytes alone, so its points move along: base 80 to 90 with offset 20 takes the
// point from 100 to 110.
void SetValue(const AlignmentValue& v, TuningBlock& b, int value) {
    const ValueRange r = RangeOf(v, b);
    value = std::clamp(value, r.low, r.high);
    uint8_t& byte = b[static_cast<size_t>(ValueIndex(v))];
    switch (v.kind) {
        case ValueKind::KtDeviation:
            // Only the high half is replaced. Setting KT to 9 in 0x3A stores 15 - 9 = 6 and gives
            // 0x6A, with DKT kept. The clip above keeps the difference within four bits.
            byte = static_cast<uint8_t>(((kSquelchTop - value) << 4) | (byte & 0x0F));
            break;
        case ValueKind::DktDeviation:
            byte = static_cast<uint8_t>((byte & 0xF0) | (kSquelchTop - value));
            break;
        // When the base byte is itself past the top, the clipped value is smaller than the base.
        // The max then stores offset 0 instead of letting a negative number wrap into a large
        // byte.
        case ValueKind::PowerPoint: byte = static_cast<uint8_t>(std::max(0, value - PowerBase(b))); break;
        case ValueKind::DeviationPoint: byte = static_cast<uint8_t>(std::max(0, value - DeviationBase(b))); break;
        default: byte = static_cast<uint8_t>(value); break;
    }
}

// The first sum covers bytes 0 to 67 and is held in byte 68; the second covers the 12 bytes 69 to
// 80 and is held in byte 81. Both must match.
bool TuningChecksumsGood(const TuningBlock& b) {
    return codeplug::ComputeImageChecksum(b.data(), 0, tune::kChecksum1) == b[tune::kChecksum1] &&
           codeplug::ComputeImageChecksum(b.data(), tune::kCrystalData, tune::kChecksum2 - tune::kCrystalData) ==
               b[tune::kChecksum2];
}

// Neither sum includes a checksum byte, so the two can be computed in either order. Any later
// SetValue makes one of them stale if it changes a byte.
void CorrectTuningChecksums(TuningBlock& b) {
    b[tune::kChecksum1] = codeplug::ComputeImageChecksum(b.data(), 0, tune::kChecksum1);
    b[tune::kChecksum2] =
        codeplug::ComputeImageChecksum(b.data(), tune::kCrystalData, tune::kChecksum2 - tune::kCrystalData);
}

// The span points at the constant table, so it stays valid for the whole run of the program.
std::span<const AlignmentValue> AllValues() { return kAll; }

namespace group {
const AlignmentGroup kDeviationSet{"DEVIATION SET", ":DEVIATION", kDeviationSetValues};
// Position 3 in kAll is the warp entry; the one-value groups below pick their entries by position
// in the same way.
const AlignmentGroup kReferenceWarp{"REFERENCE OSCILLATOR WARP", ":REF OSC WARP",
                                    std::span<const AlignmentValue>(kAll).subspan(3, 1)};
const AlignmentGroup kTxPower{"TRANSMITTER POWER", ":TX POWER", kTxPowerValues};
const AlignmentGroup kTxPowerOnly{"TRANSMITTER POWER", ":TX POWER",
                                  std::span<const AlignmentValue>(kAll).subspan(4, 1)};
const AlignmentGroup kCalPower{"POWER CALIBRATION POINTS", ":CAL POWER",
                               std::span<const AlignmentValue>(kAll).subspan(5, kPoints)};
const AlignmentGroup kCalDeviation{"DEVIATION CALIBRATION POINTS", ":CAL DEV", kCalDeviationValues};
const AlignmentGroup kCalKt{"KT DEVIATION", ":CAL KT", std::span<const AlignmentValue>(kAll).subspan(1, 1)};
const AlignmentGroup kCalDkt{"DKT DEVIATION", ":CAL DKT", std::span<const AlignmentValue>(kAll).subspan(2, 1)};
// The first entry after the summary values, position 37, is drive limit point 1. It selects the
// 75-watt byte and test, and the DriveLimit key set replaces the standard keys.
const AlignmentGroup kDriveLimit75{"75 WATT PA DRIVE LIMIT", ":75W",
                                   std::span<const AlignmentValue>(kAll).subspan(kSummaryValues, 1),
                                   AdjustKeys::DriveLimit,
                                   "Adjust Until The Service Monitor Reads 90 Watts."};
const AlignmentGroup kDriveLimit100{"100 WATT PA DRIVE LIMIT", ":100W",
                                    std::span<const AlignmentValue>(kAll).subspan(kSummaryValues + 1, 1),
                                    AdjustKeys::DriveLimit,
                                    "Adjust Until The Service Monitor Reads 90 Watts."};
}  // namespace group

}  // namespace service
