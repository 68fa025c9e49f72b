/*
 * Derives mode limits, band properties and page header texts from a model code, a band code or a
 * model number. FindModelCode searches the shared table backwards, from model and band to code
 * byte, while the other functions work by ranges or character positions. Only PowerAndBandText
 * depends on shared state, the current model in serial::identity.
 */
#include "codeplug/model_table.h"

#include <array>

#include "codeplug/records.h"
#include "serial/radio_identity.h"

namespace codeplug {
namespace {

constexpr std::array<std::string_view, 10> kBandNames{
    "Low Band Range 1", "Low Band Range 2", "Low Band Range 3", "Low Band Range 4",
    "VHF Range 1",      "VHF Range 2",      "UHF Range 1",      "UHF Range 2",
    "UHF Range 3",      "UHF Range 4"};

}  // namespace

uint8_t FindModelCode(std::string_view model, uint8_t bandCode, bool& notFound) {
    // The counter is an int because a uint8_t would wrap after 255 and never end the loop. Rising
    // order makes the smallest matching code win.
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
// Below 80 this equals MinSlotsOf, so those models have a fixed count of 16 or 8 modes. The erased
// code 0xFF gets 99 like any high code.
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
    // The number s restarts at 0 in each band group: band code 6 has f = 4 and s = 1, giving 64 +
    // 4 + 8 = 76.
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
    // The length tests guard the indexing for short model numbers. With '7' second and '3' third,
    // the texts are "100 Watts" and "High Band"; unmatched characters leave their text empty.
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

PowerAndBand PowerAndBandText() { return PowerAndBandTextOf(serial::identity.currentModel.view()); }

}  // namespace codeplug
