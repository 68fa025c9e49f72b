/*
 * Works on runs of consecutive modes in a codeplug, treating a mode's settings and its extras, two
 * parallel arrays under one index, as a single unit. Pasted modes are first fitted to the target's
 * band in a scratch clipboard, and the codeplug is written once the whole run has passed.
 * Paste-over and move write the slots directly, while insert and delete leave the shifting of
 * later modes to the single-mode edits.
 */
#include "codeplug/mode_blocks.h"

#include <algorithm>

#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"

namespace codeplug {

namespace {


int Count(const Codeplug& cp) { return std::clamp<int>(cp.personality.modeCount, 0, kMaxModes); }

void Order(int& first, int& last) {
    if (first > last) std::swap(first, last);
}

bool Exists(const Codeplug& cp, int m) { return m >= 1 && m <= Count(cp); }

// A copied mode as the codeplug it goes into holds it: frequencies within
// its band, the DKT polarity references of its band.
EditError Fit(int band, CopiedMode& m) {
    float v = 0;
    // Writing the frequency as text and parsing it for the target band makes that band's parser
    // refuse a value it cannot take. The flag is true for receive, false for transmit.
    EditError status = ParseFrequency(FrequencyText(m.entry.rxFrequency, band), band, true, v);
    if (status != EditError::None) return status;
    m.entry.rxFrequency = v;
    status = ParseFrequency(FrequencyText(m.entry.txFrequency, band), band, false, v);
    if (status != EditError::None) return status;
    m.entry.txFrequency = v;
    m.entry.rxPolarityRef = band >= 7 && band <= 10 ? 1 : 0;
    m.entry.txPolarityRef = 0;
    if (m.extra.scanListRef > 32) m.extra.scanListRef = 0;
    return EditError::None;
}

EditError FitAll(int band, const ModeClipboard& in, ModeClipboard& out) {
    // Works on a copy, so a refusal at the third of five modes leaves the clipboard as it was and
    // the caller has not yet touched the codeplug.
    out = in;
    for (CopiedMode& m : out)
        if (const EditError status = Fit(band, m); status != EditError::None) return status;
    return EditError::None;
}

void Put(Codeplug& cp, int at, const CopiedMode& m) {
    cp.personality.modes[static_cast<std::size_t>(at - 1)] = m.entry;
    cp.radioWide.modeExtras[static_cast<std::size_t>(at - 1)] = m.extra;
}

CopiedMode Get(const Codeplug& cp, int at) {
    return {cp.personality.modes[static_cast<std::size_t>(at - 1)],
            cp.radioWide.modeExtras[static_cast<std::size_t>(at - 1)]};
}

}  // namespace

EditError CopyModes(const Codeplug& cp, int first, int last, ModeClipboard& out) {
    Order(first, last);
    if (!Exists(cp, first) || !Exists(cp, last)) return EditError::NotValidMode;
    out.clear();
    for (int m = first; m <= last; ++m) out.push_back(Get(cp, m));
    return EditError::None;
}

EditError PasteOver(Codeplug& cp, const ModeClipboard& modes, int at) {
    // With 10 modes, two pasted at 9 end at 9 + 2 - 1 = 10 and fit; at 10 they would end at 11.
    if (modes.empty() || !Exists(cp, at) || !Exists(cp, at + static_cast<int>(modes.size()) - 1))
        return EditError::NotValidMode;
    ModeClipboard fitted;
    if (const EditError status = FitAll(cp.radioWide.bandCode, modes, fitted); status != EditError::None) return status;
    for (std::size_t k = 0; k < fitted.size(); ++k) Put(cp, at + static_cast<int>(k), fitted[k]);
    return EditError::None;
}

EditError PasteInsert(Codeplug& cp, const ModeClipboard& modes, int at) {
    if (modes.empty() || at < 1 || at > Count(cp) + 1) return EditError::NotValidMode;
    if (Count(cp) + static_cast<int>(modes.size()) > ModeCountMaximum(cp))
        return EditError::NoRoomToAdd;
    ModeClipboard fitted;
    if (const EditError status = FitAll(cp.radioWide.bandCode, modes, fitted); status != EditError::None) return status;
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        // Count is taken afresh each round: appending two modes to five gives 6 > 5, then 7 > 6,
        // so both go through AddMode.
        const int where = at + static_cast<int>(k);
        // After the last mode: the codeplug grows by a copy of its last
        // mode, which the pasted one then replaces.
        const EditError status = where > Count(cp) ? AddMode(cp) : InsertMode(cp, where);
        if (status != EditError::None) return status;  // cannot happen after the checks above
        Put(cp, where, fitted[k]);
    }
    return EditError::None;
}

EditError MoveModes(Codeplug& cp, int first, int last, bool up) {
    Order(first, last);
    if (!Exists(cp, first) || !Exists(cp, last)) return EditError::NotValidMode;
    if (up ? first == 1 : last == Count(cp)) return EditError::NotValidMode;
    // The mode passed over goes to the other end of the run.
    const int passed = up ? first - 1 : last + 1;
    // Kept first because the loop's first write lands on this slot. Moving 3..5 up writes 3 to 2,
    // 4 to 3 and 5 to 4, then the old 2 to 5.
    const CopiedMode kept = Get(cp, passed);
    if (up) {
        for (int m = first; m <= last; ++m) Put(cp, m - 1, Get(cp, m));
        Put(cp, last, kept);
    } else {
        for (int m = last; m >= first; --m) Put(cp, m + 1, Get(cp, m));
        Put(cp, first, kept);
    }
    for (ScanList& list : cp.radioWide.scanLists)
        for (uint16_t& v : list) {
            // The old number is held in n so that each member is mapped once. An empty member, 0,
            // matches neither case.
            const int n = v;
            if (n >= first && n <= last)
                v = static_cast<uint16_t>(up ? n - 1 : n + 1);
            else if (n == passed)
                v = static_cast<uint16_t>(up ? last : first);
        }
    return EditError::None;
}

EditError DeleteModes(Codeplug& cp, int first, int last) {
    Order(first, last);
    if (!Exists(cp, first) || !Exists(cp, last)) return EditError::NotValidMode;
    if (Count(cp) - (last - first + 1) < ModeCountMinimum(cp)) return EditError::NotForModel;
    for (int m = first; m <= last; ++m) {
        // The number stays the same because later modes close the gap: deleting 3..5 removes
        // number 3 three times.
        const EditError status = DeleteMode(cp, first);
        if (status != EditError::None) return status;
    }
    return EditError::None;
}

}  // namespace codeplug
