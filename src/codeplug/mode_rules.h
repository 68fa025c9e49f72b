// The rules every mode value is checked by before it goes into the decoded
// records, shared by the editor's mode screen and by the mode CSV files:
// frequencies typed in MHz, squelch types by name and their codes.  Each
// check gives EditError::None or why the value cannot be stored; a value that passes is stored in the form the
// decode of an image gives back, so an encoded and decoded codeplug holds
// exactly what the editor put in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/records.h"

namespace codeplug {

// Why the codeplug refuses a value or a change.
enum class EditError : uint8_t {
    None = 0,
    BlankReceive,   // a receive frequency left blank
    OutsideBand,    // a frequency outside the model's band
    OutOfRange,     // a number above its field's range (or below it)
    NotForModel,    // fewer modes than the model holds
    NotValidEntry,  // not a number, not a channel, not a name
    NotValidCode,   // a squelch code the type cannot hold
    ScanListFull,
    NotValidMode,   // a mode the codeplug does not hold
    Duplicate,      // a mode (or number) given twice
    TooManyModes,   // more modes than the model holds
    NoRoomToAdd,    // the codeplug is full
};

// The status message the program shows for a refusal (0 for none): the
// screens show it, and the CSV and JSON files give its first line as the
// reason.
int EditStatus(EditError e);
// That first line ("Value Out Of Range."); "" for none.
std::string EditErrorText(EditError e);

// MHz to the precision of the band's channel step: "155.0250",
// "155.00625"; a blank frequency gives "".
std::string FrequencyText(float kHz, int bandCode);

// A frequency typed in MHz for a radio of bandCode, with as many decimals
// as its channel needs (155.00625).  Blank (or 0): 14 for a receive
// frequency, a blank transmit frequency (receive-only mode) is fine.  Not a
// number, or not a channel the band's frequency word holds exactly: 20.
// Outside the band limits: 15.  On 0 kHz holds the value as the radio's
// frequency word gives it back.
EditError ParseFrequency(std::string_view text, int bandCode, bool receive, float& kHz);

// "DKT", "INV.DKT", "TKT", "CSQ"; "" for a type outside 1..4.
std::string_view SquelchName(uint8_t type);
// The type of a name (capitals or not, blanks around it ignored); 0 when
// the name is none of the four.
uint8_t SquelchTypeFromName(std::string_view name);
// The next type up (DKT, INV.DKT, TKT, CSQ, DKT, ...) or down.
uint8_t StepSquelchType(uint8_t type, bool up);

// The code as the technician reads it: TKT the tone in Hz ("67.0"), DKT the
// three octal digits ("031"), CSQ nothing.
std::string SquelchCodeText(uint8_t type, const CodeText& code);
// A code typed for a type.  TKT: the tone in Hz with at most one decimal
// ("192.8") or a KT code ("7A"); a tone outside 20.0 - 999.9 Hz gives 16, a
// tone that the radio's tone divider cannot give back exactly 21.  DKT and
// INV.DKT: three octal digits of a valid DKT code (DktCodeIsValid), else
// 21.  CSQ: only an empty code (anything else 21).  On 0, code holds the
// value in the decode's form.
EditError ParseSquelchCode(uint8_t type, std::string_view text, bool receive, CodeText& code);
// The code a direction gets when its type is changed to `type`: 67.0 Hz
// for TKT, 023 for DKT and INV.DKT, none for CSQ.
CodeText DefaultSquelchCode(uint8_t type);

// The prompt that shows an example frequency of the band (20-22, 70-75);
// 11 ("Enter Value.") for a band with none.
int FrequencyPrompt(int bandCode);

}  // namespace codeplug
