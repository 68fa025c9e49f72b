// The signalling block: image bytes 181-199, one layout per signalling type
// (Codeplug::signallingType), the type's tag in the last byte.  Encoding packs
// the settings area of the current type from the radio-wide record; decoding fills it
// and puts the defaults of types 3 and 4 into their areas when they are not
// the type decoded.
#pragma once
#include <cstdint>

#include "codeplug/records.h"

namespace codeplug {

// Tags in block byte 18.
constexpr uint8_t kSig1Tag = 46, kSig2Tag = 44, kSig3Tag = 42, kSig4Tag = 43;

// Writes the 19 bytes from start (181) for cp.signallingType.  Type 0
// writes 0xFF and sets extra12 of all 99 mode extras to 255.
void EncodeSignallingBlock(Codeplug& cp, uint8_t* image, int start);
// Reads the block for cp.signallingType (already decoded from the tag).
void DecodeSignallingBlock(Codeplug& cp, const uint8_t* image, int start);

Sig3Settings DefaultSig3Settings();
Sig4Settings DefaultSig4Settings();

}  // namespace codeplug
