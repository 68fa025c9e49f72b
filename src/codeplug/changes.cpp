#include "codeplug/changes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codeplug/mode_rules.h"

namespace codeplug {

namespace {

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string Squelch(uint8_t type, const CodeText& code) {
    std::string s(SquelchName(type));
    const std::string c = SquelchCodeText(type, code);
    if (!c.empty()) s += " " + c;
    return s;
}

std::string OnOff(uint8_t v) { return v ? "ON" : "OFF"; }

std::string Members(const ScanList& list) {
    std::string s;
    for (uint16_t v : list) {
        if (!s.empty()) s += ' ';
        s += v == 0 ? std::string("--") : TwoDigits(v);
    }
    return s;
}

class Lister {
public:
    explicit Lister(std::vector<FieldChange>& out) : out_(out) {}
    void Add(const std::string& where, const std::string& what, const std::string& before,
             const std::string& after) {
        if (before != after) out_.push_back({where, what, before, after});
    }

private:
    std::vector<FieldChange>& out_;
};

void Modes(Lister& l, const PersonalityRecord& oP, const RadioWideRecord& oR,
           const PersonalityRecord& nP, const RadioWideRecord& nR) {
    const int oldCount = std::clamp<int>(oP.modeCount, 0, kMaxModes);
    const int newCount = std::clamp<int>(nP.modeCount, 0, kMaxModes);
    l.Add("RADIO", "MODES", std::to_string(oldCount), std::to_string(newCount));
    for (int m = 1; m <= std::max(oldCount, newCount); ++m) {
        const std::string where = "MODE " + TwoDigits(m);
        if (m > newCount) {
            l.Add(where, "MODE", "IN CODEPLUG", "");
            continue;
        }
        const ModeEntry& n = nP.modes[m - 1];
        const ModeExtra& nx = nR.modeExtras[m - 1];
        // A mode the codeplug did not hold is compared with an empty one.
        static const ModeEntry kNoEntry{};
        static const ModeExtra kNoExtra{};
        const bool had = m <= oldCount;
        if (!had) l.Add(where, "MODE", "", "IN CODEPLUG");
        const ModeEntry& o = had ? oP.modes[m - 1] : kNoEntry;
        const ModeExtra& ox = had ? oR.modeExtras[m - 1] : kNoExtra;
        l.Add(where, "RX MHZ", FrequencyText(o.rxFrequency, oR.bandCode),
              FrequencyText(n.rxFrequency, nR.bandCode));
        l.Add(where, "TX MHZ", FrequencyText(o.txFrequency, oR.bandCode),
              FrequencyText(n.txFrequency, nR.bandCode));
        l.Add(where, "RX SQUELCH", had ? Squelch(o.rxSquelchType, o.rxCode) : "",
              Squelch(n.rxSquelchType, n.rxCode));
        l.Add(where, "TX SQUELCH", had ? Squelch(o.txSquelchType, o.txCode) : "",
              Squelch(n.txSquelchType, n.txCode));
        l.Add(where, "SCAN LIST", had ? std::to_string(ox.scanListRef) : "",
              std::to_string(nx.scanListRef));
        l.Add(where, "FLAG 9 BIT 7", had ? OnOff(o.slotFlag9b7) : "", OnOff(n.slotFlag9b7));
        l.Add(where, "FLAG 9 BIT 6", had ? OnOff(ox.slotFlag9b6) : "", OnOff(nx.slotFlag9b6));
        l.Add(where, "FLAG 9 BIT 0", had ? OnOff(o.slotFlag9b0) : "", OnOff(n.slotFlag9b0));
        l.Add(where, "VALUE 11", had ? std::to_string(ox.extra11) : "", std::to_string(nx.extra11));
        l.Add(where, "VALUE 12", had ? std::to_string(ox.extra12) : "", std::to_string(nx.extra12));
        l.Add(where, "VALUE 13", had ? std::to_string(ox.extra13) : "", std::to_string(nx.extra13));
    }
}

void RadioWide(Lister& l, const PersonalityRecord& oP, const RadioWideRecord& oR, uint8_t oS,
               const PersonalityRecord& nP, const RadioWideRecord& nR, uint8_t nS) {
    using R = RadioWideRecord;
    l.Add("RADIO", "CHANGE NUMBER", std::to_string(oP.changeNumber),
          std::to_string(nP.changeNumber));
    struct Value {
        const char* name;
        uint16_t R::*member;
    };
    static const Value kValues[] = {
        {"BYTE 31", &R::value31},          {"BYTE 531", &R::value531},
        {"BYTE 532", &R::value532},        {"BYTE 533", &R::value533},
        {"SCAN VALUE 2427", &R::scanValueA}, {"SCAN VALUE 2428", &R::scanValueB},
    };
    for (const Value& v : kValues)
        l.Add("RADIO", v.name, std::to_string(oR.*v.member), std::to_string(nR.*v.member));
    struct Option {
        const char* name;
        uint8_t R::*member;
    };
    static const Option kOptions[] = {
        {"OPTION 32 BIT 2", &R::opt32b2}, {"OPTION 32 BIT 3", &R::opt32b3},
        {"OPTION 32 BIT 4", &R::opt32b4}, {"OPTION 32 BIT 5", &R::opt32b5},
        {"OPTION 32 BIT 6", &R::opt32b6}, {"OPTION 32 BIT 7", &R::opt32b7},
        {"OPTION 33 BIT 0", &R::opt33b0}, {"OPTION 33 BIT 1", &R::opt33b1},
        {"OPTION 33 BIT 2", &R::opt33b2}, {"OPTION 33 BIT 3", &R::opt33b3},
        {"OPTION 33 BIT 6", &R::opt33b6}, {"OPTION 33 BIT 7", &R::opt33b7},
        {"OPTION 34 BIT 0", &R::opt34b0}, {"OPTION 34 BIT 1", &R::opt34b1},
        {"OPTION 34 BIT 2", &R::opt34b2}, {"OPTION 34 BIT 3", &R::opt34b3},
        {"OPTION 34 BIT 7", &R::opt34b7},
    };
    for (const Option& o : kOptions)
        l.Add("RADIO", o.name, OnOff(oR.*o.member), OnOff(nR.*o.member));
    l.Add("RADIO", "OPTION 33 BITS 5-4", std::to_string(oR.opt33b54), std::to_string(nR.opt33b54));
    for (int k = 1; k <= kSquelchPairs; ++k) {
        const SquelchPair& o = oP.squelchPairs[k - 1];
        const SquelchPair& n = nP.squelchPairs[k - 1];
        const std::string where = "MKT " + std::to_string(k);
        l.Add(where, "RX SQUELCH", Squelch(o.rxType, o.rxCode), Squelch(n.rxType, n.rxCode));
        l.Add(where, "TX SQUELCH", Squelch(o.txType, o.txCode), Squelch(n.txType, n.txCode));
        l.Add(where, "FLAG", OnOff(oR.pairFlags[k - 1]), OnOff(nR.pairFlags[k - 1]));
    }
    l.Add("RADIO", "SIGNALING TYPE", oS == 0 ? "NONE" : "TYPE " + std::to_string(oS),
          nS == 0 ? "NONE" : "TYPE " + std::to_string(nS));
    const bool sigSame = std::memcmp(&oR.sig1, &nR.sig1, sizeof oR.sig1) == 0 &&
                         std::memcmp(&oR.sig2, &nR.sig2, sizeof oR.sig2) == 0 &&
                         std::memcmp(&oR.sig3, &nR.sig3, sizeof oR.sig3) == 0 &&
                         std::memcmp(&oR.sig4, &nR.sig4, sizeof oR.sig4) == 0;
    l.Add("RADIO", "SIGNALING SETTINGS", "", sigSame ? "" : "CHANGED");
}

}  // namespace

std::vector<FieldChange> ListChanges(const Codeplug& before, const Codeplug& after) {
    std::vector<FieldChange> out;
    Lister l(out);
    const PersonalityRecord& oP = before.personality;
    const RadioWideRecord& oR = before.radioWide;
    const PersonalityRecord& nP = after.personality;
    const RadioWideRecord& nR = after.radioWide;
    Modes(l, oP, oR, nP, nR);
    for (int k = 1; k <= kScanLists; ++k)
        l.Add("SCAN LIST " + TwoDigits(k), "MEMBERS", Members(oR.scanLists[k - 1]),
              Members(nR.scanLists[k - 1]));
    RadioWide(l, oP, oR, before.signallingType, nP, nR, after.signallingType);
    return out;
}

}  // namespace codeplug
