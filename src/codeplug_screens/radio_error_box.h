// The one message box a failed codeplug operation shows for its error word.
#pragma once
#include <string_view>

#include "codeplug/radio_error.h"

namespace codeplug {

// What the technician checks after bus error 1..9 (at most 40
// characters); empty for any other number.
std::string_view BusErrorAdvice(int errorNumber);
// The box's lines 3 and 4 for an error number: for a bus error its status
// text ("#5 - Power Failure") and the likely cause; for error 30 the serial
// numbers of the codeplug and of the radio that answered; empty otherwise.
void RadioErrorDetail(int errorNumber, Str41& line3, Str41& line4);

// Shows the type 0 box (F2 CONTINUE) restoring labelSet when it closes and
// waits until it is closed: the number, its text and its detail.  A
// negative number shows nothing.
void ReportRadioError(int errorNumber, int labelSet);

// After a lost link another radio answered (serial/same_radio.h): the box
// that ends the session names both serial numbers.  `line4` is the
// caller's own word, if any.
void ReportOtherRadio(int labelSet, std::string_view line4 = {});

}  // namespace codeplug
