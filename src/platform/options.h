// The launcher's machine options, as the devices and the program's lower
// layers need them.  The program itself has no options.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct MachineOptions {
    std::string com1 = "/dev/ttyS0";  // serial device path, "sim", "sim:IMAGE" or "none"
    std::string com2 = "/dev/ttyS1";
    std::string lpt1 = "file:QX71.PRN";
    bool slowBus = false;      // --slow-bus: the bus stays at 952 baud
    bool busTrace = false;     // --bus-trace: the developer's trace line
    bool virtualTime = false;  // --virtual-time
    std::string script;        // --script FILE
    std::vector<std::string> radioFaults;  // --radio-fault FAULT (repeatable)
};

extern MachineOptions machineOptions;

}  // namespace platform
