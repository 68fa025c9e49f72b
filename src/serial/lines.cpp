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
void Line(bool ok, const std::string& what, const std::string& advice) {
    std::printf("%-4s %s", ok ? "ok" : "FAIL", what.c_str());
    if (!ok && !advice.empty()) std::printf(" - %s", advice.c_str());
    std::printf("\n");
}
}  // namespace

int CheckPort(const std::string& dev) {
    std::printf("Checking %s for the radio bus\n", dev.c_str());
    if (IsVirtualRadioDeviceText(dev) || dev == "none") {
        std::printf("FAIL %s is not a serial device - give the adapter's device path, e.g. /dev/ttyUSB0\n",
                    dev.c_str());
        return 1;
    }
    const platform::PortCheck c = platform::CheckSerialDevice(dev);
    Line(c.opened, "device opens" + (c.opened ? std::string() : ": " + c.openError),
         "plug the adapter in, check the path (ls /dev/ttyUSB* /dev/ttyACM*) and that you are in the "
         "group that owns it (usually dialout)");
    if (!c.opened) return 1;
    Line(c.exclusive, "exclusive use", "another program may open the port during a transfer; close it first");
    const bool slow = RateExact(c.slowRate, 952), fast = RateExact(c.fastRate, 7680);
    Line(slow, "952 baud (slow bus rate): driver set " + std::to_string(c.slowRate),
         "this adapter cannot carry the bus; use one whose driver makes custom rates (FTDI, CP210x)");
    Line(fast, "7680 baud (fast bus rate): driver set " + std::to_string(c.fastRate),
         "run qx71 with --slow-bus to stay at 952 baud, or use another adapter");
    if (c.isPty && !c.sevenEven) {
        std::printf("note a pty always carries 8 bits without parity; the 7-bit bus characters pass\n");
    } else {
        Line(c.sevenEven, "7 data bits, even parity", "the driver drops the character format; use another adapter");
    }
    Line(c.errorMarks, "parity and framing errors marked per character",
         "errors on the line will not be seen; transfers still check their checksums");
    if (c.isPty) {
        std::printf("note a pty makes no error marks of its own: fine for qx71-radio, not a real adapter\n");
    }
    Line(c.lowLatency, "low-latency switch" + (c.lowLatencyNote.empty() ? std::string() : ": " + c.lowLatencyNote),
         "transfers work but run slower; for FTDI set /sys/bus/usb-serial/devices/*/latency_timer to 1");
    const bool usable = slow && (c.sevenEven || c.isPty);
    std::printf("%s\n", usable ? (fast ? "The adapter can carry the bus." : "The adapter can carry the bus with --slow-bus.")
                               : "The adapter cannot carry the bus.");
    return usable ? 0 : 1;
}

}  // namespace serial
