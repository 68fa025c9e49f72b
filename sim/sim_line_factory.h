// The lines under the COM ports as the launcher's DEV names them: a host
// serial device, or the built-in virtual radio on the in-process simulated
// line (--com1 sim, sim:IMAGE, sim@CODE:SERIAL or sim@blank).  Part of the
// virtual radio's library, which sits above the codeplug (it builds its
// factory codeplug with the encoder); the launcher (src/main.cpp) takes
// OpenLine from here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/uart.h"

namespace serial {

// image: the radio's codeplug file ("" for a factory radio kept in memory);
// faults: --radio-fault texts.  nullptr and `error` set for a bad FAULT or an
// unreadable image file.
std::unique_ptr<platform::SerialLine> MakeSimulatedLine(const std::string& image,
                                                        const std::vector<std::string>& faults,
                                                        std::string& error);

// The built-in virtual radio fresh from the factory with a chosen model code
// byte and serial number (--com1 sim@CODE:SERIAL), or an erased board for a
// model code below 0 (sim@blank); kept in memory only.  nullptr and `error`
// set for a bad fault text or a code the model table does not hold.
std::unique_ptr<platform::SerialLine> MakeSimulatedRadioLine(int modelCode, const std::string& serialNumber,
                                                             const std::vector<std::string>& faults,
                                                             std::string& error);

// DEV: a serial device path; "sim" (the built-in virtual radio, a factory
// radio kept in memory), "sim:IMAGE" (the same radio with its codeplug kept
// in the image file IMAGE), "sim@CODE:SERIAL" (a factory radio of model code
// byte CODE, decimal or 0xHEX, with serial number SERIAL, 1 to 10 characters
// without blanks), "sim@blank" (an erased board, 0xFF everywhere); or "none".  nullptr means no UART on that port.  A device path that
// does not exist yet still gives a line that behaves as absent and is opened
// again on the next use.  `error` is set for a DEV that cannot work at all.
std::unique_ptr<platform::SerialLine> OpenLine(const std::string& dev, std::string& error);

}  // namespace serial
