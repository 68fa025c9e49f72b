// The adapter check a technician runs before a radio is at stake.  (The
// lines under the COM ports, as the launcher names them, are opened by
// serial::OpenLine, sim/sim_line_factory.h: it builds the virtual radio.)
#include "serial/lines.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/options.h"
#include "platform/serial_device.h"

namespace serial {

namespace {

bool IsVirtualRadioDeviceText(const std::string& dev) {
    return dev == "sim" || dev.rfind("sim:", 0) == 0 || dev.rfind("sim@", 0) == 0;
}

bool RateExact(uint32_t got, uint32_t wanted) {
    uint32_t diff = got > wanted ? got - wanted : wanted - got;
    return diff * 100u <= wanted;
}

// One line of the report: "ok", "FAIL" or "n/a", what was checked, and for
// a FAIL what to do.
std::string Line(const char* verdict, const std::string& what, const std::string& advice = {}) {
    char head[8];
    std::snprintf(head, sizeof head, "%-4s ", verdict);
    std::string line = head + what;
    if (!advice.empty()) line += " - " + advice;
    return line;
}
std::string Line(bool ok, const std::string& what, const std::string& advice) {
    return ok ? Line("ok", what) : Line("FAIL", what, advice);
}

}  // namespace

PortReport CheckPort(const std::string& dev) {
    PortReport r;
    auto one = [&](const std::string& line) {
        r.lines.push_back(line);
        r.status = 1;
        return r;
    };
    if (IsVirtualRadioDeviceText(dev) || dev == "none")
        return one("FAIL " + dev + " is not a serial device - give the adapter's device path, e.g. /dev/ttyUSB0");
    const platform::PortCheck c = platform::CheckSerialDevice(dev);
    if (c.missing)
        return one("FAIL " + dev +
                   " does not exist - plug the adapter in and check the path (ls /dev/ttyUSB* /dev/ttyACM*)");
    if (c.notSerial) return one("FAIL " + dev + " is not a serial device");
    // A port in use is left exactly as it is: nothing is set, nothing cleared.
    if (c.inUse) return one("FAIL " + dev + " is " + c.openError + " - the check changes nothing on a port in use");
    if (!c.opened)
        return one("FAIL " + dev + ": " + c.openError +
                   " - check that you are in the group that owns it (usually dialout)");

    r.lines.push_back("Checking " + dev + " for the radio bus" +
                      (c.isPty ? " (a pty: a program such as qx71-radio at the other end, not an adapter)" : ""));
    r.lines.push_back(Line("ok", "device opens, locked for the check"));
    r.lines.push_back(
        Line(c.exclusive, "exclusive use", "another program may open the port during a transfer; close it first"));
    const bool slow = RateExact(c.slowRate, 952), fast = RateExact(c.fastRate, 7680);
    r.lines.push_back(Line(slow, "952 baud (slow bus rate): driver set " + std::to_string(c.slowRate),
                           "this adapter cannot carry the bus; use one whose driver makes custom rates (FTDI, CP210x)"));
    r.lines.push_back(Line(fast, "7680 baud (fast bus rate): driver set " + std::to_string(c.fastRate),
                           "run qx71 with --slow-bus to stay at 952 baud, or use another adapter"));
    if (c.isPty) {
        // A pty carries every character as written: no character format of
        // its own, no line errors, no latency timer.
        r.lines.push_back(Line("n/a", "7 data bits, even parity: a pty carries 8 bits without parity, "
                                      "which the 7-bit bus characters pass"));
        r.lines.push_back(Line("n/a", "parity and framing errors marked per character: a pty makes no errors"));
        r.lines.push_back(Line("n/a", "low-latency switch: a pty has none"));
    } else {
        r.lines.push_back(
            Line(c.sevenEven, "7 data bits, even parity", "the driver drops the character format; use another adapter"));
        r.lines.push_back(Line(c.errorMarks, "parity and framing errors marked per character",
                               "errors on the line will not be seen; transfers still check their checksums"));
        if (!c.hasSerialSettings)
            r.lines.push_back(Line("n/a", "low-latency switch: " + c.lowLatencyNote));
        else
            r.lines.push_back(Line(c.lowLatency,
                                   "low-latency switch" + (c.lowLatencyNote.empty() ? std::string() : ": " + c.lowLatencyNote),
                                   "transfers work but run slower; for FTDI set "
                                   "/sys/bus/usb-serial/devices/*/latency_timer to 1"));
    }
    const bool usable = slow && (c.sevenEven || c.isPty);
    r.lines.push_back(usable ? (fast ? "The port can carry the bus." : "The port can carry the bus with --slow-bus.")
                             : "The port cannot carry the bus.");
    r.status = usable ? 0 : 1;
    return r;
}

}  // namespace serial
