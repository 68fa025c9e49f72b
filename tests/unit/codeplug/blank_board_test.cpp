// The blank board screen's serial number rule and range texts.
#include <gtest/gtest.h>

#include "codeplug/band_limits.h"
#include "codeplug/blank_board.h"

using namespace codeplug;

namespace {

TEST(BlankBoard, SerialNumberRule) {
    const struct {
        const char* serial;
        bool valid;
    } cases[] = {
        {"1760000000", true},   // "176" and seven zeros
        {"7761234ABC", true},   // "776", four digits, three capitals
        {"776ZZZZZZZ", true},
        {"7760000000", true},   // the rule itself takes the default; F8 refuses it
        {"776123456a", false},  // lower case
        {"776123-456", false},  // punctuation
        {"776123 456", false},  // a blank inside
        {"          ", false},  // the untouched field
        {"5760000000", false},  // other prefixes
        {"7770000000", false},
        {"1770000000", false},
        {"776000000", false},   // nine characters
        {"77600000000", false}, // eleven
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialNumberIsValid(c.serial), c.valid) << c.serial;
}

TEST(BlankBoard, RangeTexts) {
    EXPECT_EQ(RangeText(1360, 1508).str(), "136.0 - 150.8");
    EXPECT_EQ(RangeText(220, 297).str(), "22.0 - 29.7");
    EXPECT_EQ(RangeText(0, 0).str(), "0.0 - 0.0");
    EXPECT_EQ(RangeText(65535, 65535).str(), "6553.5 - 6553.5");  // 15 characters fit
    for (int band = 1; band <= 10; ++band) {
        const BandLimit l = BandLimitsOf(static_cast<uint8_t>(band));
        EXPECT_LE(RangeText(l.lower, l.upper).size(), 13u) << band;  // the cleared field's width
    }
}

}  // namespace
