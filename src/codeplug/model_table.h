// The radio model table: the model code byte of a codeplug (image offset
// 0x2C) names the model number and the band code.  Code = 40 x variant +
// model within the variant; 0xFF is an erased codeplug.  Also the attributes
// the program derives from the code byte alone, and the band properties
// (names, band byte, band constants) that go with a band code.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/pstring.h"

namespace codeplug {

constexpr uint8_t kErasedModelCode = 0xFF;
constexpr int kModelCodeCount = 36;  // code bytes the table holds
constexpr std::string_view kRadioName = "QX71";

// The table itself (declarations only, so that the bus layer's model read
// uses it without linking the codeplug library).
struct ModelEntry {
    uint8_t code;
    const char* model;
    uint8_t bandCode;
};

// Five model numbers per variant, in the same order in every variant: low
// band 100 W, high band 100 W, high band, UHF 100 W, UHF.  The band code
// belongs to the code byte, so one model number has one code per range.
inline constexpr std::array<ModelEntry, kModelCodeCount> kModels{{
    {1, "K71R5WJN1C", 2},   {2, "K71R5WJN1C", 3},   {3, "K71R5WJN1C", 4},
    {11, "K83R5WJN1C", 6},  {15, "K53R5WJN1C", 6},
    {20, "K84R5WJN1C", 7},  {21, "K84R5WJN1C", 8},  {24, "K64R5WJN1C", 7},
    {25, "K64R5WJN1C", 8},
    {41, "K71R5WJN2C", 2},  {42, "K71R5WJN2C", 3},  {43, "K71R5WJN2C", 4},
    {51, "K83R5WJN2C", 6},  {55, "K53R5WJN2C", 6},
    {60, "K84R5WJN2C", 7},  {61, "K84R5WJN2C", 8},  {64, "K64R5WJN2C", 7},
    {65, "K64R5WJN2C", 8},
    {81, "K71R5WJP4C", 2},  {82, "K71R5WJP4C", 3},  {83, "K71R5WJP4C", 4},
    {91, "K83R5WJP4C", 6},  {95, "K53R5WJP4C", 6},
    {100, "K84R5WJP4C", 7}, {101, "K84R5WJP4C", 8}, {104, "K64R5WJP4C", 7},
    {105, "K64R5WJP4C", 8},
    {121, "K71R5WJP6C", 2}, {122, "K71R5WJP6C", 3}, {123, "K71R5WJP6C", 4},
    {131, "K83R5WJP6C", 6}, {135, "K53R5WJP6C", 6},
    {140, "K84R5WJP6C", 7}, {141, "K84R5WJP6C", 8}, {144, "K64R5WJP6C", 7},
    {145, "K64R5WJP6C", 8},
}};

// Found: model := the entry's model number, bandCode := its band code.
// Not found: returns false, model := empty, bandCode untouched.
inline bool LookUpModelCode(uint8_t code, Str17& model, uint8_t& bandCode) {
    for (const ModelEntry& e : kModels) {
        if (e.code == code) {
            model = e.model;
            bandCode = e.bandCode;
            return true;
        }
    }
    model.Clear();
    return false;
}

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
