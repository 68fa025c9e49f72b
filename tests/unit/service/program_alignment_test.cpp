// PROGRAM's alignment question: which values differ between the radio's
// tuning block and the codeplug's, by the names the alignment screens
// show, and how the box lays them out.  Tuning block indexes are written
// out by hand (TX power 3, KT/DKT 1, warp 34, VCO 35, power point p at
// 36 + 2(p-1), band constants 73-80, checksums 68 and 81).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/service/program_alignment.h"

namespace {

using service::AlignmentDifference;
using service::TuningBlock;

TuningBlock Block() {
    TuningBlock b{};
    b[0] = 2;
    b[1] = 0x88;
    b[3] = 90;
    b[34] = 102;
    b[35] = 30;
    return b;
}

std::string Names(const std::vector<AlignmentDifference>& d) {
    std::string s;
    for (const auto& x : d) s += (s.empty() ? "" : ", ") + x.name + " " + std::to_string(x.radio) + "/" +
                                 std::to_string(x.codeplug);
    return s;
}

TEST(ProgramAlignment, ListsWhatDiffersByItsAlignmentName) {
    struct Case {
        const char* what;
        void (*change)(TuningBlock& radio);
        const char* expected;  // name radio/codeplug, in the summary's order
    };
    const Case cases[] = {
        {"nothing", [](TuningBlock&) {}, ""},
        {"TX power aligned up", [](TuningBlock& r) { r[3] = 100; }, "TX POWER SET 100/90"},
        // A point moves with its base: a new base is one difference, not 17.
        {"TX power with points above it", [](TuningBlock& r) { r[3] = 95; }, "TX POWER SET 95/90"},
        {"one power point's offset", [](TuningBlock& r) { r[36 + 2 * 2] = 4; }, "POWER POINT 03 94/90"},
        {"KT and DKT share a byte", [](TuningBlock& r) { r[1] = 0x79; },
         "KT DEVIATION 8/7, DKT DEVIATION 6/7"},
        {"warp and a drive limit", [](TuningBlock& r) { r[34] = 110; r[6] = 80; },
         "REFERENCE OSC WARP 110/102, 100W DRIVE LIMIT 80/0"},
        {"a crystal data byte", [](TuningBlock& r) { r[70] = 0x21; }, "CRYSTAL DATA 2 33/0"},
        {"a byte no screen shows", [](TuningBlock& r) { r[12] = 7; }, "TUNING BYTE 12 7/0"},
        {"a band constant", [](TuningBlock& r) { r[75] = 1; }, "TUNING BYTE 75 1/0"},
        // A checksum that follows the rest is not a value of its own...
        {"TX power with its checksum", [](TuningBlock& r) { r[3] = 100; r[68] = 0xF6; }, "TX POWER SET 100/90"},
        // ...but a block that differs only there is still not the same.
        {"only the second checksum", [](TuningBlock& r) { r[81] = 9; }, "TUNING CHECKSUM 2 9/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TuningBlock radio = Block();
        const TuningBlock codeplug = Block();
        c.change(radio);
        EXPECT_EQ(Names(service::AlignmentDifferences(radio, codeplug)), c.expected);
    }
}

TEST(ProgramAlignment, TheBoxShowsThreeValuesOrTwoAndACount) {
    const std::vector<AlignmentDifference> three = {
        {"TX POWER SET", 100, 90}, {"POWER POINT 03", 94, 90}, {"REFERENCE OSC WARP", 110, 102}};
    const auto lines = service::AlignmentBoxLines(three);
    EXPECT_EQ(lines[0].view(), "Alignment Value      Radio  Codeplug");
    EXPECT_EQ(lines[1].view(), "TX POWER SET           100        90");
    EXPECT_EQ(lines[2].view(), "POWER POINT 03          94        90");
    EXPECT_EQ(lines[3].view(), "REFERENCE OSC WARP     110       102");

    std::vector<AlignmentDifference> many = three;
    many.push_back({"VCO DEVIATION", 31, 30});
    many.push_back({"DEVIATION POINT 16", 40, 37});
    const auto more = service::AlignmentBoxLines(many);
    EXPECT_EQ(more[2].view(), "POWER POINT 03          94        90");
    EXPECT_EQ(more[3].view(), "... And 3 More Values Differ        ");

    const auto one = service::AlignmentBoxLines({{"DEVIATION POINT 16", 40, 37}});
    EXPECT_EQ(one[1].view(), "DEVIATION POINT 16      40        37");
    EXPECT_TRUE(one[2].empty());
    EXPECT_TRUE(one[3].empty());
    // Every row the same width, so that the centred rows stand in columns.
    for (const auto& l : {lines[0], lines[1], more[3], one[1]}) EXPECT_EQ(l.size(), 36u) << l.view();
}

}  // namespace
