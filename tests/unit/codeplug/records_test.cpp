// The program-wide codeplug state: clear, accept and the test reset.
#include <gtest/gtest.h>

#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/records.h"
#include "serial/radio_identity.h"
#include "support/screen_probe.h"

using namespace codeplug;

namespace {

TEST(CodeplugRecords, AcceptCopiesIdentityAndRefreshesTheTitle) {
    probe::ResetMachine();
    ResetCodeplugGlobals();
    EXPECT_EQ(memory.codeplugState, state::kNoCodeplug);
    memory.codeplug.personality.serial = "7761234567";
    memory.codeplug.personality.model = "K84R5WJP6C";
    AcceptDecodedCodeplug();
    EXPECT_EQ(memory.codeplugState, state::kLoaded);
    EXPECT_EQ(serial::identity.currentSerial, "7761234567");
    EXPECT_EQ(serial::identity.currentModel, "K84R5WJP6C");
    // The header's model line (window 3, from column 2 of row 3) shows it.
    EXPECT_EQ(probe::TextAt(2, 3, 32), "QX71           Model: K84R5WJP6C");

    // A serial longer than the current serial holds is cut to 12.
    memory.codeplug.personality.serial = "ABCDEFGHIJKLMNO";
    AcceptDecodedCodeplug();
    EXPECT_EQ(serial::identity.currentSerial, "ABCDEFGHIJKL");
}

TEST(CodeplugRecords, ClearZeroesBothRecordsButNotTheGlobals) {
    ResetCodeplugGlobals();
    memory.codeplugState = state::kModified;
    memory.codeplug.personality.modeCount = 5;
    memory.codeplug.personality.modes[98].rxCode = "031";
    memory.codeplug.radioWide.modeExtras[98].extra12 = 255;
    memory.codeplug.radioWide.sig4.sig4A = 1;
    ClearDecodedRecords();
    EXPECT_EQ(memory.codeplug.personality.modeCount, 0);
    EXPECT_TRUE(memory.codeplug.personality.modes[98].rxCode.empty());
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[98].extra12, 0);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4A, 0);
    EXPECT_EQ(memory.codeplugState, state::kModified);  // a failed read keeps the state
    EXPECT_EQ(AllocateDecodedRecords(), 0);
    ResetCodeplugGlobals();
    EXPECT_EQ(memory.codeplugState, state::kNoCodeplug);
    EXPECT_TRUE(serial::identity.currentModel.empty());
}

}  // namespace
