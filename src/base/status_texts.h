// The numbered two-line texts of the status line and the message line, and
// the numbers the program names, without drawing: the screens show them
// (ui/status_line.h), and code with no screen (the files' checks, the
// command-line tool) says the same words.
#pragma once
#include <string_view>

namespace base {

constexpr int kStatusMessageCount = 76;
constexpr int kPromptCount = 85;

// The status messages and prompts the program names (the texts are the
// tables in status_texts.cpp).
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

}  // namespace base
