// The service monitor on the bench: what an instrument on the virtual
// radio's antenna socket would measure for the radio's present tuning
// values, test mode and key state.  It is a stated, simple model, monotonic
// in every value, so that an alignment can be done against it ("set TX
// power until the monitor reads 40 W"); it is not the real radio's physics.
//
// The tuning values in effect are the live copy in working memory while
// the radio is in tuning mode, else the codeplug's tuning block.  With
// P = TX power set (tuning byte 3), D = VCO deviation (byte 35), W =
// reference warp (byte 34), KT / DKT relative values 15 - high / low four
// bits of byte 1, and for calibration point p (test mode 0x40 + p, 1..16)
// its power offset (byte 36 + 2(p-1)) and deviation offset (byte 37 +
// 2(p-1)) added to P and D:
//
//   power      = rated x (P [+ power offset]) / 125 W; rated is 100 W for
//                a 100-watt model (second character of the model number
//                7 or 8), else 50 W
//   deviation  = (D [+ deviation offset]) x 0.1 kHz; with the KT tone test
//                (0x40 + 17) 0.05 x (KT + 5) kHz, with the DKT code test
//                (0x40 + 18) 0.05 x (DKT + 5) kHz
//   freq error = (W - 95) x 20 Hz
//
// With a drive limit test (0x40 + 19 for the 75-watt limit, tuning byte 5;
// 0x40 + 20 for the 100-watt limit, byte 6) the transmitter runs at full
// drive and the limit L alone sets the power: power = L + 7 W (the blank
// board default 83 gives 90 W).
//
// Nothing is measured while the transmitter is not keyed.
#pragma once
#include <string>

#include "sim/virtual_radio.h"

namespace sim {

struct MonitorReading {
    bool powered = false;
    bool keyed = false;
    int point = 0;  // calibration point under test, 0 none
    double watts = 0;
    double deviationKHz = 0;
    int errorHz = 0;
};

MonitorReading ReadMonitor(const VirtualRadio& radio);
// One line: "TX 40.0 W  3.00 kHz  +140 Hz" (", point 3" added at a
// calibration point), "TX off" or "radio off".
std::string MonitorText(const MonitorReading& reading);

}  // namespace sim
