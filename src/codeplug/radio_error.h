// The one message box a failed codeplug operation shows for its error word.
#pragma once
#include <cstdint>
#include <string_view>

#include "ui/pstring.h"

namespace codeplug {

// "Error Number " + the number in 3 characters (right-aligned, its last
// three digits when longer) + " Has Occurred:".
Str41 RadioErrorLine1(int errorNumber);
// The error's text ("Serial Bus Error" ... "Operation Was Aborted").
std::string_view RadioErrorText(int errorNumber);

// Shows the type 0 box (F2 CONTINUE) restoring labelSet when it closes and
// waits until it is closed.  A negative number shows nothing.
void ReportRadioError(int errorNumber, int labelSet);

}  // namespace codeplug
