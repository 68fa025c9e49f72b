// The lines below the COM ports, as the launcher's DEV names them.
#pragma once
#include <memory>
#include <string>

#include "platform/uart.h"

namespace serial {

// DEV: a serial device path; "sim" (the built-in virtual radio, a factory
// radio kept in memory), "sim:IMAGE" (the same radio with its codeplug kept
// in the image file IMAGE), "sim@CODE:SERIAL" (a factory radio of model code
// byte CODE, decimal or 0xHEX, with serial number SERIAL, 1 to 10 characters
// without blanks), "sim@blank" (an erased board, 0xFF everywhere); or "none".  nullptr means no UART on that port.  A device path that
// does not exist yet still gives a line that behaves as absent and is opened
// again on the next use.  `error` is set for a DEV that cannot work at all.
std::unique_ptr<platform::SerialLine> OpenLine(const std::string& dev, std::string& error);

// --check-port DEV: one line per check on stdout; 0 when the adapter can
// carry the bus.
int CheckPort(const std::string& dev);

}  // namespace serial
