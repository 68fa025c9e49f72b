// The list of changes against the codeplug as it was read: each kind of
// field once, a mode added, a mode gone, and nothing for an unchanged
// codeplug.
#include <algorithm>
#include <string>
#include <vector>

#include "codeplug/mode_edits.h"
#include "editor_fixture.h"
#include "codeplug/changes.h"

namespace editortest {
namespace {

using codeplug::memory;

// Joins each change into one string, so a whole list can be compared at once, order included. An
// empty old or new value still keeps its bars, as in "MODE 05 | MODE |  | IN CODEPLUG".
std::vector<std::string> Lines(const std::vector<codeplug::FieldChange>& changes) {
    std::vector<std::string> out;
    for (const codeplug::FieldChange& c : changes)
        out.push_back(c.where + " | " + c.what + " | " + c.before + " | " + c.after);
    return out;
}

class ChangesTest : public EditorTest {};

// SetUp ends with Forget, and no Begin or Follow comes after it here, so the history still has no
// start.
TEST_F(ChangesTest, NothingChangedListsNothing) {
    const codeplug::Codeplug read = codeplug::memory.codeplug;
    EXPECT_TRUE(codeplug::ListChanges(read, codeplug::memory.codeplug).empty());
    // Before the editor has seen a codeplug there is none to compare with.
    EXPECT_EQ(editor::history().Start(), nullptr);
}

TEST_F(ChangesTest, EachFieldWithItsOldAndNewValue) {
    // The factory radio: 157.0000 CSQ, 160.0250 TKT 100.0, 165.5000 DKT 023,
    // 173.0000 receive only; scan list 1 holds modes 1-4.
    const codeplug::Codeplug read = codeplug::memory.codeplug;
    // The arrays count from 0 and frequencies are in kHz: modes[1] at 151125.0 is listed as MODE
    // 02, 151.1250.
    memory.codeplug.personality.modes[1].rxFrequency = 151125.0f;
    // Only the type changes; the code 023 stays, and type and code together make one line.
    memory.codeplug.personality.modes[2].txSquelchType = codeplug::squelch::kInvDkt;
    memory.codeplug.radioWide.modeExtras[0].scanListRef = 3;
    memory.codeplug.radioWide.opt34b1 = 1;
    memory.codeplug.personality.changeNumber = 7;
    // Mode 4 is untouched by the edits above, so the copy shows factory values. It is receive
    // only, and no TX MHZ line is expected for mode 5.
    ASSERT_EQ(codeplug::AddMode(codeplug::memory.codeplug), codeplug::EditError::None);  // mode 5, a copy of mode 4
    // Comparing the whole list also fails on an extra line or another order: mode count, modes by
    // number, then radio-wide values.
    EXPECT_EQ(Lines(codeplug::ListChanges(read, codeplug::memory.codeplug)),
              (std::vector<std::string>{
                  "RADIO | MODES | 4 | 5",
                  "MODE 01 | SCAN LIST | 0 | 3",
                  "MODE 02 | RX MHZ | 160.0250 | 151.1250",
                  "MODE 03 | TX SQUELCH | DKT 023 | INV.DKT 023",
                  "MODE 05 | MODE |  | IN CODEPLUG",
                  "MODE 05 | RX MHZ |  | 173.0000",
                  "MODE 05 | RX SQUELCH |  | CSQ",
                  "MODE 05 | TX SQUELCH |  | CSQ",
                  "MODE 05 | SCAN LIST |  | 0",
                  "MODE 05 | FLAG 9 BIT 7 |  | OFF",
                  "MODE 05 | FLAG 9 BIT 6 |  | OFF",
                  "MODE 05 | FLAG 9 BIT 0 |  | ON",
                  "MODE 05 | VALUE 11 |  | 0",
                  "MODE 05 | VALUE 12 |  | 255",
                  "MODE 05 | VALUE 13 |  | 0",
                  "RADIO | CHANGE NUMBER | 0 | 7",
                  "RADIO | OPTION 34 BIT 1 | OFF | ON",
              }));
}

TEST_F(ChangesTest, AModeGoneAndItsMembers) {
    const codeplug::Codeplug read = codeplug::memory.codeplug;
    // Modes are compared by position. Deleting mode 1 moves the rest up, so MODE 01 now shows old
    // mode 2's 160.0250 and the number gone is 04.
    ASSERT_EQ(codeplug::DeleteMode(codeplug::memory.codeplug, 1), codeplug::EditError::None);
    const std::vector<std::string> lines = Lines(codeplug::ListChanges(read, codeplug::memory.codeplug));
    // Ends the test here on an empty list, where front() would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "RADIO | MODES | 4 | 3");
    EXPECT_EQ(lines[1], "MODE 01 | RX MHZ | 157.0000 | 160.0250");
    // The deleted member leaves its place blank; 02 03 04 stay where they were, renumbered 01 02
    // 03.
    const std::vector<std::string> tail = {"MODE 04 | MODE | IN CODEPLUG | ",
                                           "SCAN LIST 01 | MEMBERS | 01 02 03 04 -- -- -- -- | "
                                           "-- 01 02 03 -- -- -- --"};
    // Searched for anywhere, since the shifted modes add lines of their own in between.
    for (const std::string& t : tail)
        EXPECT_NE(std::find(lines.begin(), lines.end(), t), lines.end()) << t;
}

}  // namespace
}  // namespace editortest
