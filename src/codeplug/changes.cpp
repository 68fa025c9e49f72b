#include "codeplug/changes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codeplug/fields.h"

namespace codeplug {

namespace {

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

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

// A field of every mode the codeplugs hold: a mode only one of them holds
// is compared with an empty one.
void Modes(Lister& l, const Codeplug& before, const Codeplug& after) {
    const int oldCount = std::clamp<int>(before.personality.modeCount, 0, kMaxModes);
    const int newCount = std::clamp<int>(after.personality.modeCount, 0, kMaxModes);
    l.Add("RADIO", "MODES", std::to_string(oldCount), std::to_string(newCount));
    for (int m = 1; m <= std::max(oldCount, newCount); ++m) {
        const std::string where = "MODE " + TwoDigits(m);
        if (m > newCount) {
            l.Add(where, "MODE", "IN CODEPLUG", "");
            continue;
        }
        const bool had = m <= oldCount;
        if (!had) l.Add(where, "MODE", "", "IN CODEPLUG");
        for (const FieldInfo& f : kFields)
            if (f.scope == FieldScope::Mode)
                l.Add(where, std::string(f.name), had ? FieldText(before, f.key, m) : "",
                      FieldText(after, f.key, m));
    }
}

void RadioWide(Lister& l, const Codeplug& before, const Codeplug& after) {
    for (const FieldInfo& f : kFields)
        if (f.scope == FieldScope::Radio)
            l.Add("RADIO", std::string(f.name), FieldText(before, f.key, 0), FieldText(after, f.key, 0));
    for (int k = 1; k <= kSquelchPairs; ++k)
        for (const FieldInfo& f : kFields)
            if (f.scope == FieldScope::Pair)
                l.Add("MKT " + std::to_string(k), std::string(f.name), FieldText(before, f.key, k),
                      FieldText(after, f.key, k));
    const uint8_t oS = before.signallingType, nS = after.signallingType;
    l.Add("RADIO", "SIGNALING TYPE", oS == 0 ? "NONE" : "TYPE " + std::to_string(oS),
          nS == 0 ? "NONE" : "TYPE " + std::to_string(nS));
    const RadioWideRecord& oR = before.radioWide;
    const RadioWideRecord& nR = after.radioWide;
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
    Modes(l, before, after);
    for (int k = 1; k <= kScanLists; ++k)
        l.Add("SCAN LIST " + TwoDigits(k), "MEMBERS", Members(before.radioWide.scanLists[k - 1]),
              Members(after.radioWide.scanLists[k - 1]));
    RadioWide(l, before, after);
    return out;
}

}  // namespace codeplug
