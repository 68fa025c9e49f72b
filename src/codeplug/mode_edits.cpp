/*
 * Edits the modes of a decoded codeplug in place, along with the scan lists that refer to them by
 * number. Mode and list numbers start at 1, while the arrays start at 0; a scan member of 0 is an
 * empty place. Operations that return an EditError make their checks before the first write, so a
 * refused edit leaves the codeplug as it was. Edits that change the mode count also correct the
 * scan lists, so members keep pointing at the same modes or become empty.
 */
#include "codeplug/mode_edits.h"

#include <algorithm>

#include "codeplug/mode_rules.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"

namespace codeplug {
namespace {

// Clamped because the result bounds loops and array indexes here.
int Count(const Codeplug& cp) { return std::clamp<int>(cp.personality.modeCount, 0, kMaxModes); }

void SetCount(Codeplug& cp, int n) {
    cp.personality.modeCount = static_cast<int8_t>(n);
    cp.personality.slotCount = static_cast<uint8_t>(n);
}

// Modes past the count are empty, as a decode leaves them.
void ClearFrom(Codeplug& cp, int first) {
    for (int m = std::max(first, 1); m <= kMaxModes; ++m) {
        cp.personality.modes[m - 1] = ModeEntry{};
        cp.radioWide.modeExtras[m - 1] = ModeExtra{};
    }
}

// A mode's data lies in two parallel arrays; copying just one would mix two modes.
void CopyEntry(Codeplug& cp, int from, int to) {
    cp.personality.modes[to - 1] = cp.personality.modes[from - 1];
    cp.radioWide.modeExtras[to - 1] = cp.radioWide.modeExtras[from - 1];
}

bool ModeExists(const Codeplug& cp, int m) { return m >= 1 && m <= Count(cp); }
bool ListExists(int l) { return l >= 1 && l <= kScanLists; }

// The caller must have checked the list number, as it is used as an index unchecked.
bool ListHolds(const Codeplug& cp, int list, int mode) {
    for (uint16_t v : cp.radioWide.scanLists[list - 1])
        if (v == mode) return true;
    return false;
}

}  // namespace

int ModeCountMinimum(const Codeplug& cp) { return std::clamp<int>(cp.radioWide.minSlots, 1, kMaxModes); }
int ModeCountMaximum(const Codeplug& cp) {
    // The minimum is the lower bound, so the clamp's limits can't cross; a stored maximum below it
    // yields the minimum.
    return std::clamp<int>(cp.radioWide.maxModes, ModeCountMinimum(cp), kMaxModes);
}

EditError SetModeCount(Codeplug& cp, int count) {
    if (count > ModeCountMaximum(cp)) return EditError::TooManyModes;
    if (count < ModeCountMinimum(cp)) return EditError::OutOfRange;
    // A codeplug that came with no modes grows from its first entry.
    const int old = std::max(Count(cp), 1);
    // Going from 3 modes to 5 makes modes 4 and 5 copies of mode 3.
    for (int m = old + 1; m <= count; ++m) CopyEntry(cp, old, m);
    for (ScanList& list : cp.radioWide.scanLists)
        for (uint16_t& v : list)
            if (v > count) v = 0;
    SetCount(cp, count);
    ClearFrom(cp, count + 1);
    return EditError::None;
}

EditError AddMode(Codeplug& cp) {
    if (Count(cp) >= ModeCountMaximum(cp)) return EditError::NoRoomToAdd;
    return SetModeCount(cp, Count(cp) + 1);
}

EditError InsertMode(Codeplug& cp, int n) {
    if (!ModeExists(cp, n)) return EditError::NotValidMode;
    if (Count(cp) >= ModeCountMaximum(cp)) return EditError::NoRoomToAdd;
    const int old = Count(cp);
    // Runs from the top down so no entry is overwritten before it has moved. Inserting at 3 of 5
    // copies 5 to 6, 4 to 5 and 3 to 4; mode 3 stays, so the new mode starts as its twin, and list
    // members that named 3 now name 4.
    for (int m = old; m >= n; --m) CopyEntry(cp, m, m + 1);
    for (ScanList& list : cp.radioWide.scanLists)
        for (uint16_t& v : list)
            if (v >= n) ++v;
    SetCount(cp, old + 1);
    return EditError::None;
}

EditError DeleteMode(Codeplug& cp, int n) {
    if (!ModeExists(cp, n)) return EditError::NotValidMode;
    if (Count(cp) <= ModeCountMinimum(cp)) return EditError::NotForModel;
    const int old = Count(cp);
    // Runs upward, the reverse of an insert. Deleting 2 of 4 moves 3 to 2 and 4 to 3; members
    // naming 2 become empty, 3 becomes 2, and the old place 4 is cleared below.
    for (int m = n; m < old; ++m) CopyEntry(cp, m + 1, m);
    for (ScanList& list : cp.radioWide.scanLists)
        for (uint16_t& v : list) {
            if (v == n)
                v = 0;
            else if (v > n)
                --v;
        }
    SetCount(cp, old - 1);
    ClearFrom(cp, old);
    return EditError::None;
}

EditError CopyMode(Codeplug& cp, int from, int to) {
    if (!ModeExists(cp, from) || !ModeExists(cp, to)) return EditError::NotValidMode;
    CopyEntry(cp, from, to);
    return EditError::None;
}

EditError SetScanMember(Codeplug& cp, int list, int member, int mode) {
    if (!ListExists(list) || member < 1 || member > kScanMembers) return EditError::OutOfRange;
    uint16_t& slot = cp.radioWide.scanLists[list - 1][member - 1];
    if (mode == 0) {
        slot = 0;
        return EditError::None;
    }
    if (!ModeExists(cp, mode)) return EditError::NotValidMode;
    // Storing the mode the place already holds is no duplicate.
    if (slot != mode && ListHolds(cp, list, mode)) return EditError::Duplicate;
    slot = static_cast<uint16_t>(mode);
    return EditError::None;
}

EditError AddScanMember(Codeplug& cp, int list, int mode) {
    if (!ListExists(list)) return EditError::OutOfRange;
    ScanList& members = cp.radioWide.scanLists[list - 1];
    auto empty = std::find(members.begin(), members.end(), uint16_t{0});
    // Tested before the mode, so a full list reports ScanListFull even for an invalid mode.
    if (empty == members.end()) return EditError::ScanListFull;
    if (!ModeExists(cp, mode)) return EditError::NotValidMode;
    if (ListHolds(cp, list, mode)) return EditError::Duplicate;
    *empty = static_cast<uint16_t>(mode);
    return EditError::None;
}

// Finds the next value for a place without storing it, skipping modes the list already holds. With
// 5 modes, stepping up from 2 when 3 is held gives 4; above 5 comes 0, which may repeat.
int StepScanMember(const Codeplug& cp, int list, int member, bool up) {
    if (!ListExists(list) || member < 1 || member > kScanMembers) return 0;
    const int current = cp.radioWide.scanLists[list - 1][member - 1];
    const int n = Count(cp);
    int v = current;
    for (int tries = 0; tries <= n + 1; ++tries) {
        v = up ? (v >= n ? 0 : v + 1) : (v <= 0 ? n : v - 1);
        if (v == 0 || v == current || !ListHolds(cp, list, v)) return v;
    }
    return current;
}

void EraseScanList(Codeplug& cp, int list) {
    if (ListExists(list)) cp.radioWide.scanLists[list - 1].fill(0);
}

// Settings of the types not chosen are reset, so type 0 resets all four groups; choosing the
// current type again keeps its own.
void SetSignallingType(Codeplug& cp, uint8_t type) {
    if (type > 4) return;
    cp.signallingType = type;
    if (type != 1) {
        cp.radioWide.sig1 = Sig1Settings{};
        cp.radioWide.opt33b7 = cp.radioWide.opt33b1 = cp.radioWide.opt33b2 = 0;
    }
    if (type != 2) cp.radioWide.sig2 = Sig2Settings{};
    if (type != 3) cp.radioWide.sig3 = DefaultSig3Settings();
    if (type != 4) cp.radioWide.sig4 = DefaultSig4Settings();
}

}  // namespace codeplug
