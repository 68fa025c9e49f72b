// The check of a serial adapter (--check-port).  The lines below the COM
// ports are opened by serial::OpenLine (sim/sim_line_factory.h).
#pragma once
#include <string>
#include <vector>

namespace serial {

// --check-port DEV: one line per check, for the launcher to print, and the
// exit status, 0 when the port can carry the bus.  A path that is not
// there, is not a serial device or is in use by another program gets one
// line and status 1; a port in use is left exactly as it was.
struct PortReport {
    std::vector<std::string> lines;
    int status = 1;
};
PortReport CheckPort(const std::string& dev);

}  // namespace serial
