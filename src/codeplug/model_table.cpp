#include "codeplug/model_table.h"

#include <array>

#include "codeplug/records.h"

namespace codeplug {
namespace {

struct ModelEntry {
    uint8_t code;
    const char* model;
    uint8_t bandCode;
};

// Five model numbers per variant, in the same order in every variant: low
// band 100 W, high band 100 W, high band, UHF 100 W, UHF.  The band code
// belongs to the code byte, so one model number has one code per range.
constexpr std::array<ModelEntry, kModelCodeCount> kModels{{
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

constexpr std::array<std::string_view, 10> kBandNames{
    "Low Band Range 1", "Low Band Range 2", "Low Band Range 3", "Low Band Range 4",
    "VHF Range 1",      "VHF Range 2",      "UHF Range 1",      "UHF Range 2",
    "UHF Range 3",      "UHF Range 4"};

}  // namespace

bool LookUpModelCode(uint8_t code, Str17& model, uint8_t& bandCode) {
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

uint8_t FindModelCode(std::string_view model, uint8_t bandCode, bool& notFound) {
    for (int code = 0; code <= 255; ++code) {
        Str17 m;
        uint8_t band = 0;
        if (LookUpModelCode(static_cast<uint8_t>(code), m, band) && m == model &&
            band == bandCode) {
            notFound = false;
            return static_cast<uint8_t>(code);
        }
    }
    notFound = true;
    return kErasedModelCode;
}

uint8_t ModelClassOf(uint8_t code) { return code < 80 ? 0 : code < 120 ? 1 : 2; }
uint16_t MaxModesOf(uint8_t code) { return code < 40 ? 16 : code < 80 ? 8 : 99; }
uint16_t MinSlotsOf(uint8_t code) { return code < 40 ? 16 : code < 80 ? 8 : 1; }

std::string_view BandName(int bandCode) {
    if (bandCode >= 1 && bandCode <= 10) return kBandNames[bandCode - 1];
    return "Otherwise  ";
}

uint8_t BandByteOf(int bandCode) {
    int f = 0, s = 0;
    if (bandCode >= 1 && bandCode <= 4) {
        f = 7;
        s = bandCode - 1;
    } else if (bandCode >= 5 && bandCode <= 6) {
        f = 4;
        s = bandCode - 5;
    } else if (bandCode >= 7 && bandCode <= 10) {
        f = 1;
        s = bandCode - 7;
    } else {
        return 0;
    }
    return static_cast<uint8_t>(64 + f + 8 * s);
}

BandConstants BandConstantsOf(int bandCode) {
    if (bandCode >= 5 && bandCode <= 6) return {425, 340};
    if (bandCode >= 7 && bandCode <= 10) return {634, 507};
    return {0, 0};
}

PowerAndBand PowerAndBandTextOf(std::string_view model) {
    PowerAndBand t;
    t.name = kRadioName;
    if (model.empty()) return t;
    if (model.size() >= 3) {
        switch (model[2]) {
            case '1': t.band = "Low Band"; break;
            case '3': t.band = "High Band"; break;
            case '4': t.band = "UHF"; break;
            default: break;
        }
    }
    if (model.size() >= 2 && (model[1] == '7' || model[1] == '8')) t.power = "100 Watts";
    return t;
}

PowerAndBand PowerAndBandText() { return PowerAndBandTextOf(globals.currentModel.view()); }

}  // namespace codeplug
