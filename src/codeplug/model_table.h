// The radio model table: the model code byte of a codeplug (image offset
// 0x2C) names the model number and the band code.  Code = 40 x variant +
// model within the variant; 0xFF is an erased codeplug.  Also the attributes
// the program derives from the code byte alone, and the band properties
// (names, band byte, band constants) that go with a band code.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "serial/radio_memory.h"
#include "base/pstring.h"

namespace codeplug {

// The table itself is the bus layer's, whose model read uses it.
using serial::kErasedModelCode;
using serial::kModelCodeCount;
using serial::kModels;
using serial::kRadioName;
using serial::LookUpModelCode;
using serial::ModelEntry;

// The smallest code byte whose entry has exactly this model number (case
// counts) and this band code.  None: returns 0xFF and notFound := true.
uint8_t FindModelCode(std::string_view model, uint8_t bandCode, bool& notFound);

// Derived from the code byte alone (no table lookup).
uint8_t ModelClassOf(uint8_t code);  // 0 below 80, 1 for 80..119, 2 above
uint16_t MaxModesOf(uint8_t code);   // 16 below 40, 8 for 40..79, else 99
uint16_t MinSlotsOf(uint8_t code);   // 16 below 40, 8 for 40..79, else 1

// "Low Band Range 1" .. "UHF Range 4" for band codes 1..10; any other code
// gives "Otherwise  ".
std::string_view BandName(int bandCode);

// Band byte (first tuning-block byte): 64 + F + 8 x S.  0 for a band code
// outside 1..10.
uint8_t BandByteOf(int bandCode);
// The two band constants of a band code (0/0 low band, 425/340 VHF,
// 634/507 UHF; 0/0 outside 1..10).
struct BandConstants {
    uint16_t first;
    uint16_t second;
};
BandConstants BandConstantsOf(int bandCode);

// The four texts of a printed page header, from the current model number.
struct PowerAndBand {
    Str17 name;   // "QX71"
    Str17 empty;  // always empty
    Str17 band;   // "Low Band", "High Band", "UHF" or empty
    Str17 power;  // "100 Watts" or empty
};
PowerAndBand PowerAndBandText();
// The same for any model number (the current one above).
PowerAndBand PowerAndBandTextOf(std::string_view model);

}  // namespace codeplug
