// Rebuilding the codeplug image from the decoded records whenever a codeplug
// leaves memory (program, clone, save, blank board).  Writes bytes 0-511 and
// the parts of 512-2429 it owns, with every checksum; bytes it does not own
// keep what the caller left in the buffer.
#pragma once
#include <cstdint>
#include <string_view>

#include "codeplug/radio_error.h"  // the error numbers (21, 90, 92, 93, 94)
#include "codeplug/records.h"
#include "base/pstring.h"

namespace codeplug {

// The image of cp.  Encoding settles what the image cannot keep in cp too:
// the band byte of the tuning block, a blank board's default tuning block,
// every mode's signalling value without signalling.
// image: at least 2430 bytes.  errorWord := 0 when the whole image was
// written, else the first error (the image is then incomplete and must not
// be sent or saved).  The third argument is accepted and ignored.
void EncodeCodeplug(Codeplug& cp, uint8_t* image, uint16_t& errorWord, uint16_t unused = 0);

// The blank-board default tuning block for a band code and model number,
// written into tuning (82 bytes, checksum bytes 68 and 81 left at 0; the
// encoder computes them).
void FillDefaultTuningBlock(uint8_t* tuning, int bandCode, std::string_view model);

}  // namespace codeplug
