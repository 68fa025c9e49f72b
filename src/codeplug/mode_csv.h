// The modes, squelch pairs and scan lists of the decoded codeplug as one CSV
// file, out and back in.  The file has up to three sections, each a header
// row naming its columns and then one row an entry:
//   modes          MODE, RX MHZ, TX MHZ, TX SQUELCH, TX CODE, RX SQUELCH,
//                  RX CODE, SCAN LIST, FLAG 9.7, FLAG 9.6, FLAG 9.0,
//                  VALUE 11, VALUE 12, VALUE 13
//   squelch pairs  SQUELCH PAIR, RX SQUELCH, RX CODE, TX SQUELCH, TX CODE, FLAG
//   scan lists     LIST, MEMBER 1 .. MEMBER 8
// The modes come first (their header is the file's first row); a row whose
// first cell is SQUELCH PAIR or LIST starts that section; blank rows are
// skipped.  Columns are found by name (capitals or not, blanks ignored) in
// any order; a column left out leaves that value as the codeplug has it; an
// unknown or repeated column refuses the file.
//
// Values: frequencies in MHz at the band's step (155.00625), squelch by name
// DKT / INV.DKT / TKT / CSQ, a TKT code as the tone in Hz or a KT code, a
// DKT code as three octal digits, the scan list number 0-32, FLAG 9.x the
// bits of mode slot byte 9 (0 or 1), VALUE 11-13 the slot bytes 11-13
// (0-255), FLAG the pair's flag; scan list members by mode number, blank for
// an empty place.
//
// The mode count follows the rows of the mode section; a row's MODE number
// puts it at that mode (any order), a row without one takes the lowest
// number not given.  New modes start as copies of the last mode before;
// dropped modes leave the scan lists.  Pairs and lists not in the file stay
// as they are.  Every value is checked by the rules the editor's screens
// use; a file with any bad row changes nothing and names the first one.
// Rows are counted as lines of the file: the first is row 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/records.h"

namespace platform {
class DosFs;
}

namespace codeplug {

// The largest CSV file read (a full codeplug writes under 10 KB).
constexpr std::size_t kModeCsvMaxBytes = 65536;

// What a read found: ok, or the row (0 for the file as a whole), the
// column (its name as the header gives it; empty when the row as a whole
// is refused) and why, in at most 38 characters.
struct ModeCsvResult {
    bool ok = false;
    int row = 0;
    std::string column;
    std::string reason;
};

// The decoded codeplug as the file leaves it, before it is applied.
using ModeCsvPlan = Codeplug;

// The CSV text of modes 1..modeCount, the eight squelch pairs and the 34
// scan lists (lines end with CR LF; a blank line between the sections).
std::string WriteModeCsv(const Codeplug& cp);

// Checks the whole file against cp for a radio of bandCode that holds
// minModes to maxModes modes; *plan holds the result only when the result
// is ok.  cp is not changed.
ModeCsvResult ReadModeCsv(const Codeplug& cp, std::string_view bytes, int bandCode, int minModes,
                          int maxModes, ModeCsvPlan& plan);

// The checked file becomes cp.
void ApplyModeCsv(Codeplug& cp, const ModeCsvPlan& plan);

// The files, through the program's drives.  Export: 0 or a negative DOS
// error code.  Import: read, check and apply; nothing changes unless the
// result is ok.
int ExportModeCsv(const Codeplug& cp, platform::DosFs& fs, std::string_view path);
ModeCsvResult ImportModeCsv(Codeplug& cp, platform::DosFs& fs, std::string_view path);

}  // namespace codeplug
