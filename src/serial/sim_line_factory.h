// The built-in virtual radio on the in-process simulated line (--com1 sim
// or sim:IMAGE).  Implemented by the virtual radio's library.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/uart.h"

namespace serial {

// image: the radio's codeplug file ("" for a factory radio kept in memory);
// faults: --radio-fault SPECs.  nullptr and `error` set for a bad SPEC or an
// unreadable image file.
std::unique_ptr<platform::SerialLine> MakeSimulatedLine(const std::string& image,
                                                        const std::vector<std::string>& faults,
                                                        std::string& error);

}  // namespace serial
