// Blank board defaults: the codeplug a new or replaced logic board gets in
// the decoded records (two receive modes at the range's edges, the radio-wide
// values of its model), and the rules of its serial number and range text.
// The screen that asks for them is the editor's (CHANGE/VIEW, F8 CREATE).
#include "codeplug/blank_board.h"

#include <cstdio>

#include "codeplug/band_limits.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_error.h"
#include "codeplug/records.h"
#include "serial/radio_identity.h"

namespace codeplug {

void FillDefaultCodeplug(Codeplug& cp, const Str17& serialText, uint16_t lowerTenths, uint16_t upperTenths) {
    cp = Codeplug{};
    PersonalityRecord& p = cp.personality;
    p.model = serial::identity.currentModel;
    p.serial = serialText.view();
    p.modeCount = 2;
    p.slotCount = 2;
    ModeEntry& m1 = p.modes[0];
    m1.rxFrequency = (lowerTenths / 10.0f) * 1000.0f;
    m1.txFrequency = 0;
    m1.rxSquelchType = m1.txSquelchType = squelch::kCsq;
    m1.modeWord = 60;
    ModeEntry& m2 = p.modes[1];
    m2.rxFrequency = (upperTenths / 10.0f) * 1000.0f;
    m2.txFrequency = 0;
    m2.rxSquelchType = m2.txSquelchType = squelch::kCsq;
    for (SquelchPair& pair : p.squelchPairs) pair.rxType = pair.txType = squelch::kCsq;
}

void FillModelDefaults(Codeplug& cp, uint8_t code) {
    RadioWideRecord& r = cp.radioWide;
    const PersonalityRecord& p = cp.personality;
    r.opt34b7 = !p.model.empty() && p.model[0] == 'X' ? 1 : 0;
    r.modelClass = ModelClassOf(code);
    r.minSlots = MinSlotsOf(code);
    r.maxModes = MaxModesOf(code);
    r.value531 = 0;
    r.value31 = p.modes[0].modeWord < 0 ? 60 : static_cast<uint16_t>(p.modes[0].modeWord);
    r.value532 = 3;
    r.value533 = 15;
    r.opt32b2 = code >= 40 ? 1 : 0;
    r.opt32b4 = r.opt32b5 = (code >= 40 && code <= 79) ? 1 : 0;
    r.opt33b6 = r.opt33b3 = 1;
    for (int m = 0; m < p.modeCount; ++m) r.modeExtras[static_cast<std::size_t>(m)] = ModeExtra{};
    for (ScanList& list : r.scanLists) list.fill(0);
    if (r.opt32b2) {
        for (int k = 0; k < kScanMembers && k < p.modeCount; ++k)
            r.scanLists[0][static_cast<std::size_t>(k)] = static_cast<uint16_t>(k + 1);
    }
}

void FillRadioWideDefaults(Codeplug& cp, uint16_t& errorWord) {
    RadioWideRecord& r = cp.radioWide;
    r.bandCode = BandFromFrequencies(cp);
    if (r.bandCode == 0 && errorWord == 0) errorWord = kErrNoConsistentBand;
    bool notFound = false;
    const uint8_t code = FindModelCode(cp.personality.model.view(), r.bandCode, notFound);
    if (notFound && errorWord == 0) errorWord = kErrNoModelCode;
    FillModelDefaults(cp, code);
    r.blankBoard = 1;
}

bool SerialNumberIsValid(std::string_view text) {
    // Checking the length first keeps both substr calls within the text. "776AB12345" passes,
    // while a lower-case letter fails.
    if (text.size() != 10) return false;
    const std::string_view prefix = text.substr(0, 3);
    if (prefix != "776" && prefix != "176") return false;
    for (char c : text.substr(3)) {
        const bool digit = c >= '0' && c <= '9';
        const bool capital = c >= 'A' && c <= 'Z';
        if (!digit && !capital) return false;
    }
    return true;
}

Str17 RangeText(uint16_t lower, uint16_t upper) {
    char text[40];
    // Even two limits of 65535 give only "6553.5 - 6553.5", 15 characters, so the buffer cannot
    // overflow.
    std::snprintf(text, sizeof text, "%3.1f - %3.1f", static_cast<double>(lower / 10.0f),
                  static_cast<double>(upper / 10.0f));
    return Str17(text);
}

}  // namespace codeplug
