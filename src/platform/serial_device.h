// A host serial device under a COM port: a USB or RS-232 adapter, or the
// slave side of a pty that qx71-radio listens on.  The divisor becomes a
// custom rate (termios2, BOTHER), the line control byte the character
// format; parity and framing errors come back as line status bits through
// the driver's PARMRK marks.  The device is locked (a LCK..NAME lock file
// and flock, as serial programs take it) and opened for exclusive use with
// low latency, and put back as found by Restore; a device that another
// program holds is left alone ("in use by process N").  A device that is missing
// (or unplugged) behaves as an absent UART and is opened again on the next
// use.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/uart.h"

namespace platform {

std::unique_ptr<SerialLine> OpenSerialDevice(const std::string& path);

// What --check-port reports about one device.
struct PortCheck {
    bool missing = false;    // no such path
    bool notSerial = false;  // there, but not a serial device (/dev/null, a file)
    bool inUse = false;      // another program's: nothing was changed on it
    bool opened = false;
    std::string openError;   // why it did not open (in use: "in use by process N")
    bool exclusive = false;
    uint32_t slowRate = 0, fastRate = 0;  // as the driver read them back
    bool sevenEven = false;               // 7 data bits, even parity kept
    bool errorMarks = false;              // INPCK + PARMRK kept
    bool lowLatency = false;              // ASYNC_LOW_LATENCY taken
    std::string lowLatencyNote;
    bool hasSerialSettings = false;  // the driver has the serial settings (a pty has none)
    bool isPty = false;
};
PortCheck CheckSerialDevice(const std::string& path);

}  // namespace platform
