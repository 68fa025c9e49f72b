// The alignment values: where each one sits in the tuning block, the
// number the technician sees, its range, and the checksums.  Indexes and
// expected bytes are written out by hand here (the tuning block byte of
// each value, counted from image byte 59).
#include <gtest/gtest.h>

#include <string>

#include "modules/service/alignment_values.h"

namespace {

using service::AlignmentValue;
using service::TuningBlock;
using service::ValueKind;

// A tuning block with TX power 70, VCO 30, warp 102, KT/DKT byte 0x88 and
// all calibration offsets 0.
TuningBlock Block() {
    TuningBlock b{};
    b[0] = 2;  // a band byte
    b[1] = 0x88;
    b[3] = 70;
    b[34] = 102;
    b[35] = 30;
    return b;
}

TEST(AlignmentValues, EachValueShowsTheNumberTheSummaryPrints) {
    TuningBlock b = Block();
    b[1] = 0x3C;      // KT bits 3, DKT bits 12
    b[36 + 2 * 4] = 9;  // power offset of point 5
    b[37 + 2 * 15] = 7; // deviation offset of point 16
    struct Case {
        AlignmentValue value;
        int index;
        int shown;
        const char* name;
    };
    const Case cases[] = {
        {{ValueKind::TxPower, 0}, 3, 70, "TX POWER SET"},
        {{ValueKind::ReferenceWarp, 0}, 34, 102, "REFERENCE OSC WARP"},
        {{ValueKind::VcoDeviation, 0}, 35, 30, "VCO DEVIATION"},
        {{ValueKind::KtDeviation, 0}, 1, 15 - 3, "KT DEVIATION"},
        {{ValueKind::DktDeviation, 0}, 1, 15 - 12, "DKT DEVIATION"},
        {{ValueKind::PowerPoint, 5}, 44, 70 + 9, "POWER POINT 05"},
        {{ValueKind::PowerPoint, 1}, 36, 70, "POWER POINT 01"},
        {{ValueKind::DeviationPoint, 16}, 67, 30 + 7, "DEVIATION POINT 16"},
        {{ValueKind::DeviationPoint, 1}, 37, 30, "DEVIATION POINT 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(service::ValueIndex(c.value), c.index);
        EXPECT_EQ(service::ValueOf(c.value, b), c.shown);
        EXPECT_EQ(service::ValueName(c.value), c.name);
    }
}

TEST(AlignmentValues, RangesFollowTheSummaryAndKeepEveryPointInside) {
    TuningBlock b = Block();
    b[36 + 2 * 2] = 20;  // power point 3: offset 20
    b[37] = 13;          // deviation point 1: offset 13
    struct Case {
        AlignmentValue value;
        int low, high;
    };
    const Case cases[] = {
        {{ValueKind::TxPower, 0}, 0, 126 - 20},
        {{ValueKind::ReferenceWarp, 0}, 0, 189},
        {{ValueKind::VcoDeviation, 0}, 0, 63 - 13},
        {{ValueKind::KtDeviation, 0}, 0, 15},
        {{ValueKind::DktDeviation, 0}, 0, 15},
        {{ValueKind::PowerPoint, 3}, 70, 126},
        {{ValueKind::DeviationPoint, 9}, 30, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(service::ValueName(c.value));
        const service::ValueRange r = service::RangeOf(c.value, b);
        EXPECT_EQ(r.low, c.low);
        EXPECT_EQ(r.high, c.high);
    }
}

TEST(AlignmentValues, ValuesOutsideTheirRangeAreShownClipped) {
    TuningBlock b = Block();
    b[34] = 200;          // warp above 189
    b[35] = 70;           // VCO above 63
    b[36] = 100;          // power point 1: 70 + 100 is past 126
    struct Case {
        AlignmentValue value;
        int raw, shown;
        const char* note;
    };
    // A point past the top is its base, as the summary prints it.
    const Case cases[] = {
        {{ValueKind::ReferenceWarp, 0}, 200, 189, "Radio Holds 200, Outside The Range: Shown Clipped."},
        {{ValueKind::VcoDeviation, 0}, 70, 63, "Radio Holds 70, Outside The Range: Shown Clipped."},
        {{ValueKind::PowerPoint, 1}, 70, 70, "Radio Holds Offset 100: Past The Top, Counted As 0."},
        {{ValueKind::PowerPoint, 2}, 70, 70, ""},  // offset 0
        {{ValueKind::TxPower, 0}, 70, 70, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(service::ValueName(c.value));
        EXPECT_EQ(service::RawValueOf(c.value, b), c.raw);
        EXPECT_EQ(service::ValueOf(c.value, b), c.shown);
        std::string note;
        EXPECT_EQ(service::HeldOutsideRange(c.value, b, note), *c.note != 0);
        EXPECT_EQ(note, c.note);
    }
    // An offset past the top on the base as it stands counts as 0 (as the
    // summary takes it): the base keeps its whole range and its value.
    EXPECT_EQ(service::RangeOf({ValueKind::TxPower, 0}, b).high, 126);
    EXPECT_EQ(service::ValueOf({ValueKind::TxPower, 0}, b), 70);
}

TEST(AlignmentValues, SettingAValueWritesOnlyItsOwnBits) {
    struct Case {
        AlignmentValue value;
        int v;
        int index;
        uint8_t byte;
    };
    const Case cases[] = {
        {{ValueKind::TxPower, 0}, 50, 3, 50},
        {{ValueKind::KtDeviation, 0}, 15, 1, 0x08},   // KT 15 = bits 0, DKT bits stay 8
        {{ValueKind::DktDeviation, 0}, 0, 1, 0x8F},   // DKT 0 = bits 15
        {{ValueKind::PowerPoint, 4}, 75, 42, 5},      // 70 + 5
        {{ValueKind::DeviationPoint, 2}, 30, 39, 0},  // at its base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(service::ValueName(c.value));
        TuningBlock b = Block();
        const TuningBlock before = b;
        service::SetValue(c.value, b, c.v);
        for (int i = 0; i < 82; ++i) {
            if (i == c.index)
                EXPECT_EQ(b[static_cast<size_t>(i)], c.byte);
            else
                EXPECT_EQ(b[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << "byte " << i;
        }
        EXPECT_EQ(service::ValueOf(c.value, b), c.v);
    }
}

TEST(AlignmentValues, ChecksumsCoverTheirTwoParts) {
    TuningBlock b = Block();  // bytes 0, 1, 3, 34, 35: 2 + 136 + 70 + 102 + 30 = 340 = 0x154
    service::CorrectTuningChecksums(b);
    EXPECT_EQ(b[68], 0xAC);   // 0x100 - 0x54
    EXPECT_EQ(b[81], 0);                          // 69..80 are all 0
    EXPECT_TRUE(service::TuningChecksumsGood(b));
    b[72] = 1;  // in the second part
    EXPECT_FALSE(service::TuningChecksumsGood(b));
    service::CorrectTuningChecksums(b);
    EXPECT_EQ(b[81], 0xFF);
    EXPECT_EQ(b[68], 0xAC);
    b[0] = 3;  // the band byte counts in the first part
    EXPECT_FALSE(service::TuningChecksumsGood(b));
}

// Both checksums at the ends of what they cover, worked by hand: the first
// covers bytes 0-67 and sits at 68, the second covers 69-80 and sits at 81.
// A byte at either end of a part moves its own checksum and only that one.
TEST(AlignmentValues, EachChecksumCoversItsPartToTheLastByte) {
    struct Case {
        const char* what;
        int index;
        uint8_t value;
        uint8_t checksum1, checksum2;
    };
    const Case cases[] = {
        {"byte 0, first of part one", 0, 0x10, 0xF0, 0x00},
        {"byte 67, last of part one", 67, 0x21, 0xDF, 0x00},
        {"byte 69, first of part two", 69, 0x64, 0x00, 0x9C},
        {"byte 80, last of part two", 80, 0x37, 0x00, 0xC9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TuningBlock b{};
        b[static_cast<size_t>(c.index)] = c.value;
        service::CorrectTuningChecksums(b);
        EXPECT_EQ(b[68], c.checksum1);
        EXPECT_EQ(b[81], c.checksum2);
        EXPECT_TRUE(service::TuningChecksumsGood(b));
        // The byte changed again: only its own part's checksum is wrong.
        b[static_cast<size_t>(c.index)] = static_cast<uint8_t>(c.value + 1);
        EXPECT_FALSE(service::TuningChecksumsGood(b));
    }
    // Both parts at once, as a radio holds them: bytes 0-67 sum to
    // 0x10 + 0x5A + 0x21 = 0x8B, bytes 69-80 to 0x64 + 0x37 = 0x9B; the
    // first checksum (0x75) is not part of the second.
    TuningBlock b{};
    b[0] = 0x10;
    b[3] = 0x5A;
    b[67] = 0x21;
    b[69] = 0x64;
    b[80] = 0x37;
    service::CorrectTuningChecksums(b);
    EXPECT_EQ(b[68], 0x75);
    EXPECT_EQ(b[81], 0x65);
}

TEST(AlignmentValues, TheSummaryOrderHoldsEveryValueOnce) {
    // The summary's 37 values in its order, then the two drive limits and
    // the four crystal data bytes.
    const auto all = service::AllValues();
    ASSERT_EQ(all.size(), 5u + 32u + 2u + 4u);
    std::array<int, 82> uses{};
    for (const AlignmentValue& v : all) ++uses[static_cast<size_t>(service::ValueIndex(v))];
    EXPECT_EQ(uses[1], 2);  // KT and DKT share their byte
    for (int i : {3, 5, 6, 34, 35}) EXPECT_EQ(uses[static_cast<size_t>(i)], 1) << i;
    for (int i = 36; i <= 67; ++i) EXPECT_EQ(uses[static_cast<size_t>(i)], 1) << i;
    for (int i = 69; i <= 72; ++i) EXPECT_EQ(uses[static_cast<size_t>(i)], 1) << i;
    for (int i : {0, 2, 4, 68, 73, 81}) EXPECT_EQ(uses[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(all[0].kind, ValueKind::VcoDeviation);
    EXPECT_EQ(all[36].kind, ValueKind::DeviationPoint);
}

TEST(AlignmentValues, DriveLimitsAndCrystalDataSitInTheirBytes) {
    TuningBlock b = Block();
    b[5] = 83;
    b[6] = 200;  // a 100-watt limit past its top: shown clipped
    b[69] = 100;
    b[72] = 255;
    struct Case {
        AlignmentValue value;
        int index, shown, low, high;
        const char* name;
    };
    const Case cases[] = {
        {{ValueKind::DriveLimit, 1}, 5, 83, 0, 126, "75W DRIVE LIMIT"},
        {{ValueKind::DriveLimit, 2}, 6, 126, 0, 126, "100W DRIVE LIMIT"},
        {{ValueKind::CrystalData, 1}, 69, 100, 0, 255, "CRYSTAL DATA 1"},
        {{ValueKind::CrystalData, 4}, 72, 255, 0, 255, "CRYSTAL DATA 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(service::ValueIndex(c.value), c.index);
        EXPECT_EQ(service::ValueOf(c.value, b), c.shown);
        EXPECT_EQ(service::RangeOf(c.value, b).low, c.low);
        EXPECT_EQ(service::RangeOf(c.value, b).high, c.high);
        EXPECT_EQ(service::ValueName(c.value), c.name);
    }
    EXPECT_EQ(service::RawValueOf({ValueKind::DriveLimit, 2}, b), 200);
    // A drive limit is adjusted in its own transmitter test, 0x40 + 19 / 20.
    EXPECT_EQ(service::ValueTestIndex({ValueKind::DriveLimit, 1}), 19);
    EXPECT_EQ(service::ValueTestIndex({ValueKind::DriveLimit, 2}), 20);
    // Setting crystal data writes its byte only, and the second checksum
    // then covers it.
    TuningBlock c = Block();
    service::CorrectTuningChecksums(c);
    service::SetValue({ValueKind::CrystalData, 3}, c, 129);
    EXPECT_EQ(c[71], 129);
    EXPECT_EQ(c[70], 0);
    EXPECT_EQ(c[72], 0);
    EXPECT_FALSE(service::TuningChecksumsGood(c));
}

}  // namespace
