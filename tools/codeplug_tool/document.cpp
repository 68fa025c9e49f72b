/*
 * Turns a codeplug image into a JSON document, prints that document as text, and names or checks
 * single bytes of the raw image. DecodeImage runs the core decoder and, when that reports error 0,
 * has Build assemble the document from the decoded records and the field table. DocumentText works
 * from the JSON alone, so a key or path changed in Build or the table has to change there too.
 * FieldOfByte, IsChecksumByte and BadChecksums work on offsets into the image and need no decoded
 * document. Modes, pairs and lists are numbered from 1 in the output, though the arrays behind
 * them start at 0.
 */
#include "tools/codeplug_tool/document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "codeplug/mode_rules.h"
#include "codeplug/model_table.h"
#include "codeplug/fields.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"
#include "codeplug/validation.h"

namespace cptool {
namespace {

using namespace codeplug;

// Strips spaces only, not tabs or NULs; text made up of spaces alone comes back empty.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

const char* SquelchLabel(uint8_t type) {
    switch (type) {
        case squelch::kDkt: return "DKT";
        case squelch::kInvDkt: return "INV.DKT";
        case squelch::kTkt: return "TKT";
        case squelch::kCsq: return "CSQ";
        // Also taken by type values that have no case here. Code() compares against this exact
        // word to print "-", so the two have to change together.
        default: return "none";
    }
}

Json Frequency(float kHz) {
    // Zero means no frequency: it becomes JSON null, which Mhz() later prints as "blank".
    if (kHz == 0.0f) return nullptr;
    // Widened before the division so that the quotient is a double: 151250 kHz gives 151.25.
    return static_cast<double>(kHz) / 1000.0;
}

// The code as the editor and the CSV files write it: a tone in Hz
// ("67.0"), three octal digits, nothing for CSQ.
Json Squelch(uint8_t type, const CodeText& code) {
    return Json{{"squelch", SquelchLabel(type)}, {"code", SquelchCodeText(type, code)}};
}

// The settings of the codeplug's signalling type, by the core's table.
Json Signalling(const Codeplug& cp) {
    // Starts as an object so that a signalling type without settings yields {} and not null.
    Json s = Json::object();
    for (const codeplug::SignallingSetting& e : codeplug::SignallingSettings(cp.signallingType)) {
        // A setting with a single value is stored bare, any other count as an array, so a reader
        // of the document has to expect both shapes.
        if (e.count == 1) {
            s[std::string(e.key)] = codeplug::SignallingValue(cp, e, 0);
            continue;
        }
        Json list = Json::array();
        for (int k = 0; k < e.count; ++k) list.push_back(codeplug::SignallingValue(cp, e, k));
        s[std::string(e.key)] = list;
    }
    return s;
}

// The options by their place in the image: "32.3" is bit 3 of byte 32.
constexpr std::string_view kOptionsPath = "options.";
Json Options(const Codeplug& cp) {
    const RadioWideRecord& r = cp.radioWide;
    Json o = Json::object();
    char key[16];
    // The model class gets one key for bits 0 and 1 together. The "0-1" part still sorts as bit 0
    // below, because stoi stops at the dash.
    std::snprintf(key, sizeof key, "%d.0-1", off::kOptionA);
    o[key] = r.modelClass;
    for (const FieldInfo& f : kFields)
        if (f.jsonPath.starts_with(kOptionsPath)) o[std::string(f.jsonPath.substr(kOptionsPath.size()))] = f.get(cp, 0);
    // Keys in image order.
    Json sorted = Json::object();
    std::vector<std::string> keys;
    for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
    // Compares byte and bit as numbers, since as text "100.0" would come before "32.3". stoi reads
    // "32.3" as 32, and the part after the dot gives 3. It throws on a key that doesn't start with
    // a number, so option paths in the field table must keep the byte.bit form.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        const int ab = std::stoi(a), bb = std::stoi(b);
        if (ab != bb) return ab < bb;
        return std::stoi(a.substr(a.find('.') + 1)) < std::stoi(b.substr(b.find('.') + 1));
    });
    for (const std::string& k : keys) sorted[k] = o[k];
    return sorted;
}

// Two upper-case digits per byte with no separator: the bytes 0A FF give "0AFF".
std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        s += b;
    }
    return s;
}

// A number or flag of the field table put at its JSON path within v
// ("byte9.bit0": into the object byte9, made where it is first needed).
void PutField(Json& v, const Codeplug& cp, FieldKey key, int index = 0) {
    // The index goes straight to the field's getter: 0 for radio-wide fields, and the number
    // counted from 1 for modes and pairs.
    const FieldInfo& f = FieldOf(key);
    Json* at = &v;
    std::string_view path = f.jsonPath;
    // Each pass steps into one object and cuts its name off the path. Fields with the same prefix
    // land in the same object, because [] returns a member that already exists. A prefix must not
    // name a key that already holds a plain value, as [] with a string key throws on a number.
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        at = &(*at)[std::string(path.substr(0, dot))];
        path.remove_prefix(dot + 1);
    }
    (*at)[std::string(path)] = f.get(cp, index);
}

// Both arguments must come from the same image: the model code is read from the raw bytes, the
// rest from the decoded records.
Json Build(const Codeplug& cp, const Image& image) {
    const PersonalityRecord& p = cp.personality;
    const RadioWideRecord& r = cp.radioWide;
    Json d;
    d["model"] = std::string(p.model.view());
    d["modelCode"] = image[off::kModelCode];
    d["band"] = {{"code", r.bandCode}, {"name", Trimmed(BandName(r.bandCode))}};
    d["serial"] = std::string(p.serial.view());
    PutField(d, cp, FieldKey::ChangeNumber);
    d["controlHeadClass"] = r.modelClass;
    d["modeCount"] = p.modeCount;
    d["slotCount"] = p.slotCount;
    d["signallingType"] = cp.signallingType;

    Json modes = Json::array();
    // Keeps the loop inside p.modes for a negative or oversized count. The modeCount key above
    // still shows the count as decoded, so it can differ from the length of the modes array.
    const int count = p.modeCount < 0 ? 0 : (p.modeCount > kMaxModes ? kMaxModes : p.modeCount);
    for (int m = 0; m < count; ++m) {
        const ModeEntry& e = p.modes[m];
        Json rx = Squelch(e.rxSquelchType, e.rxCode);
        // Merges the frequency with the two squelch values into one flat object, the shape that
        // Code() and Mhz() are given in DocumentText.
        rx = Json{{"frequencyMHz", Frequency(e.rxFrequency)}, {"squelch", rx["squelch"]}, {"code", rx["code"]}};
        Json tx = Squelch(e.txSquelchType, e.txCode);
        tx = Json{{"frequencyMHz", Frequency(e.txFrequency)}, {"squelch", tx["squelch"]}, {"code", tx["code"]}};
        Json mode = Json{{"mode", m + 1}, {"rx", rx}, {"tx", tx}};
        for (FieldKey k : {FieldKey::ScanList, FieldKey::ModeFlag90, FieldKey::ModeFlag96, FieldKey::ModeFlag97,
                           FieldKey::ModeValue11, FieldKey::ModeValue12, FieldKey::ModeValue13})
            PutField(mode, cp, k, m + 1);
        modes.push_back(mode);
    }
    d["modes"] = modes;

    Json pairs = Json::array();
    for (int i = 0; i < kSquelchPairs; ++i) {
        const SquelchPair& sp = p.squelchPairs[i];
        Json pair = Json{{"pair", i + 1}, {"rx", Squelch(sp.rxType, sp.rxCode)}, {"tx", Squelch(sp.txType, sp.txCode)}};
        PutField(pair, cp, FieldKey::PairFlag, i + 1);
        pairs.push_back(pair);
    }
    d["squelchPairs"] = pairs;

    Json lists = Json::array();
    for (int l = 0; l < kScanLists; ++l) {
        Json members = Json::array();
        // Empty places are kept as 0, so a member's position in the array is still its place in
        // the list.
        for (uint16_t v : r.scanLists[l]) members.push_back(v);
        lists.push_back(Json{{"list", l + 1}, {"members", members}});
    }
    d["scanLists"] = lists;
    PutField(d, cp, FieldKey::ScanValueA);
    PutField(d, cp, FieldKey::ScanValueB);
    d["options"] = Options(cp);
    d["signalling"] = Signalling(cp);
    for (FieldKey k : {FieldKey::Byte31, FieldKey::Byte531, FieldKey::Byte532, FieldKey::Byte533}) PutField(d, cp, k);
    d["alignment"] = Hex(r.tuningBlock.data(), r.tuningBlock.size());
    return d;
}

}  // namespace

// Takes kHz and prints MHz with five decimals, the same form Mhz() gives for document values:
// 151250 becomes "151.25000".
std::string MegahertzText(float kHz) {
    if (kHz == 0.0f) return "blank";
    char t[32];
    std::snprintf(t, sizeof t, "%.5f", static_cast<double>(kHz) / 1000.0);
    return t;
}

Decoded DecodeImage(const Image& image) {
    Decoded out;
    WarningList warnings;
    // The qualified name selects the core's decoder, not this function.
    out.error = codeplug::DecodeImage(out.codeplug, image.data(), warnings);
    // Warnings are passed on whether or not decoding failed, but the document is filled only on
    // error 0. Callers have to look at error before they use it.
    for (int i = 0; i < warnings.count; ++i) {
        const ValidationWarning& w = warnings.items[static_cast<size_t>(i)];
        out.warnings.push_back(Json{{"line1", std::string(w.line1.view())}, {"line2", std::string(w.line2.view())}});
    }
    if (out.error == 0) out.document = Build(out.codeplug, image);
    return out;
}

namespace {

// Text from the image for a terminal: a byte outside printable ASCII (an
// erased serial, a control character that would steer the terminal) as \xNN.
std::string Printable(const std::string& s) {
    std::string out;
    // Unsigned, so that byte FF prints as \xFF; a signed char would be widened to a negative int
    // and print as more than two digits.
    for (unsigned char c : s) {
        // The backslash is escaped as well, so text in the image that merely looks like an escape
        // can be told from a real one: a stored \x41 prints as \x5Cx41.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char t[8];
            std::snprintf(t, sizeof t, "\\x%02X", c);
            out += t;
        }
    }
    return out;
}

// Gives "-" for no squelch, the type alone when the code is empty, as for CSQ, and otherwise both,
// such as "TKT 67.0".
std::string Code(const Json& dir) {
    const std::string type = dir["squelch"].get<std::string>();
    if (type == "none") return "-";
    const std::string code = Printable(dir["code"].get<std::string>());
    return code.empty() ? type : type + " " + code;
}

std::string Mhz(const Json& f) {
    if (f.is_null()) return "blank";
    char t[32];
    std::snprintf(t, sizeof t, "%.5f", f.get<double>());
    return t;
}

// Strings are printed without the quotes that dump() would add, and with unprintable bytes
// escaped.
std::string Value(const Json& v) { return v.is_string() ? Printable(v.get<std::string>()) : v.dump(); }

}  // namespace

std::string PrintableText(std::string_view s) { return Printable(std::string(s)); }

// Indexing a const Json doesn't create missing keys, so every key read here must already be
// present. Pass only a document from a decode that returned error 0.
std::string DocumentText(const Json& d) {
    std::ostringstream o;
    char line[160];
    o << "Model            " << Value(d["model"]) << " (code " << d["modelCode"].dump() << ")\n";
    o << "Band             " << Value(d["band"]["name"]) << " (band code " << d["band"]["code"].dump() << ")\n";
    o << "Serial           " << Value(d["serial"]) << "\n";
    o << "Change number    " << d["changeNumber"].dump() << "\n";
    o << "Control head     class " << d["controlHeadClass"].dump() << "\n";
    o << "Modes            " << d["modeCount"].dump() << " (slots " << d["slotCount"].dump() << ")\n";
    o << "Signalling type  " << d["signallingType"].dump() << "\n";

    o << "\nMode  Receive MHz  Squelch       Transmit MHz  Squelch       Scan  Byte 9  11  12  13\n";
    for (const Json& m : d["modes"]) {
        const Json& b9 = m["byte9"];
        // The column widths are minimums: a longer code pushes the row to the right, and snprintf
        // cuts the row only at the size of the buffer. The temporary strings behind c_str() live
        // until the call has finished. get<int> shows the flags as 0 or 1 even where the JSON
        // holds booleans.
        std::snprintf(line, sizeof line, "%4d  %-11s  %-12s  %-12s  %-12s  %4s  %d %d %d  %3s %3s %3s\n",
                      m["mode"].get<int>(), Mhz(m["rx"]["frequencyMHz"]).c_str(), Code(m["rx"]).c_str(),
                      Mhz(m["tx"]["frequencyMHz"]).c_str(), Code(m["tx"]).c_str(), m["scanList"].dump().c_str(),
                      b9["bit7"].get<int>(), b9["bit6"].get<int>(), b9["bit0"].get<int>(),
                      m["byte11"].dump().c_str(), m["byte12"].dump().c_str(), m["byte13"].dump().c_str());
        o << line;
    }

    o << "\nSquelch pair  Receive       Transmit      Flag\n";
    for (const Json& p : d["squelchPairs"]) {
        std::snprintf(line, sizeof line, "%12d  %-12s  %-12s  %s\n", p["pair"].get<int>(), Code(p["rx"]).c_str(),
                      Code(p["tx"]).c_str(), p["flag"].dump().c_str());
        o << line;
    }

    o << "\nScan lists (members by mode number, - for an empty place; empty lists left out)\n";
    bool anyList = false;
    for (const Json& l : d["scanLists"]) {
        bool any = false;
        std::string members;
        for (const Json& v : l["members"]) {
            const int n = v.get<int>();
            any = any || n != 0;
            // Room for a space, the five digits of the largest 16-bit member (65535) and the
            // closing NUL.
            char t[8];
            std::snprintf(t, sizeof t, " %3s", n ? std::to_string(n).c_str() : "-");
            members += t;
        }
        if (!any) continue;
        anyList = true;
        std::snprintf(line, sizeof line, "%4d:%s\n", l["list"].get<int>(), members.c_str());
        o << line;
    }
    if (!anyList) o << "  none\n";
    o << "  scan values " << d["scanValues"]["a"].dump() << " " << d["scanValues"]["b"].dump() << "\n";

    o << "\nOptions (byte.bit)\n ";
    int n = 0;
    for (auto it = d["options"].begin(); it != d["options"].end(); ++it) {
        std::snprintf(line, sizeof line, " %6s=%s", it.key().c_str(), it.value().dump().c_str());
        o << line;
        // Starts a new indented line after every eighth option.
        if (++n % 8 == 0) o << "\n ";
    }
    o << "\n";

    o << "\nSignalling";
    if (d["signalling"].empty()) o << "  none (type 0)";
    o << "\n";
    for (auto it = d["signalling"].begin(); it != d["signalling"].end(); ++it)
        o << "  " << it.key() << " " << it.value().dump() << "\n";

    o << "\nValues           byte 31 " << d["values"]["byte31"].dump() << ", byte 531 " << d["values"]["byte531"].dump()
      << ", byte 532 " << d["values"]["byte532"].dump() << ", byte 533 " << d["values"]["byte533"].dump() << "\n";
    o << "Alignment        " << Value(d["alignment"]) << "\n";
    return o.str();
}

namespace {

// The caller supplies the separator in rest: "modes", 3 and ".rx" give "modes[3].rx".
std::string Numbered(const char* list, int n, const char* rest) {
    return std::string(list) + "[" + std::to_string(n) + "]" + rest;
}

}  // namespace

namespace {

// The name the field table gives byte `at` of a mode slot, a squelch pair
// record or the image (by the scope): the path of the field that sits
// there; a byte of bits is named by the object that holds them, a squelch
// word by its code.  "" for a byte no row places.
std::string TableFieldAt(FieldScope scope, int at) {
    // The first matching row in table order wins.
    for (const FieldInfo& f : kFields) {
        if (f.scope != scope) continue;
        const ImagePlace& p = f.place;
        if (p.bit >= 0) {
            // Cuts at the last dot, so "byte9.bit0" gives "byte9" and "options.32.3" gives
            // "options.32". A bit field whose path has no dot can't name its byte and is passed
            // over.
            const std::size_t dot = f.jsonPath.rfind('.');
            if (at == p.offset && dot != std::string_view::npos) return std::string(f.jsonPath.substr(0, dot));
            continue;
        }
        // A field covers its whole width: one at offset 4 with width 2 claims bytes 4 and 5, but
        // not 6.
        if (at >= p.offset && at < p.offset + p.width)
            return std::string(f.jsonPath) + (f.kind == FieldKind::Squelch ? ".code" : "");
    }
    return "";
}

}  // namespace

// Special bytes and blocks are tested first and the radio-wide rows of the table last, so an
// earlier test decides where areas overlap. The result is empty for a radio-wide byte that no row
// places.
std::string FieldOfByte(int offset, int slotCount) {
    if (offset >= off::kSerial && offset < off::kSerial + off::kSerialLength) return "serial";
    if (offset == off::kOptionA || offset == off::kOptionB || offset == off::kOptionC) return "options";
    if (offset == off::kModeCount) return "modeCount";
    if (offset == off::kModelCode) return "modelCode";
    if (offset >= off::kTuningBlock && offset < off::kTuningBlock + off::kTuningLength) return "alignment";
    if (offset >= off::kSquelchPairs && offset < off::kSquelchPairs + off::kSquelchPairSize * off::kSquelchPairCount) {
        // The quotient gives the record and the remainder the byte within it: one whole record
        // plus 2 bytes past the start is pair 2, byte 2.
        const int e = (offset - off::kSquelchPairs) / off::kSquelchPairSize + 1;
        const int b = (offset - off::kSquelchPairs) % off::kSquelchPairSize;
        // The flag byte holds the squelch types' bits beside the pair's flag.
        if (b == pair::kFlags) return Numbered("squelchPairs", e, " squelch types and flag");
        return Numbered("squelchPairs", e, ("." + TableFieldAt(FieldScope::Pair, b)).c_str());
    }
    if (offset >= off::kSignallingBlock && offset < off::kSignallingBlock + off::kSignallingLength) return "signalling";
    // A negative count becomes 0, which makes the slot range below empty. Bytes beyond the counted
    // slots are not named as modes.
    const int slots = std::clamp(slotCount, 0, static_cast<int>(off::kMaxModeSlots));
    if (offset >= off::kModeSlots && offset < off::kModeSlots + off::kModeSlotSize * slots) {
        const int m = (offset - off::kModeSlots) / off::kModeSlotSize + 1;
        const int b = (offset - off::kModeSlots) % off::kModeSlotSize;
        if (b == slot::kSquelchFlags) return Numbered("modes", m, " squelch types");
        const std::string name = TableFieldAt(FieldScope::Mode, b);
        return name.empty() ? "" : Numbered("modes", m, ("." + name).c_str());  // "": byte 14 and the checksum
    }
    if (offset >= off::kScanLists && offset < off::kScanValueA) {
        // Each member takes one byte, so the list length is also the distance between lists: the
        // first byte after list 1 is list 2, member 1.
        const int l = (offset - off::kScanLists) / off::kScanListMembers + 1;
        const int k = (offset - off::kScanLists) % off::kScanListMembers + 1;
        return Numbered("scanLists", l, (".members[" + std::to_string(k) + "]").c_str());
    }
    return TableFieldAt(FieldScope::Radio, offset);
}

bool IsChecksumByte(int offset, int slotCount) {
    // In these six ranges `at` is an offset from the start of the image; in the mode slot range it
    // counts from the start of the slot.
    for (const ChecksumRange* r : {&kMobChecksumRange, &kTuning1ChecksumRange, &kTuning2ChecksumRange,
                                   &kPairChecksumRange, &kExtChecksumRange, &kScanChecksumRange})
        if (offset == r->at) return true;
    const int slots = std::clamp(slotCount, 0, static_cast<int>(off::kMaxModeSlots));
    // ModeSlotOffset counts from 1, so slots + 1 gives the end of the last counted slot.
    return offset >= off::kModeSlots && offset < ModeSlotOffset(slots + 1) &&
           (offset - off::kModeSlots) % off::kModeSlotSize == kModeSlotChecksum.at;
}

std::vector<BadChecksum> BadChecksums(const Image& image) {
    std::vector<BadChecksum> bad;
    // `first` is the base added to both the summed range and the place of the stored checksum: 0
    // for the fixed ranges, the slot's start for a mode.
    auto check = [&](const ChecksumRange& r, int first, std::string name) {
        const uint8_t want = ComputeImageChecksum(image.data(), first + r.first, r.count);
        const uint8_t have = image[static_cast<std::size_t>(first + r.at)];
        if (want != have) bad.push_back({std::move(name), first + r.at, have, want});
    };
    check(kMobChecksumRange, 0, "MOB checksum");
    // Both tuning ranges report under the same name; only the offset in the result tells them
    // apart.
    check(kTuning1ChecksumRange, 0, "tuning block checksum");
    check(kTuning2ChecksumRange, 0, "tuning block checksum");
    check(kPairChecksumRange, 0, "squelch pair and signalling checksum");
    check(kExtChecksumRange, 0, "external area checksum");
    // Uses the count byte of the image itself, so this also works on an image that doesn't decode.
    // The cap keeps a larger count from running past the slot area.
    const int slots = std::min<int>(image[off::kModeCount], off::kMaxModeSlots);
    for (int m = 1; m <= slots; ++m)
        check(kModeSlotChecksum, ModeSlotOffset(m), "mode " + std::to_string(m) + " checksum");
    check(kScanChecksumRange, 0, "scan block checksum");
    return bad;
}

}  // namespace cptool
