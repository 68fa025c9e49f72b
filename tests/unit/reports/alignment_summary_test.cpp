// The alignment summary of the virtual radio, with module 1's alignment
// data entry built in: known tuning values against a page written by hand,
// the derived ranges, the radio that does not answer, and the entry's copy
// of the tuning block into the shared alignment area.
#include <gtest/gtest.h>

#include <string>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "reports/print_menu.h"
#include "reports_fixture.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "services/module_entries.h"
#include "services/modules.h"

// Module 1's entry, built into this test instead of loaded from the file.
#include "modules/service/alignment_data.cpp"
#include "support/table_loader.h"

namespace {

using reports_test::ReportFixture;
using namespace reports_test;

const services::ServiceModuleEntries kServiceTable = {
    services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
    nullptr,
    nullptr,
    nullptr,
    service::ReadAlignmentData,
    nullptr,
};

constexpr uint16_t kTuning = 0xB63B;  // the radio's tuning block, 82 bytes

class AlignmentSummary : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        testsupport::TestLoader().result = [](int) { return 0; };
        testsupport::TestLoader().table = [](int) { return static_cast<const void*>(&kServiceTable); };
        serial::identity.currentModel = "D74KXA7JA5BK";
        serial::identity.currentSerial = "KEPT000001";
        serial::identity.radioSoftware = "R0107";
        // Calibration offsets all 0 unless a test sets them.
        for (int i = 36; i < 68; ++i) Tune(i, 0);
    }
    void Tune(int offset, uint8_t value) { Radio().Poke(static_cast<uint16_t>(kTuning + offset), value); }
    void PowerPoint(int p, uint8_t offset) { Tune(36 + 2 * (p - 1), offset); }
    void DeviationPoint(int p, uint8_t offset) { Tune(37 + 2 * (p - 1), offset); }
    void ExpectIdentityPutBack() {
        EXPECT_EQ(serial::identity.currentModel.view(), "D74KXA7JA5BK");
        EXPECT_EQ(serial::identity.currentSerial.view(), "KEPT000001");
        EXPECT_EQ(serial::identity.radioSoftware.view(), "R0107");
    }
    // Line `k` of the printout from column 45 (the values' column).
    static std::string ValueAt(int k) {
        const auto lines = Lines();
        return k < static_cast<int>(lines.size()) && lines[k].size() > 44 ? lines[k].substr(44) : "";
    }
};

TEST_F(AlignmentSummary, PrintsTheRadiosTuningValuesAsTheHandWrittenPage) {
    Tune(1, 0xF0);   // KT 0 -> 15 - 15 = 00, DKT 0 -> 15
    Tune(3, 100);    // power set P
    Tune(34, 200);   // warp beyond its range prints as 190
    Tune(35, 40);    // VCO deviation D
    PowerPoint(1, 30);      // more than the 26 above P: prints P, byte cleared
    PowerPoint(2, 5);       // 105
    PowerPoint(16, 26);     // exactly the room: 126
    DeviationPoint(3, 23);  // exactly the room above D: 63
    DeviationPoint(4, 24);  // one more: prints D, byte cleared
    DeviationPoint(9, 1);   // 41
    const std::vector<uint8_t> image = RadioImage();

    reports::PrintAlignmentSummary(3);

    ExpectPage(Lines(), ExpectedPage("alignment_page.txt"));
    EXPECT_EQ(StatusLine(), "Print Complete.");
    EXPECT_EQ(Printer().jobs, 1);
    EXPECT_EQ(ui::context.labelSet, 3);
    ExpectIdentityPutBack();
    // The area holds the tuning block with the two offsets that did not
    // fit cleared, and zero beyond it.
    const auto& area = services::modules.alignmentArea;
    for (int i = 0; i < 82; ++i) {
        const uint8_t want = (i == 36 || i == 43) ? 0 : image[0x3B + i];
        EXPECT_EQ(area[i], want) << "area byte " << i;
    }
    for (int i = 82; i < services::kAlignmentAreaSize; ++i) ASSERT_EQ(area[i], 0) << i;
    EXPECT_FALSE(Radio().Stopped());  // the bus was let go
}

TEST_F(AlignmentSummary, RangesAndSettingsFromTheTuningBytes) {
    struct Case {
        const char* what;
        uint8_t squelch, power, warp, vco;
        int spreadPower, spreadDeviation;  // added to point 5 of each set
        const char* vcoLine;    // from column 45 of each line
        const char* ktLine;
        const char* dktLine;
        const char* warpLine;
        const char* powerLine;
    };
    const Case cases[] = {
        {"equal points", 0x00, 60, 0, 30, 0, 0, "30   (0 - 63)", "15   (0 - 15)", "15   (0 - 15)",
         "000   (0 - 189)", "060   (0 - 126)"},
        {"a power spread of 10", 0x3C, 60, 189, 63, 10, 0, "63   (0 - 63)", "12   (0 - 15)",
         "03   (0 - 15)", "189   (0 - 189)", "060   (0 - 116)"},
        {"a VCO above its range", 0xFF, 126, 255, 70, 0, 9, "64   (0 - 54)", "00   (0 - 15)",
         "00   (0 - 15)", "190   (0 - 189)", "126   (0 - 126)"},
    };
    for (const Case& c : cases) {
        SetUp();
        Tune(1, c.squelch);
        Tune(3, c.power);
        Tune(34, c.warp);
        Tune(35, c.vco);
        PowerPoint(5, static_cast<uint8_t>(c.spreadPower));
        // With a base above its range every offset is taken as it is.
        DeviationPoint(5, static_cast<uint8_t>(c.spreadDeviation));
        reports::PrintAlignmentSummary(3);
        EXPECT_EQ(ValueAt(15), c.vcoLine) << c.what;
        EXPECT_EQ(ValueAt(16), c.ktLine) << c.what;
        EXPECT_EQ(ValueAt(17), c.dktLine) << c.what;
        EXPECT_EQ(ValueAt(20), c.warpLine) << c.what;
        EXPECT_EQ(ValueAt(24), c.powerLine) << c.what;
        EXPECT_EQ(Lines()[60].substr(66), "Page  1 of  1") << c.what;
    }
}

TEST_F(AlignmentSummary, ARadioThatDoesNotAnswerAsksAndF2TriesAgain) {
    Tune(3, 77);
    Radio().PowerOff();
    bool boxSeen = false;
    Keys().onKeyWait = [&] {
        if (!boxSeen && ScreenHas("Radio MUST Be Connected")) {
            boxSeen = true;
            EXPECT_TRUE(ScreenHas("and Powered Up To Continue"));
            EXPECT_TRUE(ScreenHas("With This Procedure."));
            Radio().PowerOn();
        }
    };
    Press({F2});
    reports::PrintAlignmentSummary(3);
    EXPECT_TRUE(boxSeen);
    EXPECT_GE(Beeps(), 1u);
    EXPECT_EQ(ValueAt(24).substr(0, 3), "077");
    EXPECT_EQ(StatusLine(), "Print Complete.");
    ExpectIdentityPutBack();
}

TEST_F(AlignmentSummary, F10InTheBoxPrintsNothingAndPutsTheCallersKeysBack) {
    Radio().PowerOff();
    Press({F10});
    reports::PrintAlignmentSummary(3);
    EXPECT_TRUE(Saw("Radio MUST Be Connected"));
    EXPECT_TRUE(Printer().bytes.empty());
    EXPECT_EQ(Printer().jobs, 0);
    EXPECT_EQ(ui::context.labelSet, 3);
    ExpectIdentityPutBack();
}

TEST_F(AlignmentSummary, ATransferThatFailsInTheEntryPrintsNothing) {
    // The radio answers the identification, then goes dead in the middle
    // of the tuning block.
    platform::Pc().clock->AddTimeListener([this] {
        if (!Radio().Frames().empty() && Radio().Frames().back().address == kTuning + 16)
            Radio().PowerOff();
    });
    reports::PrintAlignmentSummary(3);
    EXPECT_NE(serial::services.busStatus, 0);
    EXPECT_TRUE(Printer().bytes.empty());
    EXPECT_EQ(Printer().jobs, 0);
    for (uint8_t b : services::modules.alignmentArea) ASSERT_EQ(b, 0);
    ExpectIdentityPutBack();
}

TEST_F(AlignmentSummary, AModuleThatCannotBeLoadedPrintsNothing) {
    testsupport::TestLoader().result = [](int) { return 1; };  // file not found
    Press({F2});  // the overlay box
    reports::PrintAlignmentSummary(3);
    EXPECT_TRUE(Printer().bytes.empty());
    EXPECT_EQ(ui::context.labelSet, 3);
    EXPECT_FALSE(Radio().Stopped());
    ExpectIdentityPutBack();
}

TEST_F(AlignmentSummary, TheEntryCopiesTheTuningBlockAndNothingElse) {
    for (int i = 0; i < 82; ++i) Tune(i, static_cast<uint8_t>(0xA0 + i));
    Radio().Poke(kTuning - 1, 0x11);  // the bytes around the block
    Radio().Poke(kTuning + 82, 0x22);
    serial::StopRadio();
    services::modules.alignmentArea.fill(0);
    service::ReadAlignmentData();
    EXPECT_EQ(serial::services.busStatus, 0);
    const auto& area = services::modules.alignmentArea;
    for (int i = 0; i < 82; ++i) EXPECT_EQ(area[i], static_cast<uint8_t>(0xA0 + i)) << i;
    for (int i = 82; i < services::kAlignmentAreaSize; ++i) ASSERT_EQ(area[i], 0) << i;
}

}  // namespace
