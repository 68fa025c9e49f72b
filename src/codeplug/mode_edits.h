// Changes to the modes and scan lists of a decoded codeplug that keep it
// whole: the mode count and the slot count move together, scan list
// members keep pointing at the same modes (or are emptied when their mode
// goes), the per-mode extras move with their modes, and entries past the
// mode count are left empty as a decode leaves them.  Each operation gives
// 0 or the number of the status message that refuses it (editstatus in
// mode_rules.h) and then changes nothing.
#pragma once
#include <cstdint>

#include "codeplug/mode_rules.h"
#include "codeplug/records.h"

namespace codeplug {

// The number of modes the codeplug may hold: at least the
// model's smallest number of mode slots (the image always holds that many,
// so fewer would come back as more) and at most its largest number of
// modes.
int ModeCountMinimum(const Codeplug& cp);
int ModeCountMaximum(const Codeplug& cp);

// More modes repeat the last one; fewer drop the last ones and empty the
// scan list members that named them.  TooManyModes above the maximum, OutOfRange below the
// minimum.
EditError SetModeCount(Codeplug& cp, int count);
// A copy of the last mode after it.  NoRoomToAdd when the codeplug is full.
EditError AddMode(Codeplug& cp);
// A copy of mode n before it (the modes from n on move up one, and so do
// the scan list members that name them).  NoRoomToAdd full, NotValidMode no such mode.
EditError InsertMode(Codeplug& cp, int n);
// Mode n goes; members naming it are emptied, later ones move down one.
// NotForModel when the codeplug holds no more than its minimum,
// NotValidMode no such mode.
EditError DeleteMode(Codeplug& cp, int n);
// Mode `from` (its settings and extras) over mode `to`.  NotValidMode for a mode
// that does not exist.
EditError CopyMode(Codeplug& cp, int from, int to);

// Member k (1..8) of scan list l (1..34) := mode (0 empties it).  NotValidMode
// for a mode that does not exist, Duplicate for a mode the list already
// holds.
EditError SetScanMember(Codeplug& cp, int list, int member, int mode);
// The mode into the first empty member.  ScanListFull when the list is full
// (whatever the mode), NotValidMode, Duplicate.
EditError AddScanMember(Codeplug& cp, int list, int mode);
// The next (or previous) value member k can take: empty, then the modes
// the list does not hold yet, in order, wrapping.
int StepScanMember(const Codeplug& cp, int list, int member, bool up);
void EraseScanList(Codeplug& cp, int list);

// The signalling type (0..4).  The areas of the other types are set as a
// decode leaves them (types 1 and 2 zero, 3 and 4 their defaults) and the
// three option flags only type 1 carries are cleared for the others: the
// image keeps only the one area and those flags only with type 1.
void SetSignallingType(Codeplug& cp, uint8_t type);

}  // namespace codeplug
