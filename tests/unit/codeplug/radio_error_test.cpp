// The error box: line 1's number field and the text of every error number.
#include <gtest/gtest.h>

#include <string>

#include "codeplug_screens/radio_error_box.h"
#include "serial/radio_identity.h"
#include "support/screen_probe.h"

using namespace codeplug;

namespace {

// Checks the wording of the radio error box as plain strings, then the box as it appears on the
// screen. Two case tables cover the number line and the error texts. The last test calls
// ReportRadioError with a hook that runs when the keyboard has no key left; the hook captures the
// screen and pushes F2 so that the call can return.
TEST(RadioError, LineOne) {
    // The number field is three characters wide. Below 1000 it is padded with spaces, so 5 gives "
    // 5"; from 1000 on only the last three digits remain, zeros included, so 1005 gives "005".
    const struct {
        int number;
        const char* line;
    } cases[] = {
        {5, "Error Number   5 Has Occurred:"},   {0, "Error Number   0 Has Occurred:"},
        {21, "Error Number  21 Has Occurred:"},  {100, "Error Number 100 Has Occurred:"},
        {1234, "Error Number 234 Has Occurred:"}, {1005, "Error Number 005 Has Occurred:"},
        {1000, "Error Number 000 Has Occurred:"}, {2090, "Error Number 090 Has Occurred:"},
    };
    for (const auto& c : cases) EXPECT_EQ(RadioErrorLine1(c.number), c.line) << c.number;
}

TEST(RadioError, Texts) {
    // Every range edge of the error table.
    const struct {
        // Neighbouring numbers fix where a range ends: 51 and 59 are code plug errors, while 50
        // and 60 fall back to the general text.
        int number;
        const char* text;
    } cases[] = {
        {0, "Operation Was Aborted"},   {1, "Serial Bus Error"},
        {9, "Serial Bus Error"},        {12, "Serial Bus Error"},
        {13, "Operation Was Aborted"},  {14, "Operation Was Aborted"},
        {15, "Model Numbers Do Not Match"}, {16, "Operation Was Aborted"},
        {20, "Operation Was Aborted"},  {21, "Radio Not Supported"},
        {22, "Blank Board - Not Initialized"}, {23, "Operation Was Aborted"},
        {29, "Operation Was Aborted"},  {30, "Serial Number Does Not Match Radio"},
        {31, "Operation Was Aborted"},  {39, "Operation Was Aborted"},
        {40, "Invalid EEPROM Size Code"}, {41, "Operation Was Aborted"},
        {50, "Operation Was Aborted"},  {51, "Error in Radio Code Plug"},
        {59, "Error in Radio Code Plug"}, {60, "Operation Was Aborted"},
        {89, "Operation Was Aborted"},  {90, "Bad Frequency"},
        {91, "Invalid DKT Code"},       {92, "Operation Was Aborted"},
        {100, "Operation Was Aborted"}, {102, "Operation Was Aborted"},
        {1090, "Operation Was Aborted"},  // the text goes by the whole number
    };
    for (const auto& c : cases) EXPECT_EQ(RadioErrorText(c.number), c.text) << c.number;
}

TEST(RadioError, ShowsOneBoxAndNothingForANegativeNumber) {
    probe::ResetMachine();
    int boxes = 0;
    std::string screen;
    probe::Keys().SetStarvedHook([&] {
        ++boxes;
        // The rows are read before F2 is pushed, while the box is still waiting on the screen.
        for (int row = 1; row <= 25; ++row) screen += probe::RowText(row) + "\n";
        probe::PushKey("F2");
    });
    // With no box there is no wait for a key, so the hook must not run and the count stays 0.
    ReportRadioError(-1, 3);
    EXPECT_EQ(boxes, 0);
    ReportRadioError(90, 3);
    // A count of 1 also shows that a single F2 was enough to end the wait.
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(screen.find("Error Number  90 Has Occurred:"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Bad Frequency"), std::string::npos);
}

// A bus error says its number's text and what to check; error 30 names
// both radios.  The advice is the bench's: a radio switched off gives no
// echo (5), a radio that hears but does not answer gives 2.
TEST(RadioError, DetailLinesUnderTheText) {
    serial::identity.currentSerial.Assign("SIM0000001");
    const struct {
        int number;
        const char* answered;  // the serial the radio gave, for 30
        const char* line3;
        const char* line4;
    } cases[] = {
        {1, "", "#1 - Parity Error", "Check The Adapter's Rate And The Cable."},
        {2, "", "#2 - No Acknowledge", "No Answer: Radio On?  Right COM Port?"},
        {5, "", "#5 - Power Failure", "Radio Switched Off?  Check Cable, Box."},
        {7, "", "#7 - Invalid Opcode", "Bus Never Quiet: Port Used Or Stuck?"},
        {9, "", "#9 - No-Program Acknowledge", "Radio Left Service Mode: Power Off/On."},
        // 10 (another radio) has its own box; 11 and 12 have no bus text.
        {10, "", "", ""},
        {12, "", "", ""},
        {0, "", "", ""},
        {15, "", "", ""},
        {30, "SIM0000002", "Codeplug Serial Number: SIM0000001", "Radio Serial Number: SIM0000002"},
        // A serial with blanks at the end, and an erased board's 0xFF bytes.
        {30, "AB12      ", "Codeplug Serial Number: SIM0000001", "Radio Serial Number: AB12"},
        {30, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "Codeplug Serial Number: SIM0000001",
         "Radio Serial Number: ??????????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        serial::identity.answeredSerial.Assign(c.answered);
        Str41 line3("x"), line4("x");
        RadioErrorDetail(c.number, line3, line4);
        EXPECT_EQ(line3.view(), c.line3);
        EXPECT_EQ(line4.view(), c.line4);
    }
    // Each line fits the box: a longer one would lose its end unseen.
    for (int n = 1; n <= 9; ++n) EXPECT_LE(BusErrorAdvice(n).size(), 40u) << n;
    serial::ClearCurrentRadio();
    serial::identity.answeredSerial.Clear();
}

TEST(RadioError, TheBoxCarriesTheDetail) {
    probe::ResetMachine();
    std::string screen;
    probe::Keys().SetStarvedHook([&] {
        for (int row = 1; row <= 25; ++row) screen += probe::RowText(row) + "\n";
        probe::PushKey("F2");
    });
    ReportRadioError(5, 3);
    EXPECT_NE(screen.find("Error Number   5 Has Occurred:"), std::string::npos) << screen;
    EXPECT_NE(screen.find("#5 - Power Failure"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Radio Switched Off?"), std::string::npos) << screen;
}

}  // namespace
