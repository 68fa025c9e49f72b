/*
 * Edits the modes and scan lists held in the global personality and radioWide records. Editing
 * calls make their checks before the first write, so a refused edit leaves both records as they
 * were. Mode and list numbers start at 1 and index arrays from 0, and a scan list member of 0 is
 * an empty place. When modes move, the entries, their extras, the scan list members and the two
 * counts have to change together. StepScanMember only computes a value, which the caller then has
 * to store.
 */
#include "codeplug/mode_edits.h"

#include <algorithm>

#include "codeplug/mode_rules.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"

namespace codeplug {
namespace {

int Count() { return std::clamp<int>(personality.modeCount, 0, kMaxModes); }

void SetCount(int n) {
    personality.modeCount = static_cast<int8_t>(n);
    personality.slotCount = static_cast<uint8_t>(n);
}

// Modes past the count are empty, as a decode leaves them.
void ClearFrom(int first) {
    for (int m = std::max(first, 1); m <= kMaxModes; ++m) {
        personality.modes[m - 1] = ModeEntry{};
        radioWide.modeExtras[m - 1] = ModeExtra{};
    }
}

void CopyEntry(int from, int to) {
    personality.modes[to - 1] = personality.modes[from - 1];
    radioWide.modeExtras[to - 1] = radioWide.modeExtras[from - 1];
}

bool ModeExists(int m) { return m >= 1 && m <= Count(); }
bool ListExists(int l) { return l >= 1 && l <= kScanLists; }

// The list number is not checked here, so callers test ListExists first. A mode of 0 would match
// any empty place.
bool ListHolds(int list, int mode) {
    for (uint16_t v : radioWide.scanLists[list - 1])
        if (v == mode) return true;
    return false;
}

}  // namespace

int ModeCountMinimum() { return std::clamp<int>(radioWide.minSlots, 1, kMaxModes); }
int ModeCountMaximum() {
    // Using the minimum as the lower bound keeps the clamp valid: a stored maximum below the
    // minimum yields the minimum.
    return std::clamp<int>(radioWide.maxModes, ModeCountMinimum(), kMaxModes);
}

int SetModeCount(int count) {
    if (count > ModeCountMaximum()) return editstatus::kTooManyModes;
    if (count < ModeCountMinimum()) return editstatus::kOutOfRange;
    // A codeplug that came with no modes grows from its first entry.
    const int old = std::max(Count(), 1);
    for (int m = old + 1; m <= count; ++m) CopyEntry(old, m);
    for (ScanList& list : radioWide.scanLists)
        for (uint16_t& v : list)
            if (v > count) v = 0;
    SetCount(count);
    ClearFrom(count + 1);
    return editstatus::kOk;
}

int AddMode() {
    if (Count() >= ModeCountMaximum()) return editstatus::kNoRoomToAdd;
    return SetModeCount(Count() + 1);
}

int InsertMode(int n) {
    if (!ModeExists(n)) return editstatus::kNotValidMode;
    if (Count() >= ModeCountMaximum()) return editstatus::kNoRoomToAdd;
    const int old = Count();
    // Copying runs from the top down so that no entry is overwritten before it has moved. With
    // three modes and n = 2, 3 goes to 4 and 2 to 3; mode 2 keeps its contents and so is the copy.
    for (int m = old; m >= n; --m) CopyEntry(m, m + 1);
    for (ScanList& list : radioWide.scanLists)
        for (uint16_t& v : list)
            if (v >= n) ++v;
    SetCount(old + 1);
    return editstatus::kOk;
}

int DeleteMode(int n) {
    if (!ModeExists(n)) return editstatus::kNotValidMode;
    if (Count() <= ModeCountMinimum()) return editstatus::kNotForModel;
    const int old = Count();
    // Here the copying runs upwards, for the same reason. Deleting 2 of four modes moves 3 to 2
    // and 4 to 3; members 2, 3, 4 become 0, 2, 3, and the leftover entry 4 is cleared.
    for (int m = n; m < old; ++m) CopyEntry(m + 1, m);
    for (ScanList& list : radioWide.scanLists)
        for (uint16_t& v : list) {
            if (v == n)
                v = 0;
            else if (v > n)
                --v;
        }
    SetCount(old - 1);
    ClearFrom(old);
    return editstatus::kOk;
}

int CopyMode(int from, int to) {
    if (!ModeExists(from) || !ModeExists(to)) return editstatus::kNotValidMode;
    CopyEntry(from, to);
    return editstatus::kOk;
}

int SetScanMember(int list, int member, int mode) {
    if (!ListExists(list) || member < 1 || member > kScanMembers) return editstatus::kOutOfRange;
    uint16_t& slot = radioWide.scanLists[list - 1][member - 1];
    if (mode == 0) {
        slot = 0;
        return editstatus::kOk;
    }
    if (!ModeExists(mode)) return editstatus::kNotValidMode;
    // Storing the mode a place already holds is no duplicate, hence the slot test.
    if (slot != mode && ListHolds(list, mode)) return editstatus::kDuplicate;
    slot = static_cast<uint16_t>(mode);
    return editstatus::kOk;
}

int AddScanMember(int list, int mode) {
    if (!ListExists(list)) return editstatus::kOutOfRange;
    ScanList& members = radioWide.scanLists[list - 1];
    auto empty = std::find(members.begin(), members.end(), uint16_t{0});
    if (empty == members.end()) return editstatus::kScanListFull;
    if (!ModeExists(mode)) return editstatus::kNotValidMode;
    if (ListHolds(list, mode)) return editstatus::kDuplicate;
    *empty = static_cast<uint16_t>(mode);
    return editstatus::kOk;
}

int StepScanMember(int list, int member, bool up) {
    if (!ListExists(list) || member < 1 || member > kScanMembers) return 0;
    const int current = radioWide.scanLists[list - 1][member - 1];
    const int n = Count();
    int v = current;
    // The pass count bounds the search to one full cycle of 0..n. With three modes and a list
    // holding 1 and 2, stepping up from 1 skips 2 and gives 3, then 0.
    for (int tries = 0; tries <= n + 1; ++tries) {
        v = up ? (v >= n ? 0 : v + 1) : (v <= 0 ? n : v - 1);
        if (v == 0 || v == current || !ListHolds(list, v)) return v;
    }
    return current;
}

void EraseScanList(int list) {
    if (ListExists(list)) radioWide.scanLists[list - 1].fill(0);
}

void SetSignallingType(uint8_t type) {
    if (type > 4) return;
    globals.signallingType = type;
    // The chosen type's own area keeps its contents; type 0 resets all four.
    if (type != 1) {
        radioWide.sig1 = Sig1Settings{};
        radioWide.opt33b7 = radioWide.opt33b1 = radioWide.opt33b2 = 0;
    }
    if (type != 2) radioWide.sig2 = Sig2Settings{};
    if (type != 3) radioWide.sig3 = DefaultSig3Settings();
    if (type != 4) radioWide.sig4 = DefaultSig4Settings();
}

}  // namespace codeplug
