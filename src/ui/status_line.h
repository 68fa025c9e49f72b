// The status line (window 1) and the message line (window 2) of the header,
// with their numbered tables of two-line texts.  Number 0 empties the area;
// a negative number draws the strings as the caller left them.
#pragma once
#include <cstdint>
#include <string_view>

#include "ui/pstring.h"

namespace ui {

struct TwoLines {
    Str41 line1;
    Str41 line2;
};

// The lines currently meant for each area (callers may set them and then
// show them with a negative number).
extern TwoLines statusLines;
extern TwoLines messageLines;
// The number most recently drawn on the status line; -9999 after every
// screen entry and exit.
extern int16_t lastShownStatus;
void ResetStatusState();  // all four strings empty, last shown -9999

constexpr int kStatusMessageCount = 76;
constexpr int kPromptCount = 85;

// The status messages and prompts the program names (the texts are the
// tables' in status_line.cpp).
namespace status {
constexpr int kAccessingBus = 1;      // "Accessing Serial Bus."
constexpr int kPleaseWait = 2;        // "Please Wait."
constexpr int kDecoding = 4;          // "Decoding Codeplug Data. Please Wait."
constexpr int kKeyNotDefined = 7;     // "Key Not Defined.  See Menu Below."
constexpr int kOutOfSequence = 8;     // "Replacement Procedures Must Be" ...
constexpr int kHelpFileNotFound = 9;  // "Help File Not Found."
constexpr int kMustBeKeyed = 10;      // "Transmitter Must Be Keyed Before" ...
constexpr int kMustBeDeKeyed = 11;    // "Transmitter Must Be De-Keyed Before" ...
constexpr int kAtMinimum = 12;        // "Adjustment At MINIMUM Value."
constexpr int kAtMaximum = 13;        // "Adjustment At MAXIMUM Value."
constexpr int kBlankReceive = 14;     // "Blank RECEIVE Frequencies Not Allowed."
constexpr int kOutsideBand = 15;      // "Value Outside Range For This Model." ...
constexpr int kValueOutOfRange = 16;  // "Value Out Of Range."
constexpr int kNotForModel = 19;      // "Not Available For This Model;" ...
constexpr int kNotValidEntry = 20;    // "Not A Valid Entry."
constexpr int kNotValidCode = 21;     // "Not A Valid Code."
constexpr int kNoHelp = 24;           // "No HELP Available."
constexpr int kReadingFromArchive = 25;  // "Reading Codeplug From Archive Disk."
constexpr int kSavingToArchive = 26;     // "Saving Data To Archive Disk."
constexpr int kPathDoesNotExist = 27; // "Path Does Not Exist."
constexpr int kArchiveFileNotFound = 28;  // "Archive File Not Found."
constexpr int kSerialNotInArchive = 29;   // "S/N Not In Archive."
constexpr int kSerialInArchive = 30;      // "S/N Already In Archive."
constexpr int kArchiveUpdated = 31;       // "Archive Updated OK."
constexpr int kArchiveNotUpdated = 32;    // "Archive NOT Updated."
constexpr int kRadioOk = 33;          // "Radio Communications OK."
constexpr int kPrinting = 40;         // "Printing. Please Wait."
constexpr int kPrintComplete = 41;    // "Print Complete."
constexpr int kPrinterOutOfPaper = 42;  // "Printer Out of Paper. Print Aborted."
constexpr int kPrinterNotReady = 43;  // "Printer Not Ready."
constexpr int kPrintAborted = 44;     // "Print Aborted."
constexpr int kScanListFull = 50;     // "SCAN LIST Full. Must Delete Other" ...
constexpr int kOperationSuccessful = 54;  // "Operation Successful"
constexpr int kNotValidMode = 61;     // "Not A Valid Mode."
constexpr int kLoadingOverlay = 62;   // "Loading Overlay. Please Wait."
constexpr int kDuplicate = 71;        // "Duplicate Entry Is Invalid."
constexpr int kTooManyModes = 73;     // "Entered Value Causes The Available" ...
constexpr int kNoRoomToAdd = 74;      // "Too Many Modes Exits on Current" ...
}  // namespace status
namespace prompt {
constexpr int kSelectFunctionKey = 1;  // "Select Function Key F1 - F10."
constexpr int kReturnToMenu = 2;       // "Press F10 To Return To Previous Menu."
constexpr int kF10ToAbort = 4;         // "Press F10 To Abort."
constexpr int kArrowsToEnable = 5;     // "Use UP / DOWN Arrows To Enable."
constexpr int kArrowsToAdjust = 6;     // "Use UP / DOWN Arrows To Adjust Value."
constexpr int kArrowsToSelectType = 7; // "Use UP / DOWN Arrows To Select Type."
constexpr int kArrowsToSelect = 8;     // "Use UP / DOWN Arrows To Select."
constexpr int kReferToManual = 9;      // "Refer To Service Manual For Complete" ...
constexpr int kPleaseWait = 10;        // "Please Wait."
constexpr int kEnterValue = 11;        // "Enter Value."
constexpr int kEnterPathName = 13;     // "Enter Path Name."
constexpr int kViewOnly = 14;          // "View Only. Field May NOT Be Changed."
constexpr int kEnterSerial = 16;       // "Enter Radio Serial Number Directly."
constexpr int kEnterMode = 31;         // "Enter MODE #."
constexpr int kHelpPaging = 33;        // "Use PgUp / PgDn To View Help." ...
constexpr int kEnterCustomer = 57;     // "Enter OPTIONAL Customer Name or ID;" ...
constexpr int kArrowsToAdjustList = 77;  // "Use Up/Dn Arrows to Adjust List."
}  // namespace prompt

struct MessageText {
    std::string_view line1;
    std::string_view line2;
};
// The table texts, numbered from 1; empty for numbers outside the table.
MessageText StatusMessageText(int number);
MessageText PromptText(int number);

// Status message `number` (1-76; 0 empties; negative draws statusLines).
// The same number twice in a row is drawn once, except -1.  Blink shows it
// blinking; timed keeps it two seconds, then clears the line.
void ShowStatus(bool blink, bool timed, int number);
void ShowStatus(int number);  // not blinking, not timed
void ShowPrompt(int number);  // prompts 1-85 on the message line

// Put the caller's own two lines into an area and show them (number -1).
void ShowStatusText(const Str41& line1, const Str41& line2);
void ShowPromptText(const Str41& line1, const Str41& line2);

}  // namespace ui
