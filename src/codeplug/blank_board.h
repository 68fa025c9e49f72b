// Blank board defaults: what the editor's create screen (CHANGE/VIEW, F8
// CREATE) puts into the decoded records for an erased logic board, and the
// rules for the serial number and the range it shows.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/pstring.h"
#include "codeplug/records.h"

namespace codeplug {

// The default codeplug in cp: cleared, the model of the
// current identity, the serial number, two receive-only carrier-squelch
// modes at the range's lower and upper edge (0.1 MHz), every squelch pair
// carrier squelch.
void FillDefaultCodeplug(Codeplug& cp, const Str17& serialText, uint16_t lowerTenths, uint16_t upperTenths);
// The radio-wide values a new codeplug of the model code byte starts with
// (a blank board's, the factory's): the model's limits and control head
// class, the fixed values, the options the model decides, no scan list
// but the first, which holds the first modes when option 32 bit 2 is set.
// Byte 31 is the first mode's mode word (60 without one).
void FillModelDefaults(Codeplug& cp, uint8_t modelCode);
// The radio-wide values of a blank board for the model and band those
// modes give.  errorWord (if still 0) gets 102 when the frequencies fit no
// one band and the error for a model the table does not hold.
void FillRadioWideDefaults(Codeplug& cp, uint16_t& errorWord);

// The serial number rule: exactly ten characters, "776" or "176", then
// seven digits or capital letters.
bool SerialNumberIsValid(std::string_view text);

// "136.0 - 150.8": both limits (0.1 MHz) in MHz with one decimal.
Str17 RangeText(uint16_t lower, uint16_t upper);

}  // namespace codeplug
