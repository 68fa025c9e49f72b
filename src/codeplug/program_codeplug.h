// Writing a complete codeplug image into the connected radio.
#pragma once
#include <cstdint>

namespace codeplug {

// Mode 2 programs even a radio whose serial number differs from the current
// serial (a blank board being initialized); any other mode refuses it.
constexpr uint16_t kProgramAnySerial = 2;

// errorWord: 0 success; 1-9 the bus status of the failed transfer; 30 the
// radio's serial differs; 40 unusable image size.  After a failed block
// write the radio is left stopped (no reset) so that it can be programmed
// again.
void ProgramCodeplug(uint16_t mode, uint16_t& errorWord, const uint8_t* image);

// Whether the last ProgramCodeplug may have changed the radio's codeplug:
// a block write went through, or its answer was lost (only a write the
// radio refused, and none sent at all, leave it untouched).  A failure
// after that leaves new blocks before the failed one and old ones after
// it, each with valid checksums, so that a READ takes the radio as whole.
bool ProgramChangedRadio();

}  // namespace codeplug
