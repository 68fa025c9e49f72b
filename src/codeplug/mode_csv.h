// The modes of the decoded codeplug as a CSV file, out and back in: one
// header row, then one row a mode with the columns
//   MODE, RX MHZ, TX MHZ, TX SQUELCH, TX CODE, RX SQUELCH, RX CODE, SCAN LIST
// (frequencies in MHz, squelch by name DKT / INV.DKT / TKT / CSQ, a TKT code
// as the tone in Hz or a KT code, a DKT code as three octal digits, the
// scan list number 0-32).  Every row is checked by the mode rules the mode
// screen uses; a file with any bad row changes nothing and names the first
// one.  Rows are counted as lines of the file: the header is row 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/records.h"

namespace platform {
class DosFs;
}

namespace codeplug {

// The largest CSV file read (a full codeplug writes under 6 KB).
constexpr std::size_t kModeCsvMaxBytes = 65536;

struct ModeCsvRow {
    float rxFrequency = 0, txFrequency = 0;  // kHz
    uint8_t txSquelchType = squelch::kCsq;
    CodeText txCode;
    uint8_t rxSquelchType = squelch::kCsq;
    CodeText rxCode;
    uint16_t scanListRef = 0;
};

// What a read found: ok, or the row (0 for the file as a whole) and why,
// in at most 38 characters.
struct ModeCsvResult {
    bool ok = false;
    int row = 0;
    std::string reason;
};

// The CSV text of modes 1..modeCount (lines end with CR LF).
std::string WriteModeCsv();

// Checks the whole file for a radio of bandCode that holds minModes to
// maxModes modes; rows holds the modes only when the result is ok.
ModeCsvResult ReadModeCsv(std::string_view bytes, int bandCode, int minModes, int maxModes,
                          std::vector<ModeCsvRow>& rows);

// The checked rows become modes 1..n of the decoded codeplug: the mode
// count follows the row count (as SetModeCount changes it), and each mode
// keeps the flags and values the file does not hold (a new mode those of
// the last mode before).  rows must be a result of ReadModeCsv for this
// codeplug.
void ApplyModeCsv(const std::vector<ModeCsvRow>& rows);

// The files, through the program's drives.  Export: 0 or a negative DOS
// error code.  Import: read, check and apply; nothing changes unless the
// result is ok.
int ExportModeCsv(platform::DosFs& fs, std::string_view path);
ModeCsvResult ImportModeCsv(platform::DosFs& fs, std::string_view path);

}  // namespace codeplug
