/*
 * Copies, pastes, moves and deletes runs of modes directly in the global codeplug records. A mode
 * is split over two arrays, personality.modes and radioWide.modeExtras, and Get and Put keep the
 * two halves together. Both paste operations first adapt a copy of the clipboard to the band in
 * memory, and write only when every mode in it fits.
 */
#include "modules/editor/mode_blocks.h"

#include <algorithm>

#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"

namespace editor {

namespace {

using codeplug::personality;
using codeplug::radioWide;
namespace es = codeplug::editstatus;

// The stored count is clamped so that it can serve as an array bound; with 0, Exists refuses every
// number.
int Count() { return std::clamp<int>(personality.modeCount, 0, codeplug::kMaxModes); }

void Order(int& first, int& last) {
    if (first > last) std::swap(first, last);
}

bool Exists(int m) { return m >= 1 && m <= Count(); }

// A copied mode as the codeplug in memory holds it: frequencies within its
// band, the DKT polarity references of its band.
int Fit(CopiedMode& m) {
    const int band = radioWide.bandCode;
    float v = 0;
    // Going through text and back puts a pasted frequency under the same parsing and band check as
    // one typed on the mode screen.
    int status = codeplug::ParseFrequency(codeplug::FrequencyText(m.entry.rxFrequency, band), band, true, v);
    if (status != 0) return status;
    m.entry.rxFrequency = v;
    status = codeplug::ParseFrequency(codeplug::FrequencyText(m.entry.txFrequency, band), band, false, v);
    if (status != 0) return status;
    m.entry.txFrequency = v;
    m.entry.rxPolarityRef = band >= 7 && band <= 10 ? 1 : 0;
    m.entry.txPolarityRef = 0;
    // Scan list numbers end at 32; a higher one becomes 0.
    if (m.extra.scanListRef > 32) m.extra.scanListRef = 0;
    return es::kOk;
}

int FitAll(const ModeClipboard& in, ModeClipboard& out) {
    // Works on a copy, so a refusal halfway leaves both the clipboard and the records as they
    // were.
    out = in;
    for (CopiedMode& m : out)
        if (const int status = Fit(m); status != 0) return status;
    return es::kOk;
}

void Put(int at, const CopiedMode& m) {
    personality.modes[static_cast<std::size_t>(at - 1)] = m.entry;
    radioWide.modeExtras[static_cast<std::size_t>(at - 1)] = m.extra;
}

CopiedMode Get(int at) {
    return {personality.modes[static_cast<std::size_t>(at - 1)],
            radioWide.modeExtras[static_cast<std::size_t>(at - 1)]};
}

}  // namespace

int CopyModes(int first, int last, ModeClipboard& out) {
    Order(first, last);
    if (!Exists(first) || !Exists(last)) return es::kNotValidMode;
    // Cleared only after the range check, so a refused copy keeps the earlier clipboard.
    out.clear();
    for (int m = first; m <= last; ++m) out.push_back(Get(m));
    return es::kOk;
}

int PasteOver(const ModeClipboard& modes, int at) {
    // The run's last place is at + size - 1: three modes pasted at 5 need modes 5 to 7 to exist.
    if (modes.empty() || !Exists(at) || !Exists(at + static_cast<int>(modes.size()) - 1))
        return es::kNotValidMode;
    ModeClipboard fitted;
    if (const int status = FitAll(modes, fitted); status != 0) return status;
    for (std::size_t k = 0; k < fitted.size(); ++k) Put(at + static_cast<int>(k), fitted[k]);
    return es::kOk;
}

int PasteInsert(const ModeClipboard& modes, int at) {
    if (modes.empty() || at < 1 || at > Count() + 1) return es::kNotValidMode;
    // Room for the whole run is checked before the first insertion, because the loop below does
    // not take back modes already inserted.
    if (Count() + static_cast<int>(modes.size()) > codeplug::ModeCountMaximum())
        return es::kNoRoomToAdd;
    ModeClipboard fitted;
    if (const int status = FitAll(modes, fitted); status != 0) return status;
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        const int where = at + static_cast<int>(k);
        // After the last mode: the codeplug grows by a copy of its last
        // mode, which the pasted one then replaces.
        const int status = where > Count() ? codeplug::AddMode() : codeplug::InsertMode(where);
        if (status != 0) return status;  // cannot happen after the checks above
        Put(where, fitted[k]);
    }
    return es::kOk;
}

int MoveModes(int first, int last, bool up) {
    Order(first, last);
    if (!Exists(first) || !Exists(last)) return es::kNotValidMode;
    if (up ? first == 1 : last == Count()) return es::kNotValidMode;
    // The mode passed over goes to the other end of the run.
    const int passed = up ? first - 1 : last + 1;
    // Saved first, since the loop overwrites its place. Moving 3 to 5 up puts them at 2 to 4 and
    // the old mode 2 at 5. Each loop starts at the end next to the passed mode, so no mode is
    // overwritten before it has been read.
    const CopiedMode kept = Get(passed);
    if (up) {
        for (int m = first; m <= last; ++m) Put(m - 1, Get(m));
        Put(last, kept);
    } else {
        for (int m = last; m >= first; --m) Put(m + 1, Get(m));
        Put(first, kept);
    }
    // Members are renumbered just as the modes moved: in that example 3, 4, 5 become 2, 3, 4, and
    // 2 becomes 5. Numbers outside the run and the passed mode stay.
    for (codeplug::ScanList& list : radioWide.scanLists)
        for (uint16_t& v : list) {
            const int n = v;
            if (n >= first && n <= last)
                v = static_cast<uint16_t>(up ? n - 1 : n + 1);
            else if (n == passed)
                v = static_cast<uint16_t>(up ? last : first);
        }
    return es::kOk;
}

int DeleteModes(int first, int last) {
    Order(first, last);
    if (!Exists(first) || !Exists(last)) return es::kNotValidMode;
    // Tested for the whole run beforehand: deleting 3 to 5 out of 10 modes leaves 7, which must
    // not be below the minimum.
    if (Count() - (last - first + 1) < codeplug::ModeCountMinimum()) return es::kNotForModel;
    for (int m = first; m <= last; ++m) {
        // The number stays at first because each deletion moves the next mode of the run into that
        // place.
        const int status = codeplug::DeleteMode(first);
        if (status != 0) return status;
    }
    return es::kOk;
}

}  // namespace editor
