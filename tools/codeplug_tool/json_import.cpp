/*
 * Reads a JSON codeplug document back into a decoded codeplug, taking nothing from it unless the
 * whole document is good. ApplyDocument checks the outer object and works on a copy, which
 * Document fills section by section and which replaces the caller's codeplug at the end. The
 * section functions share one Reader: each returns false at a fault, the callers pass that up at
 * once, and the text waits in the Reader's error. Order matters: an object's keys are checked
 * before its values are looked up, the mode count is known before the scan lists are read, and the
 * signalling type is set before its settings.
 */
#include "tools/codeplug_tool/json_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug/model_table.h"
#include "codeplug/fields.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"

namespace cptool {
namespace {

using namespace codeplug;

// An empty path gives the bare key, so a fault at the top level is named "format" and not
// ".format".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
// Takes an index from 0 and writes it from 1: At("codeplug.modes", 2) is "codeplug.modes[3]".
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i + 1) + "]"; }

// Strips spaces only, not tabs or other blanks; a text of nothing but spaces comes back empty.
// Document compares the band name in this form.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Reads the document value by value; the first fault is kept, with the
// path of its key.
class Reader {
public:
    // Empty as long as no fault has been met; Fail relies on that to keep the first one.
    std::string error;

    // The result is false in every case, so a check can report and give up in one statement,
    // "return Fail(...)". An empty path stands for the outermost value.
    bool Fail(const std::string& path, const std::string& why) {
        if (error.empty()) error = (path.empty() ? std::string("the document") : path) + ": " + why;
        return false;
    }
    bool FailStatus(const std::string& path, EditError why) {
        return Fail(path, EditErrorText(why));
    }

    // An object with these keys (the optional ones may be left out) and no
    // others.
    bool Object(const Json& v, const std::string& path, std::initializer_list<std::string> keys,
                std::initializer_list<std::string> optional = {}) {
        // The explicit vectors select the overload below; passing the lists on as they are would
        // call this one again without end.
        return Object(v, path, std::vector<std::string>(keys), std::vector<std::string>(optional));
    }
    // After this returns true every key in `keys` is present. Callers depend on that, because
    // operator[] on a const Json has no defined result for an absent key. Optional keys carry no
    // such promise.
    bool Object(const Json& v, const std::string& path, const std::vector<std::string>& keys,
                const std::vector<std::string>& optional = {}) {
        if (!v.is_object()) return Fail(path, "not an object");
        // Unknown keys are looked for before missing ones, so a misspelt key is reported under the
        // spelling the document has, not as the absence of the right one.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end() &&
                std::find(optional.begin(), optional.end(), it.key()) == optional.end())
                return Fail(Join(path, it.key()), "unknown key");
        }
        for (const std::string& k : keys)
            if (!v.contains(k)) return Fail(Join(path, k), "missing");
        return true;
    }
    // Both bounds are inclusive. Equal bounds ask for an exact length and give the shorter
    // message.
    bool Array(const Json& v, const std::string& path, size_t least, size_t most) {
        if (!v.is_array()) return Fail(path, "not a list");
        if (v.size() < least || v.size() > most) {
            return Fail(path, least == most ? "holds " + std::to_string(v.size()) + " entries, not " +
                                                  std::to_string(least)
                                            : "holds " + std::to_string(v.size()) + " entries, not " +
                                                  std::to_string(least) + " to " + std::to_string(most));
        }
        return true;
    }
    template <typename T>
    bool Int(const Json& v, const std::string& path, long long lo, long long hi, T& out) {
        // The test is on the JSON type, not the value: 3.0 is parsed as floating point and is
        // refused although it is whole.
        if (!v.is_number_integer()) return Fail(path, "not a whole number");
        // JSON integers may be unsigned 64-bit, and one above the signed range would turn negative
        // in a long long. Anything over 2^62 is therefore taken as hi + 1, which is sure to fail
        // the range check below.
        const long long x = v.is_number_unsigned() && v.get<unsigned long long>() > (1ull << 62)
                                ? hi + 1
                                : v.get<long long>();
        if (x < lo || x > hi)
            return Fail(path, std::to_string(x) + " is out of range " + std::to_string(lo) + "-" + std::to_string(hi));
        // The range check makes this cast exact only if lo to hi fits in T, so a caller must pick
        // bounds that its target can hold. On a fault `out` keeps its old value.
        out = static_cast<T>(x);
        return true;
    }
    bool Text(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) return Fail(path, "not a text");
        out = v.get<std::string>();
        return true;
    }
    // The value must be what the image has: import does not change it.
    bool Same(const Json& v, const std::string& path, const Json& image) {
        // JSON numbers compare by value, whatever integer type each side is stored in, so a parsed
        // 5 equals a uint8_t 5 from the codeplug.
        if (v != image) return Fail(path, "is " + v.dump() + ", the image's is " + image.dump() + " (import keeps it)");
        return true;
    }
};

// A value of the field table, read within its range.
bool TableValue(Codeplug& cp, Reader& rd, const Json& v, const std::string& path, FieldKey key, int index = 0) {
    // The table entry gives both the upper limit and the setter; the lower limit is 0 for every
    // field read this way. The setter runs only after the range check. `index` is the mode or pair
    // number from 1, and stays 0 for fields that belong to neither.
    const FieldInfo& f = FieldOf(key);
    long value = 0;
    if (!rd.Int(v, path, 0, f.max, value)) return false;
    f.set(cp, index, value);
    return true;
}

// A field of mode or pair `index` in its object v, by its JSON path there
// ("byte9.bit7"); the objects on the way have been checked.
bool TableValueIn(Codeplug& cp, Reader& rd, const Json& v, const std::string& path, FieldKey key, int index) {
    // Follows the dots down to the last part. For "byte9.bit7" the first dot is at 5, so the loop
    // steps into "byte9" and sets from to 6, and the lookup after it takes "bit7". A path without
    // a dot skips the loop. No lookup here tests for the key, so the caller must have run Object
    // on v and on each nested object.
    const std::string_view jsonPath = FieldOf(key).jsonPath;
    const Json* at = &v;
    std::size_t from = 0;
    for (std::size_t dot = jsonPath.find('.'); dot != std::string_view::npos; dot = jsonPath.find('.', from)) {
        at = &(*at)[std::string(jsonPath.substr(from, dot - from))];
        from = dot + 1;
    }
    return TableValue(cp, rd, (*at)[std::string(jsonPath.substr(from))], Join(path, std::string(jsonPath)), key,
                      index);
}

// Band codes 7 to 10, both ends included. Modes derives the receive polarity reference from this.
bool IsUhf(int band) { return band >= 7 && band <= 10; }

// Turns MHz into the kHz value the codeplug holds. A null is a blank frequency, stored as 0, and
// is accepted for transmit only. Any other value must be a whole number of Hz inside the band, and
// then goes through ParseFrequencyAtStep as text, which supplies the number that is stored.
bool Frequency(const Codeplug& cp, Reader& rd, const Json& v, const std::string& path, bool receive, float& kHz) {
    if (v.is_null()) {
        if (receive) return rd.FailStatus(path, EditError::BlankReceive);
        kHz = 0.0f;
        return true;
    }
    if (!v.is_number()) return rd.Fail(path, "not a number of MHz");
    const double mhz = v.get<double>();
    const double hzExact = mhz * 1.0e6;
    // Has to come before llround, whose result is unspecified for infinities, NaN and values too
    // large for a long long.
    if (!std::isfinite(hzExact) || hzExact <= 0 || hzExact > 1.0e10) return rd.FailStatus(path, EditError::NotValidEntry);
    const long long hz = std::llround(hzExact);
    // Few decimal fractions are exact in a double, so a tiny difference from whole Hz is allowed.
    // 450.0125 MHz comes to 450012500 Hz and passes; 450.0000005 MHz comes to 450000000.5 Hz, half
    // a Hz off, and is refused.
    if (std::fabs(hzExact - static_cast<double>(hz)) > 0.01) return rd.FailStatus(path, EditError::NotValidEntry);
    // The limits count in steps of 100 kHz, hence the factor 100000 to reach Hz: a limit of 4500
    // means 450 MHz. A frequency exactly on either limit is accepted.
    const BandLimit limits = BandLimitsOf(cp.radioWide.bandCode);
    if (hz < static_cast<long long>(limits.lower) * 100000 || hz > static_cast<long long>(limits.upper) * 100000)
        return rd.FailStatus(path, EditError::OutsideBand);
    char text[40];
    // The zero padding keeps the decimal places: 450012500 Hz gives 450 and 12500, written
    // "450.012500". Unpadded it would be "450.12500", another frequency.
    std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
    float held = 0.0f;
    if (ParseFrequencyAtStep(text, cp.radioWide.bandCode, held) != 0) return rd.FailStatus(path, EditError::NotValidEntry);
    kHz = held;
    return true;
}

// Reads one side, receive or transmit, of a mode or a squelch pair. With withFrequency set, the
// object must also hold frequencyMHz and kHz must point to a float; otherwise kHz is not touched
// and may be null.
bool Squelch(const Codeplug& cp, Reader& rd, const Json& v, const std::string& path, bool receive, uint8_t& type, CodeText& code,
             bool withFrequency, float* kHz) {
    if (withFrequency) {
        if (!rd.Object(v, path, {"frequencyMHz", "squelch", "code"})) return false;
        if (!Frequency(cp, rd, v["frequencyMHz"], Join(path, "frequencyMHz"), receive, *kHz)) return false;
    } else if (!rd.Object(v, path, {"squelch", "code"})) {
        return false;
    }
    std::string name, text;
    if (!rd.Text(v["squelch"], Join(path, "squelch"), name)) return false;
    // Type 0 is the answer for a name that is not known, so it can't be accepted as a squelch type
    // here.
    const uint8_t t = SquelchTypeFromName(name);
    if (t == 0) return rd.Fail(Join(path, "squelch"), "Unknown Squelch Type.");
    if (!rd.Text(v["code"], Join(path, "code"), text)) return false;
    CodeText c;
    // What counts as a valid code depends on the squelch type and on the direction, so the type
    // has to be settled first. Type and code are handed over together, once both are good.
    if (const EditError st = ParseSquelchCode(t, text, receive, c); st != EditError::None)
        return rd.FailStatus(Join(path, "code"), st);
    type = t;
    code = c;
    return true;
}

// Rewrites the whole mode table from the list. Each entry must carry its own place as its number,
// so the third must say "mode": 3; a gap or a swapped order is a fault, not a request to renumber.
bool Modes(Codeplug& cp, Reader& rd, const Json& list, const std::string& path) {
    if (!rd.Array(list, path, static_cast<size_t>(ModeCountMinimum(cp)), static_cast<size_t>(ModeCountMaximum(cp))))
        return false;
    const int band = cp.radioWide.bandCode;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& m = list[i];
        const std::string p = At(path, i);
        if (!rd.Object(m, p, {"mode", "rx", "tx", "scanList", "byte9", "byte11", "byte12", "byte13"})) return false;
        int number = 0;
        if (!rd.Int(m["mode"], Join(p, "mode"), 1, kMaxModes, number)) return false;
        if (number != static_cast<int>(i) + 1)
            return rd.Fail(Join(p, "mode"), "is " + std::to_string(number) + " at place " + std::to_string(i + 1));
        // What the image does not carry stays with the mode number.
        const ModeEntry kept = cp.personality.modes[i];
        // `kept` has to be a copy, not a reference: e is the same entry, and the next statement
        // clears it before modeWord and editorData are put back.
        ModeEntry& e = cp.personality.modes[i];
        e = ModeEntry{};
        cp.radioWide.modeExtras[i] = ModeExtra{};
        if (!Squelch(cp, rd, m["rx"], Join(p, "rx"), true, e.rxSquelchType, e.rxCode, true, &e.rxFrequency)) return false;
        if (!Squelch(cp, rd, m["tx"], Join(p, "tx"), false, e.txSquelchType, e.txCode, true, &e.txFrequency)) return false;
        const int n = static_cast<int>(i) + 1;
        if (!TableValueIn(cp, rd, m, p, FieldKey::ScanList, n)) return false;
        // Checked before the loop below because TableValueIn steps into nested objects such as
        // byte9 without looking whether their keys exist.
        if (!rd.Object(m["byte9"], Join(p, "byte9"), {"bit0", "bit6", "bit7"})) return false;
        for (FieldKey k : {FieldKey::ModeFlag90, FieldKey::ModeFlag96, FieldKey::ModeFlag97, FieldKey::ModeValue11,
                           FieldKey::ModeValue12, FieldKey::ModeValue13})
            if (!TableValueIn(cp, rd, m, p, k, n)) return false;
        // The polarity references are not among the document's keys. Receive is worked out from
        // the band, 1 for band codes 7 to 10 and 0 for the others, and transmit is 0.
        e.rxPolarityRef = IsUhf(band) ? 1 : 0;
        e.txPolarityRef = 0;
        e.modeWord = kept.modeWord;
        e.editorData = kept.editorData;
    }
    // Clears the places past the end of the list, so that a shorter document leaves no earlier
    // modes behind: with 5 modes, indexes 5 to kMaxModes - 1 are emptied.
    for (size_t i = list.size(); i < static_cast<size_t>(kMaxModes); ++i) {
        cp.personality.modes[i] = ModeEntry{};
        cp.radioWide.modeExtras[i] = ModeExtra{};
    }
    return true;
}

// The number of pairs is fixed, so all of them must be listed, in order, each with its own number.
// The sides have no frequency, which is why Squelch gets a null pointer.
bool Pairs(Codeplug& cp, Reader& rd, const Json& list, const std::string& path) {
    if (!rd.Array(list, path, kSquelchPairs, kSquelchPairs)) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& v = list[i];
        const std::string p = At(path, i);
        if (!rd.Object(v, p, {"pair", "rx", "tx", "flag"})) return false;
        int number = 0;
        if (!rd.Int(v["pair"], Join(p, "pair"), 1, kSquelchPairs, number)) return false;
        if (number != static_cast<int>(i) + 1)
            return rd.Fail(Join(p, "pair"), "is " + std::to_string(number) + " at place " + std::to_string(i + 1));
        SquelchPair sp{};
        if (!Squelch(cp, rd, v["rx"], Join(p, "rx"), true, sp.rxType, sp.rxCode, false, nullptr)) return false;
        if (!Squelch(cp, rd, v["tx"], Join(p, "tx"), false, sp.txType, sp.txCode, false, nullptr)) return false;
        if (!TableValueIn(cp, rd, v, p, FieldKey::PairFlag, number)) return false;
        cp.personality.squelchPairs[i] = sp;
    }
    return true;
}

// `modes` is the mode count of the document, not the one the image had, so a member may name a
// mode the document adds but not one it drops. The number of lists and the number of members in
// each are fixed; an unused place is written as 0.
bool Lists(Codeplug& cp, Reader& rd, const Json& list, const std::string& path, int modes) {
    if (!rd.Array(list, path, kScanLists, kScanLists)) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& v = list[i];
        const std::string p = At(path, i);
        if (!rd.Object(v, p, {"list", "members"})) return false;
        int number = 0;
        if (!rd.Int(v["list"], Join(p, "list"), 1, kScanLists, number)) return false;
        if (number != static_cast<int>(i) + 1)
            return rd.Fail(Join(p, "list"), "is " + std::to_string(number) + " at place " + std::to_string(i + 1));
        const Json& members = v["members"];
        if (!rd.Array(members, Join(p, "members"), kScanMembers, kScanMembers)) return false;
        ScanList l{};
        for (size_t k = 0; k < members.size(); ++k) {
            const std::string mp = At(Join(p, "members"), k);
            if (!members[k].is_number_integer()) return rd.Fail(mp, "not a whole number");
            // An unsigned number too large for long long comes out negative here and is refused by
            // the check for n < 0.
            const long long n = members[k].get<long long>();
            if (n < 0 || n > modes) return rd.FailStatus(mp, EditError::NotValidMode);
            // Compares with the earlier members only, so the fault names the second of two equal
            // ones. Zeros may repeat: 3, 0, 0, 5 passes, while 3, 0, 3 fails at the third member.
            for (size_t j = 0; j < k; ++j)
                if (n != 0 && l[j] == n) return rd.FailStatus(mp, EditError::Duplicate);
            l[k] = static_cast<uint16_t>(n);
        }
        cp.radioWide.scanLists[i] = l;
    }
    return true;
}

// Removed from the front of a field's JSON path to get its key inside the options object.
constexpr std::string_view kOptionsPath = "options.";

// The object `name` of c holding exactly these fields of the table, each by
// the last part of its JSON path ("values.byte31": "byte31").
bool TableObject(Codeplug& cp, Reader& rd, const Json& c, const std::string& p, const std::string& name,
                 std::initializer_list<FieldKey> keys) {
    // Runs parallel to `keys`: leaves[i] is the name of the i-th field. For a path without a dot,
    // rfind gives npos, adding 1 wraps to 0, and the whole path is the name.
    std::vector<std::string> leaves;
    for (FieldKey k : keys) {
        const std::string_view path = FieldOf(k).jsonPath;
        leaves.push_back(std::string(path.substr(path.rfind('.') + 1)));
    }
    const Json& v = c[name];
    if (!rd.Object(v, Join(p, name), leaves)) return false;
    std::size_t i = 0;
    for (FieldKey k : keys) {
        if (!TableValue(cp, rd, v[leaves[i]], Join(p, name + "." + leaves[i]), k)) return false;
        ++i;
    }
    return true;
}

// The accepted keys are collected from the field table, so an option bit whose path begins with
// "options." becomes a required key here without a change to this function.
bool Options(Codeplug& cp, Reader& rd, const Json& v, const std::string& path) {
    // The control head class, the two-bit choice, then the one-bit options.
    const std::string classKey = std::to_string(off::kOptionA) + ".0-1";
    // One longer than `fields`, because the control head class comes first and has no field to
    // set. The key of fields[i] is therefore keys[i + 1], and `add` must go on extending both
    // together.
    std::vector<std::string> keys{classKey};
    std::vector<FieldKey> fields;
    const auto add = [&](const FieldInfo& f) {
        keys.push_back(std::string(f.jsonPath.substr(kOptionsPath.size())));
        fields.push_back(f.key);
    };
    add(FieldOf(FieldKey::Opt33b54));
    for (const FieldInfo& f : kFields)
        if (IsOptionBit(f) && f.jsonPath.starts_with(kOptionsPath)) add(f);
    if (!rd.Object(v, path, keys)) return false;
    // Compared only, never stored: the class belongs to the radio.
    if (!rd.Same(v[classKey], Join(path, classKey), cp.radioWide.modelClass)) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!TableValue(cp, rd, v[keys[i + 1]], Join(path, keys[i + 1]), fields[i])) return false;
    return true;
}

// The settings of the signalling type, by the core's table: every key of
// the type and no other, each value within the range the block keeps.
bool Signalling(Codeplug& cp, Reader& rd, const Json& v, const std::string& path, int type) {
    // A type without settings yields no keys, and then only an empty object is accepted.
    const auto settings = codeplug::SignallingSettings(static_cast<uint8_t>(type));
    std::vector<std::string> keys;
    for (const codeplug::SignallingSetting& s : settings) keys.emplace_back(s.key);
    if (!rd.Object(v, path, keys)) return false;
    for (const codeplug::SignallingSetting& s : settings) {
        const std::string key(s.key);
        const Json& value = v[key];
        const std::string at = Join(path, key);
        // A setting with a count above 1 is a list of exactly that length; one with a count of 1
        // is a bare value, not a list of one.
        if (s.count > 1 && !rd.Array(value, at, static_cast<size_t>(s.count), static_cast<size_t>(s.count)))
            return false;
        for (int k = 0; k < s.count; ++k) {
            const Json& one = s.count > 1 ? value[static_cast<size_t>(k)] : value;
            const std::string where = s.count > 1 ? At(at, static_cast<size_t>(k)) : at;
            // Flags and numbers are held in different types, so each has its own accessor. Int
            // writes straight through the pointer it returns, and only after the range check.
            const bool ok = s.flag ? rd.Int(one, where, 0, s.max, *s.flagAt(cp, k))
                                   : rd.Int(one, where, 0, s.max, *s.numberAt(cp, k));
            if (!ok) return false;
        }
    }
    return true;
}

// Two hex digits for each byte of the tuning block, high digit first, in either case: "3F" becomes
// 3 * 16 + 15 = 63. Bytes are stored as they are read, so a bad digit leaves the earlier ones
// changed; ApplyDocument's copy absorbs that.
bool Alignment(Codeplug& cp, Reader& rd, const Json& v, const std::string& path) {
    std::string hex;
    if (!rd.Text(v, path, hex)) return false;
    // The exact length is what keeps hex[2 * i + 1] inside the text in the loop below.
    if (hex.size() != 2 * cp.radioWide.tuningBlock.size())
        return rd.Fail(path, "holds " + std::to_string(hex.size()) + " hex digits, not " +
                                 std::to_string(2 * cp.radioWide.tuningBlock.size()));
    // Gives -1 for anything that is not a hex digit, which can't be mistaken for a value from 0 to
    // 15.
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < cp.radioWide.tuningBlock.size(); ++i) {
        const int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return rd.Fail(path, "not hex digits at byte " + std::to_string(i + 1));
        cp.radioWide.tuningBlock[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return true;
}

// Fills cp, which on entry must still be the decode of `image`, because the identity checks
// compare against it. It may return false with cp partly changed, so it must be given a copy that
// can be thrown away.
bool Document(Codeplug& cp, Reader& rd, const Json& c, const Image& image, bool newSerial) {
    const std::string p = "codeplug";
    // Every key used below is required here, so the later lookups in c find their value and need
    // no test of their own.
    if (!rd.Object(c, p, {"model", "modelCode", "band", "serial", "changeNumber", "controlHeadClass", "modeCount",
                          "slotCount", "signallingType", "modes", "squelchPairs", "scanLists", "scanValues",
                          "options", "signalling", "values", "alignment"}))
        return false;
    // From here to the control head class the values are only compared. They identify the radio,
    // and nothing from the document is stored for them.
    if (!rd.Same(c["model"], Join(p, "model"), std::string(cp.personality.model.view()))) return false;
    if (!rd.Same(c["modelCode"], Join(p, "modelCode"), image[off::kModelCode])) return false;
    if (!rd.Object(c["band"], Join(p, "band"), {"code", "name"})) return false;
    if (!rd.Same(c["band"]["code"], Join(p, "band.code"), cp.radioWide.bandCode)) return false;
    if (!rd.Same(c["band"]["name"], Join(p, "band.name"), Trimmed(BandName(cp.radioWide.bandCode)))) return false;
    if (!rd.Same(c["controlHeadClass"], Join(p, "controlHeadClass"), cp.radioWide.modelClass)) return false;

    std::string serialText;
    if (!rd.Text(c["serial"], Join(p, "serial"), serialText)) return false;
    // The length is in bytes of UTF-8, so a character outside ASCII counts as more than one.
    if (serialText.size() != static_cast<size_t>(off::kSerialLength))
        return rd.Fail(Join(p, "serial"), "holds " + std::to_string(serialText.size()) + " bytes, not 10");
    // The serial number names the radio, as the model does: another one
    // makes the image another radio's, which is only done when asked.
    const std::string imageSerial(reinterpret_cast<const char*>(image.data()) + off::kSerial,
                                  static_cast<size_t>(off::kSerialLength));
    if (serialText != imageSerial && !newSerial)
        return rd.Fail(Join(p, "serial"), "is " + Json(serialText).dump() + ", the image's is " +
                                              Json(imageSerial).dump() + " (--new-serial gives the image this one)");
    cp.personality.serial = serialText;
    if (!TableValue(cp, rd, c["changeNumber"], Join(p, "changeNumber"), FieldKey::ChangeNumber)) return false;

    int count = 0;
    if (!rd.Int(c["modeCount"], Join(p, "modeCount"), ModeCountMinimum(cp), ModeCountMaximum(cp), count)) return false;
    // Tested before size(), because a JSON value that is not a list has a size too: 0 for null and
    // 1 for a number or text, which would give a misleading count in the next message.
    if (!c["modes"].is_array()) return rd.Fail(Join(p, "modes"), "not a list");
    if (c["modes"].size() != static_cast<size_t>(count))
        return rd.Fail(Join(p, "modeCount"), "is " + std::to_string(count) + ", but modes holds " +
                                                 std::to_string(c["modes"].size()));
    // The expected value is the document's own mode count, so the two counts must agree; both are
    // stored from `count` further down.
    if (!rd.Same(c["slotCount"], Join(p, "slotCount"), count)) return false;
    uint8_t type = 0;
    if (!rd.Int(c["signallingType"], Join(p, "signallingType"), 0, 4, type)) return false;

    if (!Modes(cp, rd, c["modes"], Join(p, "modes"))) return false;
    cp.personality.modeCount = static_cast<int8_t>(count);
    cp.personality.slotCount = static_cast<uint8_t>(count);
    if (!Pairs(cp, rd, c["squelchPairs"], Join(p, "squelchPairs"))) return false;
    // Passes the new count, so that members are checked against the modes just read.
    if (!Lists(cp, rd, c["scanLists"], Join(p, "scanLists"), count)) return false;
    if (!TableObject(cp, rd, c, p, "scanValues", {FieldKey::ScanValueA, FieldKey::ScanValueB})) return false;
    if (!Options(cp, rd, c["options"], Join(p, "options"))) return false;
    // Done before the settings are read, so that whatever the change of type does to the
    // signalling data can't overwrite values taken from the document. With the type unchanged the
    // call is left out.
    if (type != cp.signallingType) SetSignallingType(cp, type);
    if (!Signalling(cp, rd, c["signalling"], Join(p, "signalling"), type)) return false;
    if (!TableObject(cp, rd, c, p, "values",
                     {FieldKey::Byte31, FieldKey::Byte531, FieldKey::Byte532, FieldKey::Byte533}))
        return false;
    return Alignment(cp, rd, c["alignment"], Join(p, "alignment"));
}

}  // namespace

// "file" and "warnings" may be present, but their contents are not looked at. An empty result
// means success, so each failure path has to return some text.
std::string ApplyDocument(Codeplug& cp, const Json& doc, const Image& image, bool newSerial) {
    Reader rd;
    if (!rd.Object(doc, "", {"format", "codeplug"}, {"file", "warnings"})) return rd.error;
    // The type test comes first because get<long long> throws on a text and would cut 1.5 down to
    // 1, which would then pass as format 1.
    if (!doc["format"].is_number_integer() || doc["format"].get<long long>() != kDocumentFormat)
        return "format: " + doc["format"].dump() + ", a document from another version (this one reads format " +
               std::to_string(kDocumentFormat) + ")";
    // Read into a copy: a document with any fault changes nothing.
    auto next = std::make_unique<Codeplug>(cp);
    if (!Document(*next, rd, doc["codeplug"], image, newSerial)) return rd.error;
    // The only write to the caller's codeplug, reached when every section has been accepted.
    cp = *next;
    return "";
}

}  // namespace cptool
