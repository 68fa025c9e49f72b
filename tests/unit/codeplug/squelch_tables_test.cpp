// The standard tone table and the valid DKT codes, pinned against lists
// typed by hand from the radio's documentation (not copied from the
// program's own tables): a tone or code changed by one digit in the
// program fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "codeplug/conversions.h"

namespace {

using namespace codeplug;

struct Tone {
    const char* code;
    int tenths;
};

// In ascending order of tone.
const std::vector<Tone> kStandardTones = {
    {"XZ", 670},  {"WZ", 693},  {"XA", 719},  {"WA", 744},  {"XB", 770},  {"WB", 797},
    {"YZ", 825},  {"YA", 854},  {"YB", 885},  {"ZZ", 915},  {"ZA", 948},  {"ZB", 974},
    {"1Z", 1000}, {"1A", 1035}, {"1B", 1072}, {"2Z", 1109}, {"2A", 1148}, {"2B", 1188},
    {"3Z", 1230}, {"3A", 1273}, {"3B", 1318}, {"4Z", 1365}, {"4A", 1413}, {"4B", 1462},
    {"5Z", 1514}, {"5A", 1567}, {"5B", 1622}, {"6Z", 1679}, {"6A", 1738}, {"6B", 1799},
    {"7Z", 1862}, {"7A", 1928}, {"M1", 2035}, {"8Z", 2065}, {"M2", 2107}, {"M3", 2181},
    {"M4", 2257}, {"9Z", 2291}, {"M5", 2336}, {"M6", 2418}, {"M7", 2503},
};

// Three octal digits read as a decimal number (023 is 23).
const std::vector<int> kValidDkt = {
    23,  25,  26,  31,  32,  43,  47,  51,  54,  65,  71,  72,  73,  74,  114, 115, 116,
    125, 131, 132, 134, 143, 152, 155, 156, 162, 165, 172, 174, 205, 223, 226, 243, 244,
    245, 251, 261, 263, 265, 271, 306, 311, 315, 331, 343, 346, 351, 364, 365, 371, 411,
    412, 413, 423, 431, 432, 445, 464, 465, 466, 503, 506, 516, 532, 546, 565, 606, 612,
    624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754,
};

TEST(StandardTones, EveryCodeAndToneBothWays) {
    ASSERT_EQ(kStandardTones.size(), static_cast<std::size_t>(kKtCodeCount));
    for (std::size_t i = 0; i < kStandardTones.size(); ++i) {
        const Tone& t = kStandardTones[i];
        uint16_t tone = 0;
        EXPECT_TRUE(KtCodeToTone(t.code, tone)) << t.code;
        EXPECT_EQ(tone, t.tenths) << t.code;
        PString<2> code;
        EXPECT_TRUE(ToneToKtCode(t.tenths, code)) << t.tenths;
        EXPECT_EQ(code.str(), t.code) << t.tenths;
        // The table the pick lists step through, in the same order.
        const KtCode& entry = KtCodeAt(static_cast<int>(i));
        EXPECT_EQ(std::string(entry.code, 2), t.code) << "entry " << i;
        EXPECT_EQ(entry.tone, t.tenths) << "entry " << i;
    }
}

TEST(StandardTones, NoOtherToneHasACode) {
    std::set<int> tones;
    for (const Tone& t : kStandardTones) tones.insert(t.tenths);
    for (int tenths = 0; tenths <= 3000; ++tenths) {
        PString<2> code;
        EXPECT_EQ(ToneToKtCode(tenths, code), tones.count(tenths) == 1) << tenths;
    }
}

TEST(DktCodes, ExactlyTheListIsValid) {
    ASSERT_EQ(kValidDkt.size(), static_cast<std::size_t>(kDktCodeCount));
    for (int n = -40; n <= 800; ++n) {
        const bool listed = std::find(kValidDkt.begin(), kValidDkt.end(), n) != kValidDkt.end();
        EXPECT_EQ(DktCodeIsValid(static_cast<int16_t>(n)), listed ? 1 : 0) << n;
    }
    EXPECT_EQ(DktCodeIsValid(-32768), 0);
    EXPECT_EQ(DktCodeIsValid(32767), 0);
}

}  // namespace
