// A radio that a killed program left stopped for servicing (perhaps with
// its transmitter keyed) is found by the next flow's bus recovery and reset
// without a word from the bus layer: the flow says what was found.
#pragma once

namespace codeplug {

// When the recovery found such a radio since the last call: a box that
// says whether its transmitter had been left keyed and that it is
// de-keyed and reset now (closed with F2, labelSet restored; the caller's
// last key kept).  Nothing otherwise.  True when the box was shown.
bool ReportRadioLeftInService(int labelSet);

}  // namespace codeplug
