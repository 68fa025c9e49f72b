// The screens of CHANGE/VIEW (module 2), all in activity 4.
#pragma once
#include <cstdint>

#include "codeplug/records.h"

#include "help_screens/help.h"

namespace editor {

// Help topics of chapter 4000.
namespace topic {
constexpr int kIndex = 4000;
constexpr int kMenu = 4100;
constexpr int kRadioWide = 4200;
constexpr int kOptions = 4210;
constexpr int kMode = 4300;
constexpr int kFrequency = 4310;
constexpr int kModeValues = 4320;
constexpr int kSquelchCodes = help::topic::SquelchCodes;
constexpr int kMkt = 4400;
constexpr int kScanList = 4500;
constexpr int kSignalling = 4600;
constexpr int kUtility = 4700;
constexpr int kCsv = 4710;
constexpr int kGrid = 4800;
constexpr int kChanges = 4810;
}  // namespace topic

// Activity 4 caption sets.
namespace labels {
constexpr int kMenu = 2;
constexpr int kRadioWide = 3;
constexpr int kMkt = 4;
constexpr int kSignalling = 6;
constexpr int kMode = 7;
constexpr int kScanList = 8;
constexpr int kUtility = 9;
constexpr int kGrid = 11;      // the channel grid, first caption page
constexpr int kGridMore = 12;  // its second page (F9 MORE)
constexpr int kScanGrid = 13;
constexpr int kGridLast = 14;  // its third page
constexpr int kChanges = 15;
}  // namespace labels

void ChangeViewMenu(int labelSet);
// The module's band limits entry (0.1 MHz), also used by the create path.
void BandLimits(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex);
// The create path: a blank board on the radio port gets a default codeplug
// of the chosen model number and range, and that codeplug is then the one
// in memory (on success).  The caller's label set and activity come back.
void BlankBoardInit(int labelSet);
void RadioWideScreen(int labelSet);
// Mode screen, starting at mode `mode` (1 when out of range).
void ModeScreen(int labelSet, int mode);
void MktScreen(int labelSet);
// Scan lists; starts at `list`, or with list 0 at the list of mode `mode`
// (list 1 for none).
void ScanListScreen(int labelSet, int mode, int list = 0);
// Every mode on a row of its own, and every scan list on a row of its own.
void ChannelGridScreen(int labelSet);
void ScanListGridScreen(int labelSet);
// Every field that differs from the codeplug as it was read or got.
void ChangesScreen(int labelSet);
// Before PROGRAM (operation 0) or SAVE (1): when fields differ from the
// codeplug as it was read or got, a box offers their list (F2); goOn := 0
// when the technician stops the operation (F10), else 1.
void ReviewChanges(int operation, int labelSet, uint8_t* goOn);
// GET/SAVE F9: the radio's codeplug against the one in memory, in the list
// of changes' screen with the radio side and the memory side named.
void CompareWithRadio(const codeplug::Codeplug* radio, int labelSet, int* differences);
void SignallingScreen(int labelSet);
// Mode utility; `mode` is the mode the mode screen shows, moved when the
// utility moves it.
void ModeUtilityScreen(int labelSet, int& mode);

}  // namespace editor
