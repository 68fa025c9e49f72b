// What SERVICE keeps while it runs: the radio it is connected to, its tuning
// block as read on entry and as last confirmed in the radio, and the state
// of the transmitter key and of the link.  Also the module's bus helpers
// and the screen pieces its screens share.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "help_screens/help.h"
#include "modules/service/alignment_values.h"
#include "base/pstring.h"

namespace service {

struct ServiceSession {
    TuningBlock entry{};       // as read when SERVICE started: CANCEL CHANGES puts it back
    TuningBlock programmed{};  // the radio's tuning block as last read back from it
    PString<12> serialNumber;
    uint8_t modelCode = 0xFF;
    bool keyed = false;      // the transmitter as the module keyed it
    bool linkLost = false;   // a bus operation failed: the next key tries to get the radio back
    bool otherRadioReported = false;  // another radio answered and the box has said so
};
extern ServiceSession session;

// Key label sets of activity 2.
namespace labels {
constexpr int ServiceMenu = 2;
constexpr int AlignmentMenu = 3;
constexpr int Adjustment = 4;
constexpr int BoardChoice = 5;
constexpr int PrintProgram = 6;
constexpr int FullList = 7;
constexpr int DriveLimitMenu = 8;
constexpr int DriveLimitAdjust = 9;
constexpr int DriveLimitMenuCalPower = 11;  // once a drive limit has been programmed
constexpr int ResetProgram = 12;
constexpr int Changes = 13;
constexpr int CrystalData = 14;
constexpr int RadioInfo = 15;
}  // namespace labels

constexpr int kServiceHelp = help::topic::Service;

// The radio's tuning block (82 bytes at 0xB63B); false when the bus failed.
bool ReadTuningBlock(TuningBlock& block);
// Programs `wanted` into the radio's tuning block with both checksums
// corrected: the bytes that differ from session.programmed and the two
// checksum bytes are written, then the whole block is read back.  True only
// when the radio holds exactly what was asked; session.programmed is what
// the radio was read back to hold in any case (unchanged when the read
// failed).  With `alsoLive`, the bytes are written to the radio's live copy
// too, so that it runs with them at once.  A codeplug in memory that came
// from this radio gets the new tuning block too, so that a later PROGRAM
// does not put the old alignment back.
bool ProgramTuningBlock(TuningBlock wanted, bool alsoLive);

// After a lost link another radio answered (the bus layer refuses to
// send it anything more): the box naming both serial numbers, once, and the
// screen left as with Esc, so that every SERVICE screen closes and the
// technician is back on the main menu.  True when so; the caller's loop
// ends.
bool EndedByOtherRadio();

// A key that changes the radio's alignment at once is pressed twice in a
// row: the first press says so on the message line and arms it, any other
// key disarms it.  True when `key` is the second press.
struct SecondPress {
    uint8_t armed = 0;
    bool Take(uint8_t key, std::string_view again);
    // The screen's own prompt, unless a press is armed.
    void Prompt(int prompt) const;
};

// Screen pieces.
void CentreTitle(std::string_view title);  // row 2, underlined on row 3
void WriteAt(int column, int row, std::string_view text);
void ShowStatusLines(std::string_view line1, std::string_view line2);
// A number as the screens show it: three characters, right-aligned.
std::string ValueText(int v);
// Programming read back other than asked (the bus itself was fine): said on
// the status line, with a beep.
void ReportValuesNotTaken();

}  // namespace service
