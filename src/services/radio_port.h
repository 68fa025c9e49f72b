// Whether the radio port (the COM port chosen in setup) has a device the
// program can open, and if not, why, in the words the screens show.  A
// missing or refused device is said at once, instead of after the bus has
// waited out its time-outs and ended in "#7 - Invalid Opcode".
#pragma once
#include <string>

#include "base/pstring.h"

namespace services {

enum class PortTrouble {
    None,      // the device is open (or the built-in virtual radio)
    NoDevice,  // the port was given as `none`
    Missing,   // no such device file (an adapter not plugged in)
    Denied,    // this user may not open it
    InUse,     // another program holds it
    Other,     // any other reason the device did not open
};

struct RadioPortState {
    PortTrouble trouble = PortTrouble::None;
    int port = 1;        // 1 or 2
    std::string device;  // as given to --com1 / --com2
    std::string reason;  // the system's words ("Permission denied"), empty when none
};

// The radio port as it stands; a device that is not open is tried again.
RadioPortState CheckRadioPort();

// The two status-line texts setup's COMM TEST shows for a port in trouble
// ("COM 1 Device Does Not Exist:" and the device).
void PortTroubleStatus(const RadioPortState& s, Str41& line1, Str41& line2);
// The two lines a box adds: what to do about it.
void PortTroubleAdvice(const RadioPortState& s, Str41& line1, Str41& line2);

// A status-line text of at most 40 characters holding the end of `text`.
Str41 TailOf(const std::string& text);

}  // namespace services
