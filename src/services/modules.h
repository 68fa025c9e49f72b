// Loading the two module files through the overlay check, and calling their
// entries.  The overlay check is offered to the modules too.
#pragma once
#include <string_view>
#include <array>
#include <cstdint>

#include "services/module_entries.h"
#include "base/pstring.h"

namespace services {

constexpr int kServiceModule = 1;
constexpr int kEditorModule = 2;

// The loader's error codes (and 5 for a file that is not the module asked
// for).
namespace overlayerr {
constexpr int NotFound = 1;
constexpr int DiskError = 2;
constexpr int PrematureEnd = 3;
constexpr int DiskErrorToo = 4;
constexpr int FileHandle = 5;
}  // namespace overlayerr

// "QX71OVL1.OVL" or "QX71OVL2.OVL".
const char* ModuleFileName(int module);

// The four lines of the box the overlay check shows for a load error.
struct OverlayErrorLines {
    Str41 line1, line2, line3, line4;
};
OverlayErrorLines OverlayErrorBox(int code, int module);

// Makes module n ready: shows status 62 blinking, asks for the program disk
// on a drive other than C: when the file is not there, loads it and shows
// the error box on failure (box type 0, label set k).  0 when ready, else
// the error code.
int OverlayCheck(int module, int labelSet);

// The size of the alignment area shared by module 1 and the alignment
// summary: the radio's 82-byte tuning block at 0-81, the rest zero.
constexpr int kAlignmentAreaSize = 301;

struct ModuleState {
    const ServiceModuleEntries* service = nullptr;  // after a successful check
    const EditorModuleEntries* editor = nullptr;
    std::array<uint8_t, kAlignmentAreaSize> alignmentArea{};
    void Reset() { *this = ModuleState{}; }
};
extern ModuleState modules;

// What the overlay check makes of the table a module file gave.
enum class TableVerdict {
    Usable,        // module n's table, made by this build
    NotTheModule,  // no table, another module's, too short
    OtherBuild,    // module n's, but made for another build or version of the program
};
TableVerdict JudgeModuleTable(const void* table, int module);

// Calls through the tables: each runs the overlay check for its module
// first and does nothing more when it fails (the box has been shown).
// The result is the overlay check's code.
int CallService(int labelSet);
int CallChangeView(int labelSet, int mode);
// The clone flow's preparation.  When the module cannot be loaded the stop
// flag is set and the reported flag too (the overlay box said why).
int CallClonePreparation(uint16_t* errorCode, uint8_t* stopFlag, int labelSet,
                         uint8_t* reportedFlag);
// PROGRAM's alignment question (module 1's programAlignment).  When the
// module cannot be loaded the overlay box has said why and 1 comes back:
// the radio's alignment was not looked at, so the flow must not go on.
int CallProgramAlignment(const uint8_t* image, uint16_t* errorCode, uint8_t* takenFromRadio,
                         int labelSet);
// Transmitter test text; empty when the module cannot be loaded.
void CallTestFrequency(int contextValue, Str17& text);
// Fills modules.alignmentArea (left as the caller set it on failure).
int CallAlignmentData();
// The transmitter keyed (state 1) or released (0) with the state text at
// row: serial::SetTransmitterKey, then DrawTransmitterState with module 1's
// test-frequency text for the context value (empty when the module cannot
// be loaded).  A radio that did not answer gets no state text.
void KeyTransmitter(int state, int row, int contextValue);
// "TRANSMITTER ON" with the test frequency (at most 12 characters of it), or
// "TRANSMITTER OFF", at the row of the work area.
void DrawTransmitterState(int state, int row, std::string_view testFrequency);
// Before PROGRAM (operation 0) or SAVE (1): true when it may go on.  A
// codeplug not modified since it was read, got or last programmed or saved
// goes on without a question, and so does one when the editor module is
// not in memory (its list of changes lives there).
constexpr int kReviewProgram = 0;
constexpr int kReviewSave = 1;
bool CallReviewChanges(int operation, int labelSet);
// GET/SAVE F9: the codeplug decoded from the radio against the one in
// memory, in module 2's list of changes.  The number of fields that
// differ (0: the radio matches), or -1 when the module cannot be loaded
// (its box has been shown).
int CallCompareWithRadio(const codeplug::Codeplug* radio, int labelSet);
// Band limits in 0.1 MHz; both 0 when the module cannot be loaded.
int CallBandLimits(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex);

}  // namespace services
