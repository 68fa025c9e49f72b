// A genuine factory codeplug for any model of the model table: the radio as
// it leaves the factory, for the virtual radio and the demo.
#pragma once
#include <cstdint>
#include <string_view>

namespace codeplug {

// Writes a valid 2560-byte image (both areas pass validation) for the model
// code byte and serial number (its first 10 characters, padded with blanks).
// The codeplug in memory is not touched.
// 0 on success; 21 when the code byte is not in the model table; otherwise
// the encoder's error.
int BuildFactoryImage(uint8_t modelCode, std::string_view serial, uint8_t* image2560);

}  // namespace codeplug
