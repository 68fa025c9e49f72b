// The rules every mode value is checked by before it goes into the decoded
// records, shared by the editor's mode screen and by the mode CSV files:
// frequencies typed in MHz, squelch types by name and their codes.  Each
// check gives 0 or the number of the status message that says why the
// value cannot be stored; a value that passes is stored in the form the
// decode of an image gives back, so an encoded and decoded codeplug holds
// exactly what the editor put in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/records.h"
#include "base/status_texts.h"

namespace codeplug {

// Status message numbers of the refusals (the texts are the status table's).
namespace editstatus {
constexpr int kOk = 0;
using base::status::kBlankReceive;
using base::status::kOutsideBand;
constexpr int kOutOfRange = base::status::kValueOutOfRange;
using base::status::kNotForModel;
using base::status::kNotValidEntry;
using base::status::kNotValidCode;
using base::status::kScanListFull;
using base::status::kNotValidMode;
using base::status::kDuplicate;
using base::status::kTooManyModes;
using base::status::kNoRoomToAdd;
}  // namespace editstatus

// MHz to the precision of the band's channel step: "155.0250",
// "155.00625"; a blank frequency gives "".
std::string FrequencyText(float kHz, int bandCode);

// A frequency typed in MHz for a radio of bandCode, with as many decimals
// as its channel needs (155.00625).  Blank (or 0): 14 for a receive
// frequency, a blank transmit frequency (receive-only mode) is fine.  Not a
// number, or not a channel the band's frequency word holds exactly: 20.
// Outside the band limits: 15.  On 0 kHz holds the value as the radio's
// frequency word gives it back.
int ParseFrequency(std::string_view text, int bandCode, bool receive, float& kHz);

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
int ParseSquelchCode(uint8_t type, std::string_view text, bool receive, CodeText& code);
// The code a direction gets when its type is changed to `type`: 67.0 Hz
// for TKT, 023 for DKT and INV.DKT, none for CSQ.
CodeText DefaultSquelchCode(uint8_t type);

// The prompt that shows an example frequency of the band (20-22, 70-75);
// 11 ("Enter Value.") for a band with none.
int FrequencyPrompt(int bandCode);

}  // namespace codeplug
