// The check of a serial adapter (--check-port).  The lines below the COM
// ports are opened by serial::OpenLine (sim/sim_line_factory.h).
#pragma once
#include <string>

namespace serial {

// --check-port DEV: one line per check on stdout; 0 when the adapter can
// carry the bus.
int CheckPort(const std::string& dev);

}  // namespace serial
