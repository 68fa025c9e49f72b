// The one message box a failed codeplug operation shows for its error word.
#pragma once
#include <string_view>

#include "codeplug/radio_error.h"

namespace codeplug {

// Shows the type 0 box (F2 CONTINUE) restoring labelSet when it closes and
// waits until it is closed.  A negative number shows nothing.
void ReportRadioError(int errorNumber, int labelSet);

// After a lost link another radio answered (serial/same_radio.h): the box
// that ends the session names both serial numbers.  `line4` is the
// caller's own word, if any.
void ReportOtherRadio(int labelSet, std::string_view line4 = {});

}  // namespace codeplug
