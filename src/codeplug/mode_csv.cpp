#include "codeplug/mode_csv.h"

#include <algorithm>
#include <cstdio>

#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "platform/dosfs.h"
#include "ui/status_line.h"

namespace codeplug {
namespace {

constexpr int kColumns = 8;
constexpr std::string_view kHeader =
    "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST";

ModeCsvResult Bad(int row, std::string_view reason) {
    ModeCsvResult r;
    r.ok = false;
    r.row = row;
    r.reason = std::string(reason.substr(0, 38));
    return r;
}

ModeCsvResult BadStatus(int row, int status) {
    return Bad(row, ui::StatusMessageText(status).line1);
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
        if (i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<uint8_t>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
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
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == ',') {
            out.push_back(std::string(wasQuoted ? std::string_view(field) : Trim(field)));
            field.clear();
            wasQuoted = false;
        } else if (wasQuoted) {
            if (c != ' ' && c != '\t') return false;  // text after a closing quote
        } else {
            field.push_back(c);
        }
    }
    if (quoted) return false;
    out.push_back(std::string(wasQuoted ? std::string_view(field) : Trim(field)));
    return true;
}

bool ParseWhole(std::string_view s, long& v) {
    s = Trim(s);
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

ModeCsvResult CheckRow(const std::vector<std::string>& cols, int row, int mode, int bandCode,
                       ModeCsvRow& out) {
    if (static_cast<int>(cols.size()) > kColumns) return Bad(row, "Too Many Columns.");
    if (static_cast<int>(cols.size()) < kColumns) return Bad(row, "Too Few Columns.");
    long number = 0;
    if (!ParseWhole(cols[0], number) || number != mode) return BadStatus(row, editstatus::kNotValidMode);
    if (int st = ParseFrequency(cols[1], bandCode, true, out.rxFrequency)) return BadStatus(row, st);
    if (int st = ParseFrequency(cols[2], bandCode, false, out.txFrequency)) return BadStatus(row, st);
    out.txSquelchType = SquelchTypeFromName(cols[3]);
    if (out.txSquelchType == 0) return Bad(row, "Unknown Squelch Type.");
    if (int st = ParseSquelchCode(out.txSquelchType, cols[4], false, out.txCode))
        return BadStatus(row, st);
    out.rxSquelchType = SquelchTypeFromName(cols[5]);
    if (out.rxSquelchType == 0) return Bad(row, "Unknown Squelch Type.");
    if (int st = ParseSquelchCode(out.rxSquelchType, cols[6], true, out.rxCode))
        return BadStatus(row, st);
    long list = 0;
    if (!ParseWhole(cols[7], list)) return BadStatus(row, editstatus::kNotValidEntry);
    if (list > 32) return BadStatus(row, editstatus::kOutOfRange);
    out.scanListRef = static_cast<uint16_t>(list);
    ModeCsvResult ok;
    ok.ok = true;
    return ok;
}

}  // namespace

std::string WriteModeCsv() {
    std::string out(kHeader);
    out += "\r\n";
    const int n = std::clamp<int>(personality.modeCount, 0, kMaxModes);
    for (int m = 1; m <= n; ++m) {
        const ModeEntry& e = personality.modes[static_cast<std::size_t>(m - 1)];
        const ModeExtra& x = radioWide.modeExtras[static_cast<std::size_t>(m - 1)];
        out += std::to_string(m) + "," + FrequencyText(e.rxFrequency) + "," +
               FrequencyText(e.txFrequency) + "," + std::string(SquelchName(e.txSquelchType)) +
               "," + SquelchCodeText(e.txSquelchType, e.txCode) + "," +
               std::string(SquelchName(e.rxSquelchType)) + "," +
               SquelchCodeText(e.rxSquelchType, e.rxCode) + "," + std::to_string(x.scanListRef) +
               "\r\n";
    }
    return out;
}

ModeCsvResult ReadModeCsv(std::string_view bytes, int bandCode, int minModes, int maxModes,
                          std::vector<ModeCsvRow>& rows) {
    rows.clear();
    if (bytes.size() > kModeCsvMaxBytes) return Bad(0, "File Too Large For A Mode List.");
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (!IsText(bytes)) return Bad(0, "Not A Text File.");
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty()) return Bad(1, "No Header Row.");
    std::vector<std::string> cols;
    if (!SplitLine(lines[0], cols)) return Bad(1, "Quote Not Closed.");
    if (static_cast<int>(cols.size()) != kColumns)
        return Bad(1, cols.size() > kColumns ? "Too Many Columns." : "Too Few Columns.");
    std::vector<ModeCsvRow> read;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int mode = static_cast<int>(i);
        if (mode > maxModes) return Bad(row, "More Rows Than MAX MODES.");
        if (!SplitLine(lines[i], cols)) return Bad(row, "Quote Not Closed.");
        ModeCsvRow r;
        ModeCsvResult check = CheckRow(cols, row, mode, bandCode, r);
        if (!check.ok) return check;
        read.push_back(r);
    }
    if (read.empty()) return Bad(2, "No Modes In The File.");
    if (static_cast<int>(read.size()) < minModes)
        return Bad(static_cast<int>(lines.size()) + 1, "Fewer Modes Than This Model Holds.");
    rows = std::move(read);
    ModeCsvResult ok;
    ok.ok = true;
    return ok;
}

void ApplyModeCsv(const std::vector<ModeCsvRow>& rows) {
    if (rows.empty() || SetModeCount(static_cast<int>(rows.size())) != editstatus::kOk) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ModeCsvRow& r = rows[i];
        ModeEntry& e = personality.modes[i];
        e.rxFrequency = r.rxFrequency;
        e.txFrequency = r.txFrequency;
        e.rxSquelchType = r.rxSquelchType;
        e.rxCode = r.rxCode;
        e.txSquelchType = r.txSquelchType;
        e.txCode = r.txCode;
        radioWide.modeExtras[i].scanListRef = r.scanListRef;
    }
}

int ExportModeCsv(platform::DosFs& fs, std::string_view path) {
    const std::string text = WriteModeCsv();
    return fs.WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

ModeCsvResult ImportModeCsv(platform::DosFs& fs, std::string_view path) {
    const int handle = fs.Open(path, platform::DosFs::Mode::Read);
    if (handle < 0) return Bad(0, "CSV File Not Found.");
    const long size = fs.Size(handle);
    std::vector<uint8_t> bytes;
    if (size >= 0 && size <= static_cast<long>(kModeCsvMaxBytes)) {
        bytes.resize(static_cast<std::size_t>(size));
        const int got = size > 0 ? fs.Read(handle, bytes.data(), static_cast<int>(size)) : 0;
        fs.Close(handle);
        if (got != size) return Bad(0, "CSV File Cannot Be Read.");
    } else {
        fs.Close(handle);
        if (size < 0) return Bad(0, "CSV File Cannot Be Read.");
        return Bad(0, "File Too Large For A Mode List.");
    }
    std::vector<ModeCsvRow> rows;
    ModeCsvResult r = ReadModeCsv(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        radioWide.bandCode, ModeCountMinimum(), ModeCountMaximum(), rows);
    if (r.ok) ApplyModeCsv(rows);
    return r;
}

}  // namespace codeplug
