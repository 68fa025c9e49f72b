// The channel information report on the captured printer bytes: a known
// codeplug against a page written by hand, a body longer than the page,
// the radio identification put back, and a printer that fails mid-page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codeplug/records.h"
#include "reports/print_menu.h"
#include "serial/radio_identity.h"
#include "reports_fixture.h"

namespace {

using reports_test::ReportFixture;
namespace sq = codeplug::squelch;

class ChannelReport : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        codeplug::memory.codeplugState = codeplug::state::kLoaded;
        serial::identity.currentModel = "K71R5WJN1C";
        serial::identity.currentSerial = "RADIO00001";
        serial::identity.radioSoftware = "R0107";
        auto& p = codeplug::memory.codeplug.personality;
        p.model = "D74KXA7JA5BK";
        p.serial = "431ABC1234";
        // Five slots, three of them modes: the report goes by the slots.
        p.slotCount = 5;
        p.modeCount = 3;
        Mode(1, 453012.5f, 458012.5f, sq::kTkt, " 670", sq::kTkt, "1000");
        Mode(2, 0.0f, 460500.0f, sq::kDkt, "031", sq::kInvDkt, "031 ");
        Mode(3, 48200.0f, 48200.0f, sq::kCsq, "", sq::kCsq, "");
        Mode(4, 155025.0f, -1.0f, sq::kTkt, "1000", 0, "");
    }
    static void Mode(int m, float rx, float tx, uint8_t txType, const char* txCode,
                     uint8_t rxType, const char* rxCode) {
        auto& e = codeplug::memory.codeplug.personality.modes[m - 1];
        e.rxFrequency = rx;
        e.txFrequency = tx;
        e.txSquelchType = txType;
        e.txCode = txCode;
        e.rxSquelchType = rxType;
        e.rxCode = rxCode;
    }
    void ExpectIdentityPutBack() {
        EXPECT_EQ(serial::identity.currentModel.view(), "K71R5WJN1C");
        EXPECT_EQ(serial::identity.currentSerial.view(), "RADIO00001");
        EXPECT_EQ(serial::identity.radioSoftware.view(), "R0107");
    }
};

TEST_F(ChannelReport, PrintsTheCodeplugAsTheHandWrittenPage) {
    reports::PrintChannelReport(3);
    ExpectPage(Lines(), ExpectedPage("channel_page.txt"));
    EXPECT_EQ(StatusLine(), "Print Complete.");
    EXPECT_EQ(Printer().jobs, 1);
    EXPECT_EQ(ui::context.labelSet, 3);
    ExpectIdentityPutBack();
}

TEST_F(ChannelReport, FrequenciesThatCannotBeWrittenPrintBlank) {
    codeplug::memory.codeplug.personality.slotCount = 1;
    Mode(1, std::numeric_limits<float>::infinity(), std::nanf(""), sq::kCsq, "", sq::kCsq, "");
    reports::PrintChannelReport(3);
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[16].substr(0, 32), "      1     Blank       Blank   ");
}

TEST_F(ChannelReport, FortyChannelsRunPastLineSixtyWithTheFooterRightAfter) {
    auto& p = codeplug::memory.codeplug.personality;
    p.slotCount = 40;
    p.modeCount = 40;
    for (int m = 1; m <= 40; ++m)
        Mode(m, 150000.0f + 25.0f * m, 0.0f, sq::kCsq, "", sq::kCsq, "");
    reports::PrintChannelReport(3);
    const auto lines = Lines();
    // Header 11 lines, headings 5, then two lines a channel: channel 40 is
    // printed line 95 and the footer line 97, page 1 of 1.
    ASSERT_EQ(lines.size(), 98u);
    EXPECT_EQ(lines[16].substr(0, 19), "      1    150.0250");
    EXPECT_EQ(lines[94].substr(0, 19), "     40    151.0000");
    EXPECT_EQ(lines[95], "");
    EXPECT_EQ(lines[96], "  VORANTEK, Inc." + std::string(50, ' ') + "Page  1 of  1");
    EXPECT_EQ(lines[97], "\x0C");
}

TEST_F(ChannelReport, NoSlotsPrintsTheHeadingsAndTheFooter) {
    codeplug::memory.codeplug.personality.slotCount = 0;
    reports::PrintChannelReport(3);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[13].substr(0, 9), "  CHANNEL");
    for (int k = 15; k < 60; ++k) EXPECT_EQ(lines[k], "") << k;
    EXPECT_EQ(lines[60].substr(66), "Page  1 of  1");
}

TEST_F(ChannelReport, ASlotCountBeyondTheModesStopsAtTheLastMode) {
    // A slot count byte that no radio holds (0xFF) prints the 99 modes a
    // codeplug has room for, not memory beyond them.
    codeplug::memory.codeplug.personality.slotCount = 0xFF;
    reports::PrintChannelReport(3);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 16u + 2 * 99 + 2);
    EXPECT_EQ(lines[16 + 2 * 98].substr(0, 7), "     99");
}

TEST_F(ChannelReport, PrinterOutOfPaperMidPageStopsTheLinesAndSaysSo) {
    // The header is about 700 bytes: the paper runs out in the channel lines.
    Printer().failAfter = 1000;
    Printer().failStatus = platform::prn::OutOfPaper | platform::prn::Selected;
    codeplug::memory.codeplug.personality.slotCount = 30;
    reports::PrintChannelReport(3);
    EXPECT_EQ(Printer().bytes.size(), 1000u);  // nothing after the byte that failed
    EXPECT_EQ(Bytes().find("VORANTEK, Inc."), std::string::npos);
    EXPECT_EQ(StatusLine(), "Printer Out of Paper. Print Aborted.");
    EXPECT_EQ(ui::context.labelSet, 3);
    ExpectIdentityPutBack();
}

TEST_F(ChannelReport, PrinterNotReadyAtTheStartPrintsNothingAndPutsTheIdentityBack) {
    Printer().status = platform::prn::TimeOut;
    reports::PrintChannelReport(3);
    EXPECT_TRUE(Printer().bytes.empty());
    EXPECT_EQ(StatusLine(), "Print Aborted.");
    ExpectIdentityPutBack();
}

}  // namespace
