// Operations on a run of modes for the channel grid: copy them, paste them
// over other modes or in between them (also into another codeplug read or
// got later in the session), move them up or down, delete them.  Scan list
// members keep naming the same modes wherever those move.  Each operation
// gives EditError::None or why it is refused (mode_rules.h), and then
// changes nothing.
#pragma once
#include <vector>

#include "codeplug/mode_rules.h"
#include "codeplug/records.h"

namespace codeplug {

// One mode as copied: its settings and its extras (the scan list number
// among them; the scan lists themselves are not part of a copy).
struct CopiedMode {
    ModeEntry entry;
    ModeExtra extra;
};
using ModeClipboard = std::vector<CopiedMode>;

// Modes first..last (1-based, in either order) of cp.
// NotValidMode when one of them does not exist.
EditError CopyModes(const Codeplug& cp, int first, int last, ModeClipboard& out);
// The copied modes over modes at, at+1, ... of cp.  Their frequencies must
// lie in the band of cp (OutsideBand otherwise, BlankReceive for a
// blank receive frequency); NotValidMode when the run would go past the
// last mode.
EditError PasteOver(Codeplug& cp, const ModeClipboard& modes, int at);
// The copied modes put in before mode `at` (count + 1: after the last);
// the modes from `at` on move down, their scan list members with them.
// NoRoomToAdd when the codeplug has no room for all of them.
EditError PasteInsert(Codeplug& cp, const ModeClipboard& modes, int at);
// Modes first..last one place up (towards mode 1) or down; the mode they
// pass takes their old place.  NotValidMode at the first (last) mode.
EditError MoveModes(Codeplug& cp, int first, int last, bool up);
// Modes first..last go; NotForModel when fewer than the model's minimum would be
// left.
EditError DeleteModes(Codeplug& cp, int first, int last);

}  // namespace codeplug
