// Grid operations on runs of modes: where the modes go, where the scan list
// members that name them go, and what is refused without a change.
#include <string>
#include <vector>

#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug/model_table.h"
#include "editor_fixture.h"
#include "codeplug/mode_blocks.h"

namespace editortest {
namespace {

using codeplug::memory;
using codeplug::EditError;

// n modes, mode m on 151.m00 MHz receive, scan list 1 = modes 1..min(n,8).
void MakeModes(int n) {
    // ASSERT_EQ returns from this helper alone and needs it to be void, so the calling test goes
    // on even when a step here fails.
    ASSERT_EQ(codeplug::SetModeCount(codeplug::memory.codeplug, n), codeplug::EditError::None);
    for (int m = 1; m <= n; ++m) {
        // The receive frequency doubles as the mode's tag: mode 3 gets 151300, which Order() turns
        // back into 3. A change of base or step here must be made there too.
        memory.codeplug.personality.modes[m - 1].rxFrequency = 151000.0f + 100.0f * m;
        memory.codeplug.radioWide.modeExtras[m - 1].scanListRef = 0;
    }
    // Emptied first, so that with fewer than 8 modes the slots the next loop does not reach read
    // 0: six modes give 1 2 3 4 5 6 0 0.
    codeplug::EraseScanList(codeplug::memory.codeplug, 1);
    for (int k = 1; k <= std::min(n, 8); ++k) ASSERT_EQ(codeplug::SetScanMember(codeplug::memory.codeplug, 1, k, k), codeplug::EditError::None);
}

// The modes in order, by the number MakeModes gave them (0 for another).
std::vector<int> Order() {
    std::vector<int> out;
    // Running to modeCount makes the result's length part of each comparison. Adding 0.5 before
    // the cast rounds to the nearest tag; a pasted copy shows the same number as its source.
    for (int m = 1; m <= memory.codeplug.personality.modeCount; ++m)
        out.push_back(static_cast<int>((memory.codeplug.personality.modes[m - 1].rxFrequency - 151000.0f) / 100.0f + 0.5f));
    return out;
}

// The raw slots of list l, counted from 1. Empty slots stay in as 0, so expected values need their
// trailing zeros.
std::vector<int> List(int l) {
    std::vector<int> out;
    for (uint16_t v : memory.codeplug.radioWide.scanLists[l - 1]) out.push_back(v);
    return out;
}

// The original mode a list member names, through the present order.
std::vector<int> ListByOriginal(int l) {
    const std::vector<int> order = Order();
    std::vector<int> out;
    // A member is a position from 1, so it must not exceed the mode count. With the order 1 4 2 3
    // 5 6, a member of 3 reads order[2] and gives original mode 2.
    for (uint16_t v : memory.codeplug.radioWide.scanLists[l - 1]) out.push_back(v == 0 ? 0 : order[v - 1]);
    return out;
}

class ModeBlocksTest : public EditorTest {};

TEST_F(ModeBlocksTest, MovesKeepScanListMembersOnTheirModes) {
    struct Case {
        const char* name;
        int first, last;
        bool up;
        std::vector<int> order;
        std::vector<int> list;
    };
    // The list starts as slot k = mode k, so each expected list is the inverse of its order.
    // Moving 2-3 down puts mode 4 at position 2 and modes 2 and 3 at 3 and 4; slots 2, 3 and 4
    // therefore become 3, 4, 2.
    const std::vector<Case> cases = {
        {"run 2-3 down", 2, 3, false, {1, 4, 2, 3, 5, 6}, {1, 3, 4, 2, 5, 6, 0, 0}},
        {"run 2-3 up", 2, 3, true, {2, 3, 1, 4, 5, 6}, {3, 1, 2, 4, 5, 6, 0, 0}},
        {"one mode down to the end", 5, 5, false, {1, 2, 3, 4, 6, 5}, {1, 2, 3, 4, 6, 5, 0, 0}},
        {"run given backwards", 4, 3, true, {1, 3, 4, 2, 5, 6}, {1, 4, 2, 3, 5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once for the whole test, so each row repeats it and does not
        // start from the codeplug the row before left.
        SetUp();
        MakeModes(6);
        EXPECT_EQ(codeplug::MoveModes(codeplug::memory.codeplug, c.first, c.last, c.up), codeplug::EditError::None) << c.name;
        EXPECT_EQ(Order(), c.order) << c.name;
        EXPECT_EQ(List(1), c.list) << c.name;
        // Every member still names the mode it named before.
        EXPECT_EQ(ListByOriginal(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 0})) << c.name;
    }
}

TEST_F(ModeBlocksTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas that capture nothing.
        EditError (*op)();
        EditError status;
    };
    // Static so that those lambdas can name it without a capture. It is still empty when the table
    // is built; the loop fills it before each op runs.
    static codeplug::ModeClipboard two;
    // The rows sit just past the limits for six modes and a clipboard of two: pasting over at 6
    // would need a mode 7, and inserting at 8 skips row 7, the one right after the last mode.
    const std::vector<Case> cases = {
        {"move up from mode 1", [] { return codeplug::MoveModes(codeplug::memory.codeplug, 1, 2, true); }, EditError::NotValidMode},
        {"move down from the last", [] { return codeplug::MoveModes(codeplug::memory.codeplug, 5, 6, false); },
         EditError::NotValidMode},
        {"move a mode that is not there", [] { return codeplug::MoveModes(codeplug::memory.codeplug, 6, 7, false); },
         EditError::NotValidMode},
        {"paste over past the last mode", [] { return codeplug::PasteOver(codeplug::memory.codeplug, two, 6); },
         EditError::NotValidMode},
        {"insert two past the end row", [] { return codeplug::PasteInsert(codeplug::memory.codeplug, two, 8); },
         EditError::NotValidMode},
        {"paste nothing", [] { return codeplug::PasteOver(codeplug::memory.codeplug, {}, 1); }, EditError::NotValidMode},
        {"delete below the minimum", [] { return codeplug::DeleteModes(codeplug::memory.codeplug, 1, 6); }, EditError::NotForModel},
        {"copy a mode that is not there", [] {
             codeplug::ModeClipboard out;
             return codeplug::CopyModes(codeplug::memory.codeplug, 6, 7, out);
         }, EditError::NotValidMode},
    };
    for (const Case& c : cases) {
        SetUp();
        MakeModes(6);
        ASSERT_EQ(codeplug::CopyModes(codeplug::memory.codeplug, 1, 2, two), codeplug::EditError::None);
        // Taken after the setup and the copy, so any difference found later comes from the op
        // alone.
        const codeplug::Codeplug before = codeplug::memory.codeplug;
        EXPECT_EQ(c.op(), c.status) << c.name;
        EXPECT_TRUE(codeplug::SameBytes(codeplug::memory.codeplug, before)) << c.name;
    }
}

TEST_F(ModeBlocksTest, InsertMovesTheModesAfterItAndTheirMembers) {
    MakeModes(6);
    codeplug::ModeClipboard copied;
    ASSERT_EQ(codeplug::CopyModes(codeplug::memory.codeplug, 5, 6, copied), codeplug::EditError::None);
    // The copies take positions 2 and 3 and the old modes 2 to 6 move up by two, so members 2 to 6
    // become 4 to 8. Member 1 stays, and the copies join no list.
    ASSERT_EQ(codeplug::PasteInsert(codeplug::memory.codeplug, copied, 2), codeplug::EditError::None);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 8);
    EXPECT_EQ(Order(), (std::vector<int>{1, 5, 6, 2, 3, 4, 5, 6}));
    EXPECT_EQ(List(1), (std::vector<int>{1, 4, 5, 6, 7, 8, 0, 0}));
    // After the last mode.
    ASSERT_EQ(codeplug::CopyModes(codeplug::memory.codeplug, 1, 1, copied), codeplug::EditError::None);
    // Row 9 is the count of 8 plus one: nothing stands after it, so no member changes.
    ASSERT_EQ(codeplug::PasteInsert(codeplug::memory.codeplug, copied, 9), codeplug::EditError::None);
    EXPECT_EQ(Order(), (std::vector<int>{1, 5, 6, 2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(List(1), (std::vector<int>{1, 4, 5, 6, 7, 8, 0, 0}));
}

TEST_F(ModeBlocksTest, InsertRefusesWhatDoesNotFit) {
    MakeModes(98);
    codeplug::ModeClipboard copied;
    ASSERT_EQ(codeplug::CopyModes(codeplug::memory.codeplug, 1, 2, copied), codeplug::EditError::None);
    const codeplug::Codeplug before = codeplug::memory.codeplug;
    // 98 + 2 would make 100 modes and is refused whole, not cut to fit. With one mode left in the
    // clipboard, 99 is accepted below.
    EXPECT_EQ(codeplug::PasteInsert(codeplug::memory.codeplug, copied, 1), EditError::NoRoomToAdd);
    EXPECT_TRUE(codeplug::SameBytes(codeplug::memory.codeplug, before));
    copied.pop_back();
    EXPECT_EQ(codeplug::PasteInsert(codeplug::memory.codeplug, copied, 99), codeplug::EditError::None);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 99);
}

TEST_F(ModeBlocksTest, DeleteEmptiesTheirMembersAndMovesTheRest) {
    MakeModes(6);
    // The run is given backwards and means modes 2 to 4.
    ASSERT_EQ(codeplug::DeleteModes(codeplug::memory.codeplug, 4, 2), codeplug::EditError::None);
    EXPECT_EQ(Order(), (std::vector<int>{1, 5, 6}));
    // Slots that named deleted modes become 0 where they stand and the list does not close up;
    // modes 5 and 6 are now 2 and 3.
    EXPECT_EQ(List(1), (std::vector<int>{1, 0, 0, 0, 2, 3, 0, 0}));
}

TEST_F(ModeBlocksTest, PasteIntoAnotherCodeplug) {
    MakeModes(4);
    // modes[1] is mode 2, the first one copied. Its own transmit frequency shows that the paste
    // carries more than the receive side.
    memory.codeplug.personality.modes[1].txFrequency = 159000.0f;
    codeplug::ModeClipboard copied;
    ASSERT_EQ(codeplug::CopyModes(codeplug::memory.codeplug, 2, 3, copied), codeplug::EditError::None);

    // Another radio of the same band: the modes arrive, the radio stays.
    LoadFactory(kVhfModel, "7769999999");
    const std::string serial = memory.codeplug.personality.serial.str();
    ASSERT_EQ(codeplug::PasteOver(codeplug::memory.codeplug, copied, 1), codeplug::EditError::None);
    // The clipboard outlives the load of another codeplug; its first entry, the old mode 2, lands
    // in mode 1.
    EXPECT_FLOAT_EQ(memory.codeplug.personality.modes[0].rxFrequency, 151200.0f);
    EXPECT_FLOAT_EQ(memory.codeplug.personality.modes[0].txFrequency, 159000.0f);
    EXPECT_FLOAT_EQ(memory.codeplug.personality.modes[1].rxFrequency, 151300.0f);
    EXPECT_EQ(memory.codeplug.personality.serial.str(), serial);
    ImageNow();  // the codeplug still encodes

    // A radio of another band refuses frequencies outside it.
    uint8_t uhf = 0;
    // Takes the first model code whose band number is 7 to 10. The band starts at 0, outside that
    // range, and uhf stays 0 when no model matches, which the assertion after the loop catches.
    for (uint8_t code : fixture::ModelCodes()) {
        Str17 model;
        uint8_t band = 0;
        codeplug::LookUpModelCode(code, model, band);
        if (band >= 7 && band <= 10) {
            uhf = code;
            break;
        }
    }
    ASSERT_NE(uhf, 0);
    LoadFactory(uhf, "7760000001");
    const codeplug::Codeplug before = codeplug::memory.codeplug;
    EXPECT_EQ(codeplug::PasteOver(codeplug::memory.codeplug, copied, 1), EditError::OutsideBand);
    // Any refusal passes here; only the paste over must name the band.
    EXPECT_NE(codeplug::PasteInsert(codeplug::memory.codeplug, copied, 1), codeplug::EditError::None);
    EXPECT_TRUE(codeplug::SameBytes(codeplug::memory.codeplug, before));
}

}  // namespace
}  // namespace editortest
