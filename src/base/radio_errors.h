// The radio error numbers and their texts, without the box that shows them:
// every flow, the encoder, the validation, the modules and the command-line
// tool use these names (the codeplug's own headers name them as theirs).
#pragma once
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace base {

// The line of every box that tells of an operation given up.
inline constexpr std::string_view kOperationWasAborted = "Operation Was Aborted";

// ---- error numbers -------------------------------------------------------
// 1..9 are the bus status of a failed transfer (serial/bus_protocol.h);
// the texts cover 1..12 as bus errors and 51..59 as codeplug errors.
constexpr uint16_t kErrBusFirst = 1;
constexpr uint16_t kErrBusLast = 12;
constexpr uint16_t kErrModelMismatch = 15;      // clone target of another model or band
constexpr uint16_t kErrRadioNotSupported = 21;  // model + band code not in the model table
constexpr uint16_t kErrBlankBoard = 22;         // the radio's codeplug is erased
constexpr uint16_t kErrSerialMismatch = 30;     // the radio's serial differs from the codeplug's
constexpr uint16_t kErrImageSize = 40;          // unusable codeplug size
constexpr uint16_t kErrCodeplugFirst = 51;
constexpr uint16_t kErrCodeplugLast = 59;
constexpr uint16_t kErrBadFrequency = 90;       // off both rasters, or not storable
constexpr uint16_t kErrInvalidDkt = 91;
constexpr uint16_t kErrBadBand = 92;            // band code outside 1..10
constexpr uint16_t kErrRxSquelchType = 93;      // receive squelch type outside 1..4
constexpr uint16_t kErrTxSquelchType = 94;      // transmit squelch type outside 1..4
constexpr uint16_t kErrUnknownModel = 100;      // model code byte not in the model table
constexpr uint16_t kErrNoConsistentBand = 102;  // blank board: frequencies fit no one band
constexpr uint16_t kErrNoModelCode = 103;       // blank board: no code byte for model and band

// ---- texts -----------------------------------------------------------------
struct RadioErrorEntry {
    uint16_t first;
    uint16_t last;  // the numbers first..last share the text
    std::string_view text;
};
// Every number not in the table shows kRadioErrorOtherText.
inline constexpr RadioErrorEntry kRadioErrorTexts[] = {
    {kErrBusFirst, kErrBusLast, "Serial Bus Error"},
    {kErrModelMismatch, kErrModelMismatch, "Model Numbers Do Not Match"},
    {kErrRadioNotSupported, kErrRadioNotSupported, "Radio Not Supported"},
    {kErrBlankBoard, kErrBlankBoard, "Blank Board - Not Initialized"},
    {kErrSerialMismatch, kErrSerialMismatch, "Serial Number Does Not Match Radio"},
    {kErrImageSize, kErrImageSize, "Invalid EEPROM Size Code"},
    {kErrCodeplugFirst, kErrCodeplugLast, "Error in Radio Code Plug"},
    {kErrBadFrequency, kErrBadFrequency, "Bad Frequency"},
    {kErrInvalidDkt, kErrInvalidDkt, "Invalid DKT Code"},
};
inline constexpr std::string_view kRadioErrorOtherText = kOperationWasAborted;

// "Error Number " + the number in 3 characters (right-aligned, its last
// three digits when longer) + " Has Occurred:".
Str41 RadioErrorLine1(int errorNumber);
// The error's text ("Serial Bus Error" ... "Operation Was Aborted").
std::string_view RadioErrorText(int errorNumber);

}  // namespace base
