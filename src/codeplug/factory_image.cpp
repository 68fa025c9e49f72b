#include "codeplug/factory_image.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "codeplug/blank_board.h"
#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/records.h"

namespace codeplug {
namespace {

// Four channels inside each band range (kHz), on the rasters the range
// uses, clear of the neighbouring ranges.
constexpr float kFactoryChannels[10][4] = {
    {25000.0f, 26500.0f, 27950.0f, 29500.0f},      // low band range 1
    {31000.0f, 32500.0f, 33750.0f, 35000.0f},      // 2
    {37000.0f, 38500.0f, 39750.0f, 41000.0f},      // 3
    {44000.0f, 45500.0f, 47250.0f, 49000.0f},      // 4
    {137000.0f, 138500.0f, 141025.0f, 143000.0f},  // VHF range 1
    {157000.0f, 160025.0f, 165500.0f, 173000.0f},  // 2
    {410000.0f, 415500.0f, 420250.0f, 429000.0f},  // UHF range 1
    {451650.0f, 456000.0f, 462562.5f, 467000.0f},  // 2
    {471000.0f, 478500.0f, 485000.0f, 493000.0f},  // 3
    {495000.0f, 500500.0f, 506000.0f, 511000.0f},  // 4
};

// The factory codeplug: the blank-board defaults where they
// apply, and four working modes (carrier squelch, a tone, a DKT code and a
// receive-only mode) so the radio has something to show.
void FillFactoryRecords(Codeplug& cp, uint8_t code, std::string_view serial, const Str17& model,
                        uint8_t band) {
    cp = Codeplug{};
    PersonalityRecord& p = cp.personality;
    RadioWideRecord& r = cp.radioWide;
    p.model = model;
    char s[10];
    std::memset(s, ' ', sizeof s);
    std::memcpy(s, serial.data(), std::min<std::size_t>(serial.size(), sizeof s));
    p.serial = std::string_view(s, sizeof s);
    p.changeNumber = 0;
    p.squelchPairCount = kSquelchPairs;

    const int modes = std::min<int>(4, MaxModesOf(code));
    p.modeCount = static_cast<int8_t>(modes);
    p.slotCount = static_cast<uint8_t>(modes);
    const float* ch = kFactoryChannels[band - 1];
    for (int m = 0; m < modes; ++m) {
        ModeEntry& e = p.modes[m];
        e.rxFrequency = ch[m];
        e.txFrequency = m == 3 ? 0.0f : ch[m];
        e.rxSquelchType = e.txSquelchType = squelch::kCsq;
    }
    p.modes[0].modeWord = 60;
    p.modes[1].rxSquelchType = p.modes[1].txSquelchType = squelch::kTkt;
    p.modes[1].rxCode = p.modes[1].txCode = "1000";
    p.modes[2].rxSquelchType = p.modes[2].txSquelchType = squelch::kDkt;
    p.modes[2].rxCode = p.modes[2].txCode = "023";
    for (SquelchPair& sp : p.squelchPairs) sp.rxType = sp.txType = squelch::kCsq;

    r.bandCode = band;
    FillModelDefaults(cp, code);
    FillDefaultTuningBlock(r.tuningBlock.data(), band, model.view());
    // Mode flag bit 0 follows opt32b2, as blank-board initialization leaves it.
    for (int m = 0; m < modes; ++m) p.modes[m].slotFlag9b0 = r.opt32b2;
    cp.signallingType = 0;
}

}  // namespace

int BuildFactoryImage(uint8_t modelCode, std::string_view serial, uint8_t* image2560) {
    Str17 model;
    uint8_t band = 0;
    if (!LookUpModelCode(modelCode, model, band) || band < 1 || band > 10)
        return kErrRadioNotSupported;

    // A codeplug of its own: the virtual radio may run inside the program,
    // beside the codeplug the technician has loaded.
    auto cp = std::make_unique<Codeplug>();
    FillFactoryRecords(*cp, modelCode, serial, model, band);
    std::memset(image2560, 0xFF, kImageSize);
    uint16_t error = 0;
    EncodeCodeplug(*cp, image2560, error);
    return error;
}

}  // namespace codeplug
