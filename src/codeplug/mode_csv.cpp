/*
 * Turns a codeplug's modes, squelch pairs and scan lists into one CSV text of three sections, and
 * reads such a text back. Reading goes in stages: the bytes are checked as text, split into lines
 * and cells, sorted into sections under their headers, and then applied row by row to a draft of
 * the records. Sections and columns may be left out, and the draft then keeps or derives their
 * values. The first error ends the read and is returned with its row and column. The codeplug
 * itself changes only when a finished plan is applied.
 */
#include "codeplug/mode_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "codeplug/fields.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "platform/dosfs.h"

namespace codeplug {
namespace {

// Row 0 stands for the file as a whole, and an empty column for a row without one cell to blame.
// The reason is cut to 38 characters, so a longer text loses its end.
ModeCsvResult Bad(int row, std::string_view column, std::string_view reason) {
    ModeCsvResult r;
    r.ok = false;
    r.row = row;
    r.column = std::string(column);
    r.reason = std::string(reason.substr(0, 38));
    return r;
}

ModeCsvResult BadStatus(int row, std::string_view column, EditError why) {
    return Bad(row, column, EditErrorText(why));
}

ModeCsvResult Ok() {
    ModeCsvResult r;
    r.ok = true;
    return r;
}

// Text a person's editor or a spreadsheet writes: well-formed UTF-8 without
// control characters other than tab, CR and LF.
bool IsText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
            if (c == 0x7F) return false;
            ++i;
            continue;
        }
        int more = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + more and must lie below the size. A two-byte
        // lead as the final byte gives (size - 1) + 1 = size and is refused before anything is
        // read past the end.
        if (i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<uint8_t>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 +
            // 0x29 = 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) ||
            (more == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// The result is a view into the caller's text and must not outlive it. Line ends are not trimmed
// here; Lines takes those off.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One line split at commas; a field in double quotes may hold commas, and
// "" in it stands for one quote.  false for a quote left open.
bool SplitLine(std::string_view line, std::vector<std::string>& out) {
    out.clear();
    std::string field;
    // quoted holds between the two quotes. wasQuoted stays set until the next comma, so that
    // blanks inside the quotes survive untrimmed and text after the closing quote can be refused.
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.push_back(c);
            }
        } else if (c == '"' && Trim(field).empty() && !wasQuoted) {
            // Drops the blanks that stood before the opening quote. A quote counts as opening only
            // while the field is still blank.
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == ',') {
            out.push_back(std::string(wasQuoted ? std::string_view(field) : Trim(field)));
            field.clear();
            wasQuoted = false;
        } else if (wasQuoted) {
            if (c != ' ' && c != '\t') return false;  // text after a closing quote
        } else {
            // A quote in the middle of unquoted text also ends up here and is kept as an ordinary
            // character.
            field.push_back(c);
        }
    }
    if (quoted) return false;
    // The last field has no comma behind it, so it is added after the loop. A line that ends in a
    // comma therefore yields one more, empty cell.
    out.push_back(std::string(wasQuoted ? std::string_view(field) : Trim(field)));
    return true;
}

bool ParseWhole(std::string_view s, long& v) {
    s = Trim(s);
    // The limit of four digits keeps the value at 9999 or below, so the sum cannot overflow. A
    // sign is not a digit, so no negative number comes out and callers need no test for one. After
    // a false return v may hold the digits read so far and must not be used.
    if (s.empty() || s.size() > 4) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The comparison includes the size, so a text that ends in LF gives a last empty line, which
    // is popped below, as is the one line of an empty text. Empty lines in the middle stay in the
    // result, so that index + 1 is the row number in the file. The lines are views into bytes.
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == bytes.size()) break;
        start = end + 1;
    }
    // Empty lines at the end of the file are no rows.
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
    return lines;
}

// Makes names compare equal whatever their blanks and ASCII case: "Squelch pair" and "SQUELCHPAIR"
// both become the latter. Both sides of a comparison have to go through it.
std::string Normal(std::string_view name) {
    std::string n;
    for (char c : name) {
        if (c == ' ' || c == '\t') continue;
        n.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c);
    }
    return n;
}

enum class Section { Modes, Pairs, Lists };

// Columns of each section, by their names as written.
using K = FieldKey;
// The values of ModeColumn index this array, and WriteModeCsv writes its cells in the same order,
// so the three must be changed together.
constexpr std::array<std::string_view, 14> kModeColumns{
    "MODE",
    FieldOf(K::RxFrequency).csvColumn,
    FieldOf(K::TxFrequency).csvColumn,
    FieldOf(K::TxSquelch).csvColumn,
    FieldOf(K::TxSquelch).csvCode,
    FieldOf(K::RxSquelch).csvColumn,
    FieldOf(K::RxSquelch).csvCode,
    FieldOf(K::ScanList).csvColumn,
    FieldOf(K::ModeFlag97).csvColumn,
    FieldOf(K::ModeFlag96).csvColumn,
    FieldOf(K::ModeFlag90).csvColumn,
    FieldOf(K::ModeValue11).csvColumn,
    FieldOf(K::ModeValue12).csvColumn,
    FieldOf(K::ModeValue13).csvColumn};
enum ModeColumn { kMode, kRxMhz, kTxMhz, kTxSquelch, kTxCode, kRxSquelch, kRxCode, kScanList,
                  kFlag97, kFlag96, kFlag90, kValue11, kValue12, kValue13 };
// The mode values written as whole numbers, from the scan list column on.
constexpr std::array<FieldKey, 7> kModeValues{K::ScanList,    K::ModeFlag97,  K::ModeFlag96, K::ModeFlag90,
                                              K::ModeValue11, K::ModeValue12, K::ModeValue13};
// 7 + 7 = 14: the value columns must run to the end of the table. This catches an entry missing
// from one of the two arrays, but not two entries in a different order.
static_assert(kScanList + kModeValues.size() == kModeColumns.size());
constexpr std::array<std::string_view, 6> kPairColumns{
    "SQUELCH PAIR",
    FieldOf(K::PairRxSquelch).csvColumn,
    FieldOf(K::PairRxSquelch).csvCode,
    FieldOf(K::PairTxSquelch).csvColumn,
    FieldOf(K::PairTxSquelch).csvCode,
    FieldOf(K::PairFlag).csvColumn};
// Indexes kPairColumns, so the order must be the same in both.
enum PairColumn { kPair, kPairRxSquelch, kPairRxCode, kPairTxSquelch, kPairTxCode, kPairFlag };
// MEMBER k stands at index k, which lets the reader use the member number itself as the column
// number.
constexpr std::array<std::string_view, 9> kListColumns{
    "LIST", "MEMBER 1", "MEMBER 2", "MEMBER 3", "MEMBER 4", "MEMBER 5", "MEMBER 6", "MEMBER 7", "MEMBER 8"};

template <std::size_t N>
int ColumnIndex(const std::array<std::string_view, N>& names, std::string_view cell) {
    const std::string n = Normal(cell);
    for (std::size_t i = 0; i < N; ++i)
        if (n == Normal(names[i])) return static_cast<int>(i);
    return -1;
}

// The section a row starts, if its first cell names one.
bool StartsSection(const std::vector<std::string>& cols, Section& section) {
    // section is written only when a section name is found; Split relies on this to keep Modes as
    // its default. The modes' own header is not recognised here, so that section can only be the
    // first one in a file.
    if (cols.empty()) return false;
    const std::string first = Normal(cols[0]);
    if (first == Normal(kPairColumns[0])) {
        section = Section::Pairs;
        return true;
    }
    if (first == Normal(kListColumns[0])) {
        section = Section::Lists;
        return true;
    }
    return false;
}

// A row that names columns (one of its cells past the first is a column
// name of a section, which no value is) but whose first cell starts no
// section: a section header misspelt ("SQUELCH PAIRS"), not a row of
// values.
bool NamesColumns(const std::vector<std::string>& cols) {
    for (std::size_t i = 1; i < cols.size(); ++i)
        if (ColumnIndex(kModeColumns, cols[i]) >= 0 || ColumnIndex(kPairColumns, cols[i]) >= 0 ||
            ColumnIndex(kListColumns, cols[i]) >= 0)
            return true;
    return false;
}

// A section's header: where each known column sits in the row (-1 when it
// is left out).
struct Header {
    Section section = Section::Modes;
    int row = 0;
    // ReadHeader gives it one entry for each column the section knows. Has must not be called
    // before that, as the vector is still empty.
    std::vector<int> at;  // by column, the cell index
    std::size_t cells = 0;
    bool Has(int column) const { return at[static_cast<std::size_t>(column)] >= 0; }
};

template <std::size_t N>
ModeCsvResult ReadHeader(const std::array<std::string_view, N>& names, const std::vector<std::string>& cols,
                         int row, Header& h) {
    h.row = row;
    h.cells = cols.size();
    h.at.assign(N, -1);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const int c = ColumnIndex(names, cols[i]);
        // Tested ahead of the unknown name because an empty cell matches no column either. A comma
        // at the end of the header row is refused here.
        if (Trim(cols[i]).empty()) return Bad(row, "", "Empty Column Name.");
        if (c < 0) return Bad(row, cols[i], "Unknown Column.");
        // Names are compared after Normal, so "Mode" and "MODE" in one header count as the same
        // column twice. Accepting both would leave open which cell is meant.
        if (h.at[static_cast<std::size_t>(c)] >= 0) return Bad(row, cols[i], "Repeated Column.");
        h.at[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
    return Ok();
}

// One data row of a section, its cells by column.
struct Row {
    // Both pointers refer to the parsed file, so a Row must not outlive the Parsed it was made
    // from.
    const Header* header;
    const std::vector<std::string>* cells;
    int row;
    // Only for a column that the header Has: a column left out holds -1, which is no index into
    // the cells. That the position also exists in this row is ensured by CheckCells.
    const std::string& Cell(int column) const {
        return (*cells)[static_cast<std::size_t>(header->at[static_cast<std::size_t>(column)])];
    }
};

// A whole number of the field table in its column, within the field's
// range, into field `key` of entry `index` of cp.
ModeCsvResult ParseValue(const Row& r, int column, std::string_view name, FieldKey key, Codeplug& cp,
                         int index) {
    const FieldInfo& f = FieldOf(key);
    long v = 0;
    if (!ParseWhole(r.Cell(column), v)) return BadStatus(r.row, name, EditError::NotValidEntry);
    // Only the upper limit is tested, since ParseWhole gives no negative number. The field is set
    // after both tests, and index is the 1-based mode or pair number.
    if (v > f.max) return BadStatus(r.row, name, EditError::OutOfRange);
    f.set(cp, index, v);
    return Ok();
}

ModeCsvResult ParseMhz(const Row& r, int column, std::string_view name, int bandCode, bool receive,
                       float& kHz) {
    // A number outside the model's band is told as such before its raster.
    const std::string_view text = Trim(r.Cell(column));
    const std::size_t point = text.find('.');
    long whole = 0;
    // Tells whether the text at least has the form of a decimal number: one to four digits before
    // the point and nothing but digits after it. Without a point, substr takes the whole text.
    const bool number = ParseWhole(text.substr(0, point), whole) &&
                        (point == std::string_view::npos ||
                         text.find_first_not_of("0123456789", point + 1) == std::string_view::npos);
    const BandLimit limits = BandLimitsOf(static_cast<uint8_t>(bandCode));
    float v = 0.0f;
    const uint16_t error = ParseFrequencyAtStep(text, bandCode, v);
    // A refused text that still looks like a number goes on to the band test, so that one far
    // outside the band is reported as that and not as badly written. Other refused text, and a
    // number whose whole part is 0, stops here.
    if (error != 0 && !(number && whole > 0)) return BadStatus(r.row, name, EditError::NotValidEntry);
    // The value 0 stands for a blank frequency. A mode may go without a transmit frequency but not
    // without a receive one.
    if (error == 0 && v == 0.0f) {
        if (receive) return BadStatus(r.row, name, EditError::BlankReceive);
        kHz = 0.0f;
        return Ok();
    }
    // The limits in tenths of MHz; the text's whole MHz and first decimal
    // tell, whatever digits follow.
    const int64_t hz = error == 0 ? std::llround(static_cast<double>(v) * 1000.0)
                                  : int64_t(whole) * 1000000 + (point != std::string_view::npos && point + 1 < text.size()
                                                                    ? (text[point + 1] - '0') * 100000
                                                                    : 0);
    // Limits in tenths of MHz become Hz by 100000: 4700 gives 470000000. A refused text such as
    // 470.123 is compared as 470 * 1000000 + 1 * 100000 = 470100000 Hz. Both limits belong to the
    // band.
    if (hz < int64_t(limits.lower) * 100000 || hz > int64_t(limits.upper) * 100000)
        return BadStatus(r.row, name, EditError::OutsideBand);
    // The number lies within the limits, yet the parser refused it, so the entry itself is
    // reported.
    if (error != 0) return BadStatus(r.row, name, EditError::NotValidEntry);
    kHz = v;
    return Ok();
}

// One direction's squelch: the type column and the code column, either of
// them left out.  A type changed without a code gets the code the editor
// gives a new type.
ModeCsvResult ParseDirection(const Row& r, int typeColumn, int codeColumn, bool receive, uint8_t& type,
                             CodeText& code) {
    const std::string_view typeName = r.header->section == Section::Modes
                                          ? kModeColumns[static_cast<std::size_t>(typeColumn)]
                                          : kPairColumns[static_cast<std::size_t>(typeColumn)];
    const std::string_view codeName = r.header->section == Section::Modes
                                          ? kModeColumns[static_cast<std::size_t>(codeColumn)]
                                          : kPairColumns[static_cast<std::size_t>(codeColumn)];
    // Starts from the type held now, so that a code column without a type column is checked by the
    // rules of the existing type. With neither column in the file, type and code both stay as they
    // are.
    uint8_t newType = type;
    if (r.header->Has(typeColumn)) {
        newType = SquelchTypeFromName(r.Cell(typeColumn));
        if (newType == 0) return Bad(r.row, typeName, "Unknown Squelch Type.");
    }
    if (r.header->Has(codeColumn)) {
        CodeText c;
        // The code is checked against the row's new type, not the old one, and goes into a
        // temporary first, so a refused code leaves the old one in place.
        if (const EditError st = ParseSquelchCode(newType, r.Cell(codeColumn), receive, c); st != EditError::None)
            return BadStatus(r.row, codeName, st);
        code = c;
    } else if (newType != type) {
        code = DefaultSquelchCode(newType);
    }
    type = newType;
    return Ok();
}

// The row's number in its key column: 0 when blank (the next free one).
ModeCsvResult ParseNumber(const Row& r, int column, std::string_view name, int count, EditError notValid,
                          std::vector<bool>& taken, int& number) {
    number = 0;
    // A key column left out and a blank cell in it mean the same. The Has test has to come first,
    // because Cell cannot be used for a missing column.
    if (!r.header->Has(column) || Trim(r.Cell(column)).empty()) return Ok();
    long v = 0;
    if (!ParseWhole(r.Cell(column), v) || v < 1 || v > count) return BadStatus(r.row, name, notValid);
    // taken has count + 1 entries and is indexed by the number itself, entry 0 being unused; the
    // range test above keeps v inside it.
    if (taken[static_cast<std::size_t>(v)]) return BadStatus(r.row, name, EditError::Duplicate);
    taken[static_cast<std::size_t>(v)] = true;
    number = static_cast<int>(v);
    return Ok();
}

// Gives the lowest number not yet taken and marks it, or 0 when there is none. With rows numbered
// blank, 1, blank, the first gets 2 and the last gets 3.
int NextFree(std::vector<bool>& taken) {
    for (std::size_t i = 1; i < taken.size(); ++i) {
        if (!taken[i]) {
            taken[i] = true;
            return static_cast<int>(i);
        }
    }
    return 0;
}

ModeCsvResult ApplyModeRow(const Row& r, int bandCode, Codeplug& cp, int m) {
    const auto name = [](int c) { return kModeColumns[static_cast<std::size_t>(c)]; };
    // A reference into cp, filled field by field. A refusal halfway leaves the entry partly
    // changed, which is why the caller passes its draft and drops it on an error.
    ModeEntry& e = cp.personality.modes[static_cast<std::size_t>(m - 1)];
    ModeCsvResult res = Ok();
    if (r.header->Has(kRxMhz) && !(res = ParseMhz(r, kRxMhz, name(kRxMhz), bandCode, true, e.rxFrequency)).ok)
        return res;
    if (r.header->Has(kTxMhz) && !(res = ParseMhz(r, kTxMhz, name(kTxMhz), bandCode, false, e.txFrequency)).ok)
        return res;
    if (!(res = ParseDirection(r, kTxSquelch, kTxCode, false, e.txSquelchType, e.txCode)).ok) return res;
    if (!(res = ParseDirection(r, kRxSquelch, kRxCode, true, e.rxSquelchType, e.rxCode)).ok) return res;
    for (std::size_t i = 0; i < kModeValues.size(); ++i) {
        // Works because kModeValues lists its fields in the order of the columns from kScanList
        // on: i = 0 is the scan list, i = 1 the column after it.
        const int column = kScanList + static_cast<int>(i);
        if (r.header->Has(column) && !(res = ParseValue(r, column, name(column), kModeValues[i], cp, m)).ok)
            return res;
    }
    return Ok();
}

// The mode count becomes `count`: new modes copy the last one, members that
// name a dropped mode are emptied, entries past the count are empty.
void ChangeModeCount(ModeCsvPlan& plan, int count) {
    PersonalityRecord& p = plan.personality;
    RadioWideRecord& w = plan.radioWide;
    // At least 1, so that old - 1 is a valid index even for a codeplug without modes; the first
    // slot then serves as the pattern.
    const int old = std::max(std::clamp<int>(p.modeCount, 0, kMaxModes), 1);
    // From 3 modes to 5, modes 4 and 5 start as copies of 3. From 5 to 2 this loop does nothing,
    // and the ones below empty members above 2 and clear the slots from 3 on. count must lie in
    // 1..kMaxModes, as it is used for indexing.
    for (int m = old + 1; m <= count; ++m) {
        p.modes[static_cast<std::size_t>(m - 1)] = p.modes[static_cast<std::size_t>(old - 1)];
        w.modeExtras[static_cast<std::size_t>(m - 1)] = w.modeExtras[static_cast<std::size_t>(old - 1)];
    }
    for (ScanList& list : w.scanLists)
        for (uint16_t& v : list)
            if (v > count) v = 0;
    for (int m = count + 1; m <= kMaxModes; ++m) {
        p.modes[static_cast<std::size_t>(m - 1)] = ModeEntry{};
        w.modeExtras[static_cast<std::size_t>(m - 1)] = ModeExtra{};
    }
    // The two counts are set together so that they agree. They differ in type, and the signed one
    // holds no more than 127.
    p.modeCount = static_cast<int8_t>(count);
    p.slotCount = static_cast<uint8_t>(count);
}

struct Line {
    int row;
    std::vector<std::string> cells;
};

struct Parsed {
    // The flags tell a section that is there without rows from one that is not in the file. For
    // the modes the first is an error, while the second leaves them alone.
    bool hasModes = false, hasPairs = false, hasLists = false;
    Header modes, pairs, lists;
    std::vector<Line> modeRows, pairRows, listRows;
};

// The number of cells must match exactly, because Row::Cell uses the header's positions without a
// range check of its own. A row shortened by its trailing commas is therefore refused, not filled
// up.
ModeCsvResult CheckCells(const Header& h, const Line& l) {
    if (l.cells.size() > h.cells) return Bad(l.row, "", "Too Many Columns.");
    if (l.cells.size() < h.cells) return Bad(l.row, "", "Too Few Columns.");
    return Ok();
}

ModeCsvResult Split(std::string_view bytes, Parsed& p) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty()) return Bad(1, "", "No Header Row.");
    Section current = Section::Modes;
    std::vector<std::string> cols;
    bool started = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // Blank lines are passed over but still counted, as row comes from the line's index. A
        // reported row thus matches the line number in an editor.
        if (Trim(lines[i]).empty()) continue;
        if (!SplitLine(lines[i], cols)) return Bad(row, "", "Quote Not Closed.");
        // The first row is a header: the modes' unless it names another
        // section.
        Section next = Section::Modes;
        if (StartsSection(cols, next) || !started) {
            started = true;
            current = next;
            // Refers to the flag of the section just started, so one test and one assignment serve
            // all three. A second header of the same section would otherwise overwrite the first,
            // under which rows may already be stored.
            bool& has = next == Section::Modes ? p.hasModes : next == Section::Pairs ? p.hasPairs : p.hasLists;
            if (has) return Bad(row, cols[0], "Repeated Section.");
            has = true;
            ModeCsvResult r = next == Section::Modes   ? ReadHeader(kModeColumns, cols, row, p.modes)
                              : next == Section::Pairs ? ReadHeader(kPairColumns, cols, row, p.pairs)
                                                       : ReadHeader(kListColumns, cols, row, p.lists);
            if (!r.ok) return r;
            (next == Section::Modes ? p.modes : next == Section::Pairs ? p.pairs : p.lists).section = next;
            continue;
        }
        if (NamesColumns(cols)) return Bad(row, cols[0], "Unknown Section.");
        // Copies the cells, because cols is filled again for the next line.
        Line l{row, cols};
        const Header& h = current == Section::Modes ? p.modes : current == Section::Pairs ? p.pairs : p.lists;
        ModeCsvResult r = CheckCells(h, l);
        if (!r.ok) return r;
        (current == Section::Modes ? p.modeRows : current == Section::Pairs ? p.pairRows : p.listRows)
            .push_back(std::move(l));
    }
    return Ok();
}

}  // namespace

std::string WriteModeCsv(const Codeplug& cp) {
    std::string out;
    // Names and cells are written without quotes, so a comma inside a name or a code text would
    // shift the cells behind it when the file is read.
    auto header = [&out](const auto& names) {
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + std::string(names[i]);
        out += "\r\n";
    };
    const int band = cp.radioWide.bandCode;
    header(kModeColumns);
    const int n = std::clamp<int>(cp.personality.modeCount, 0, kMaxModes);
    for (int m = 1; m <= n; ++m) {
        const ModeEntry& e = cp.personality.modes[static_cast<std::size_t>(m - 1)];
        out += std::to_string(m) + "," + FrequencyTextAtStep(e.rxFrequency, band) + "," +
               FrequencyTextAtStep(e.txFrequency, band) + "," + std::string(SquelchName(e.txSquelchType)) +
               "," + SquelchCodeText(e.txSquelchType, e.txCode) + "," +
               std::string(SquelchName(e.rxSquelchType)) + "," +
               SquelchCodeText(e.rxSquelchType, e.rxCode);
        // Uses the same table as the reader, so a field added there is written and read in the
        // same place.
        for (FieldKey k : kModeValues) out += "," + std::to_string(FieldOf(k).get(cp, m));
        out += "\r\n";
    }
    // The empty line only sets the sections apart for a person; Split recognises the next one by
    // its header.
    out += "\r\n";
    header(kPairColumns);
    for (int e = 1; e <= kSquelchPairs; ++e) {
        const SquelchPair& sp = cp.personality.squelchPairs[static_cast<std::size_t>(e - 1)];
        out += std::to_string(e) + "," + std::string(SquelchName(sp.rxType)) + "," +
               SquelchCodeText(sp.rxType, sp.rxCode) + "," + std::string(SquelchName(sp.txType)) + "," +
               SquelchCodeText(sp.txType, sp.txCode) + "," +
               std::to_string(FieldOf(K::PairFlag).get(cp, e)) + "\r\n";
    }
    out += "\r\n";
    header(kListColumns);
    for (int l = 1; l <= kScanLists; ++l) {
        out += std::to_string(l);
        // An empty member becomes an empty cell, not a 0. The reader takes either as empty.
        for (uint16_t v : cp.radioWide.scanLists[static_cast<std::size_t>(l - 1)])
            out += "," + (v ? std::to_string(v) : std::string());
        out += "\r\n";
    }
    return out;
}

ModeCsvResult ReadModeCsv(const Codeplug& cp, std::string_view bytes, int bandCode, int minModes,
                          int maxModes, ModeCsvPlan& plan) {
    if (bytes.size() > kModeCsvMaxBytes) return Bad(0, "", "File Too Large For A Mode List.");
    // A UTF-8 byte order mark would otherwise become part of the first cell, and its column name
    // would be unknown.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (!IsText(bytes)) return Bad(0, "", "Not A Text File.");
    Parsed p;
    ModeCsvResult r = Split(bytes, p);
    if (!r.ok) return r;

    // The draft starts from the values the codeplug holds, so whatever the file does not mention
    // is carried over. An error returns without it, and plan stays as the caller passed it.
    ModeCsvPlan next = cp;

    if (p.hasModes) {
        const int count = static_cast<int>(p.modeRows.size());
        if (count == 0) return Bad(p.modes.row + 1, "", "No Modes In The File.");
        // The rows count from 0, so index maxModes is the first one too many: with a limit of 32
        // it is the 33rd row that gets reported.
        if (count > maxModes) return Bad(p.modeRows[static_cast<std::size_t>(maxModes)].row, "", "More Rows Than MAX MODES.");
        if (count < minModes) return Bad(p.modeRows.back().row + 1, "", "Fewer Modes Than This Model Holds.");
        // Has to come before the rows are applied: done later, the copies of the last mode would
        // overwrite the values just read for the added ones.
        ChangeModeCount(next, count);
        // Numbers first, so that a row without one takes a number no row
        // asks for.
        std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
        std::vector<int> numbers;
        for (const Line& l : p.modeRows) {
            int number = 0;
            const Row row{&p.modes, &l.cells, l.row};
            if (!(r = ParseNumber(row, kMode, kModeColumns[kMode], count, EditError::NotValidMode, taken,
                                  number)).ok)
                return r;
            numbers.push_back(number);
        }
        for (std::size_t i = 0; i < p.modeRows.size(); ++i) {
            const Line& l = p.modeRows[i];
            // There are exactly as many rows as numbers and no number is given twice, so a free
            // one is left for each row without. NextFree therefore does not return 0 here, and m -
            // 1 stays a valid index.
            const int m = numbers[i] ? numbers[i] : NextFree(taken);
            const Row row{&p.modes, &l.cells, l.row};
            if (!(r = ApplyModeRow(row, bandCode, next, m)).ok) return r;
        }
    }

    // Unlike the modes, the pairs are fixed in number. Fewer rows than pairs are accepted, and a
    // pair without a row keeps its values.
    if (p.hasPairs) {
        if (p.pairRows.size() > static_cast<std::size_t>(kSquelchPairs))
            return Bad(p.pairRows[kSquelchPairs].row, "", "More Rows Than Squelch Pairs.");
        std::vector<bool> taken(kSquelchPairs + 1, false);
        std::vector<int> numbers;
        for (const Line& l : p.pairRows) {
            int number = 0;
            const Row row{&p.pairs, &l.cells, l.row};
            if (!(r = ParseNumber(row, kPair, kPairColumns[kPair], kSquelchPairs, EditError::OutOfRange, taken,
                                  number)).ok)
                return r;
            numbers.push_back(number);
        }
        for (std::size_t i = 0; i < p.pairRows.size(); ++i) {
            const Line& l = p.pairRows[i];
            const int pair = numbers[i] ? numbers[i] : NextFree(taken);
            const Row row{&p.pairs, &l.cells, l.row};
            SquelchPair& sp = next.personality.squelchPairs[static_cast<std::size_t>(pair - 1)];
            if (!(r = ParseDirection(row, kPairRxSquelch, kPairRxCode, true, sp.rxType, sp.rxCode)).ok) return r;
            if (!(r = ParseDirection(row, kPairTxSquelch, kPairTxCode, false, sp.txType, sp.txCode)).ok) return r;
            if (p.pairs.Has(kPairFlag) &&
                !(r = ParseValue(row, kPairFlag, kPairColumns[kPairFlag], K::PairFlag, next, pair)).ok)
                return r;
        }
    }

    if (p.hasLists) {
        if (p.listRows.size() > static_cast<std::size_t>(kScanLists))
            return Bad(p.listRows[kScanLists].row, "", "More Rows Than Scan Lists.");
        // Taken from the draft, so members are checked against the count that the file's own mode
        // section has just set. Without such a section it is the codeplug's present count.
        const int modes = std::clamp<int>(next.personality.modeCount, 0, kMaxModes);
        std::vector<bool> taken(kScanLists + 1, false);
        std::vector<int> numbers;
        for (const Line& l : p.listRows) {
            int number = 0;
            const Row row{&p.lists, &l.cells, l.row};
            if (!(r = ParseNumber(row, 0, kListColumns[0], kScanLists, EditError::OutOfRange, taken, number)).ok)
                return r;
            numbers.push_back(number);
        }
        for (std::size_t i = 0; i < p.listRows.size(); ++i) {
            const Line& l = p.listRows[i];
            // List numbers start at 1 and the array at 0. At most kScanLists rows with distinct
            // numbers get this far, so NextFree still finds one and the subtraction cannot go
            // below 0.
            const auto list = static_cast<std::size_t>((numbers[i] ? numbers[i] : NextFree(taken)) - 1);
            const Row row{&p.lists, &l.cells, l.row};
            ScanList& members = next.radioWide.scanLists[list];
            for (int k = 1; k <= kScanMembers; ++k) {
                // A member whose column is left out stays as it is, and still takes part in the
                // duplicate test below.
                if (!p.lists.Has(k)) continue;
                const std::string_view name = kListColumns[static_cast<std::size_t>(k)];
                const std::string_view cell = Trim(row.Cell(k));
                long v = 0;
                if (cell.empty()) {
                    v = 0;
                } else if (!ParseWhole(cell, v) || v > modes) {
                    return BadStatus(l.row, name, EditError::NotValidMode);
                }
                members[static_cast<std::size_t>(k - 1)] = static_cast<uint16_t>(v);
            }
            // Runs after the whole row is in, comparing each pair of members once; empty ones may
            // repeat. For 5, empty, 5 the match is a = 0 and b = 2, reported at index b + 1 = 3,
            // MEMBER 3, because index 0 is the LIST column.
            for (int a = 0; a < kScanMembers; ++a)
                for (int b = a + 1; b < kScanMembers; ++b)
                    if (members[static_cast<std::size_t>(a)] != 0 &&
                        members[static_cast<std::size_t>(a)] == members[static_cast<std::size_t>(b)])
                        return BadStatus(l.row, kListColumns[static_cast<std::size_t>(b + 1)], EditError::Duplicate);
        }
    }

    plan = next;
    return Ok();
}

// Replaces both records whole, not just the fields a file can name. The plan should therefore come
// from this codeplug as it stands now: an edit made to these records between reading and applying
// would be lost.
void ApplyModeCsv(Codeplug& cp, const ModeCsvPlan& plan) {
    cp.personality = plan.personality;
    cp.radioWide = plan.radioWide;
}

// The text is complete before the file is touched. The return value is the one WriteFileAtomic
// gives, passed on unchanged.
int ExportModeCsv(const Codeplug& cp, platform::DosFs& fs, std::string_view path) {
    const std::string text = WriteModeCsv(cp);
    return fs.WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

ModeCsvResult ImportModeCsv(Codeplug& cp, platform::DosFs& fs, std::string_view path) {
    const int handle = fs.Open(path, platform::DosFs::Mode::Read);
    if (handle < 0) return Bad(0, "", "CSV File Not Found.");
    const long size = fs.Size(handle);
    std::vector<uint8_t> bytes;
    // The size is tested before the buffer is allocated, and both branches close the handle before
    // they can return.
    if (size >= 0 && size <= static_cast<long>(kModeCsvMaxBytes)) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file skips the read, since there is no buffer to fill; got then equals size,
        // and ReadModeCsv reports the missing header row.
        const int got = size > 0 ? fs.Read(handle, bytes.data(), static_cast<int>(size)) : 0;
        fs.Close(handle);
        // A read that delivers fewer bytes than the size is refused whole, because a list cut off
        // at a row's end could pass as a shorter one.
        if (got != size) return Bad(0, "", "CSV File Cannot Be Read.");
    } else {
        fs.Close(handle);
        if (size < 0) return Bad(0, "", "CSV File Cannot Be Read.");
        return Bad(0, "", "File Too Large For A Mode List.");
    }
    ModeCsvPlan plan;
    // The band and both count limits come from the codeplug being changed, so one file may fit one
    // codeplug and be refused for another.
    ModeCsvResult r = ReadModeCsv(
        cp, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        cp.radioWide.bandCode, ModeCountMinimum(cp), ModeCountMaximum(cp), plan);
    if (r.ok) ApplyModeCsv(cp, plan);
    return r;
}

}  // namespace codeplug
