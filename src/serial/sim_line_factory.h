// The built-in virtual radio on the in-process simulated line (--com1 sim,
// sim:IMAGE, sim@CODE:SERIAL or sim@blank).  Implemented by the virtual radio's library.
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

}  // namespace serial
