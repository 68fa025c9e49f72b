// The signalling block: image bytes 181-199, one layout per signalling type
// (Codeplug::signallingType), the type's tag in the last byte.  Encoding packs
// the settings area of the current type from the radio-wide record; decoding fills it
// and puts the defaults of types 3 and 4 into their areas when they are not
// the type decoded.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "codeplug/records.h"

namespace codeplug {

// Tags in block byte 18.
constexpr uint8_t kSig1Tag = 46, kSig2Tag = 44, kSig3Tag = 42, kSig4Tag = 43;

// Writes the 19 bytes from start (181) for cp.signallingType.  Type 0
// writes 0xFF and sets extra12 of all 99 mode extras to 255.
void EncodeSignallingBlock(Codeplug& cp, uint8_t* image, int start);
// Reads the block for cp.signallingType (already decoded from the tag).
void DecodeSignallingBlock(Codeplug& cp, const uint8_t* image, int start);

// A setting of a signalling type, described once for the field screen,
// the JSON document and its import: its key in the document, how many
// values it holds (a list of 8 or 9, or 1) and the range the block keeps.
// A flag is 0 or 1 (a uint8_t of the record), a number 0..max (a uint16_t).
struct SignallingSetting {
    uint8_t type;          // 1..4
    std::string_view key;  // "sig1C"
    int count;             // 1, or the values of the list
    bool flag;
    long max;
    // Value `i` (0..count-1) of the setting in cp: the one of flag or number.
    uint8_t* (*flagAt)(Codeplug& cp, int i);
    uint16_t* (*numberAt)(Codeplug& cp, int i);
};

// The settings of `type` (1..4) in the order the document writes them;
// none for type 0.
std::span<const SignallingSetting> SignallingSettings(uint8_t type);
// The setting of that key (nullptr for none).
const SignallingSetting* FindSignallingSetting(std::string_view key);
// Value i of the setting in cp, for a reader.
long SignallingValue(const Codeplug& cp, const SignallingSetting& s, int i);

Sig3Settings DefaultSig3Settings();
Sig4Settings DefaultSig4Settings();

}  // namespace codeplug
