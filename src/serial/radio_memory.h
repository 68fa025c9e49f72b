// The radio's memory as the bus layer knows it: where the codeplug lies in
// the radio's two memory windows, where the identity bytes that the bus
// services read on their own are (serial number, model code), and which
// model code names which model number and band.  The codeplug layer builds
// its image layout and its model table on these declarations; they are
// declared here once, below both.  Declarations only (constexpr and
// inline), so nothing needs linking.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace serial {

// ---- the codeplug in the radio's memory -----------------------------------

constexpr int kImageSize = 2560;  // the same for every supported model
constexpr int kExternalStart = 0x200;  // first codeplug offset of the external memory
// The two memory windows of the radio that hold the codeplug.
constexpr uint16_t kInternalRadioAddress = 0xB600;  // 0xB600..0xB7FF: offsets 0x000..0x1FF
constexpr uint16_t kExternalRadioAddress = 0x7800;  // 0x7800..0x7FFF: offsets 0x200..0x9FF

// Radio memory address of a codeplug offset (0..2559).
constexpr uint16_t OffsetToRadioAddress(int offset) {
    return offset < kExternalStart
               ? static_cast<uint16_t>(kInternalRadioAddress + offset)
               : static_cast<uint16_t>(kExternalRadioAddress + (offset - kExternalStart));
}
static_assert(OffsetToRadioAddress(kImageSize - 1) == 0x7FFF);

// ---- the identity bytes ---------------------------------------------------

constexpr int kSerialOffset = 0x013;  // 10 ASCII characters
constexpr int kSerialLength = 10;
constexpr int kModelCodeOffset = 0x02C;
constexpr uint16_t kSerialRadioAddress = OffsetToRadioAddress(kSerialOffset);
constexpr uint16_t kModelCodeRadioAddress = OffsetToRadioAddress(kModelCodeOffset);
static_assert(kSerialRadioAddress == 0xB613 && kModelCodeRadioAddress == 0xB62C);

// ---- the model codes ------------------------------------------------------

// Code = 40 x variant + model within the variant; 0xFF is an erased codeplug.
constexpr uint8_t kErasedModelCode = 0xFF;
constexpr int kModelCodeCount = 36;  // code bytes the table holds
constexpr std::string_view kRadioName = "QX71";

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

}  // namespace serial
