/*
 * Turns what a technician types for a mode into stored values, and stored values back into text,
 * for frequencies, squelch types and squelch codes. Both parsers trim the text, read it as a
 * scaled integer or as code digits, check its range, and then pass it through the conversions the
 * image uses, so that the caller gets the value as it reads back. They write their output argument
 * only when they return EditError::None, so a refused entry leaves the old value in place.
 * Refusals travel as EditError, which EditStatus and EditErrorText turn into a message number and
 * its first line.
 */
#include "codeplug/mode_rules.h"

#include <cmath>
#include <cstdio>

#include "base/status_texts.h"
#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"

namespace codeplug {

int EditStatus(EditError e) {
    switch (e) {
        case EditError::None: return 0;
        case EditError::BlankReceive: return base::status::kBlankReceive;
        case EditError::OutsideBand: return base::status::kOutsideBand;
        case EditError::OutOfRange: return base::status::kValueOutOfRange;
        case EditError::NotForModel: return base::status::kNotForModel;
        case EditError::NotValidEntry: return base::status::kNotValidEntry;
        case EditError::NotValidCode: return base::status::kNotValidCode;
        case EditError::ScanListFull: return base::status::kScanListFull;
        case EditError::NotValidMode: return base::status::kNotValidMode;
        case EditError::Duplicate: return base::status::kDuplicate;
        case EditError::TooManyModes: return base::status::kTooManyModes;
        case EditError::NoRoomToAdd: return base::status::kNoRoomToAdd;
    }
    // The switch names each enumerator and has no default, so this is reached only by a number
    // cast from outside the enum. A new enumerator needs its own case, or it reports as an invalid
    // entry.
    return base::status::kNotValidEntry;
}

std::string EditErrorText(EditError e) {
    return e == EditError::None ? std::string() : std::string(base::StatusMessageText(EditStatus(e)).line1);
}
namespace {

// The result is a view into the caller's characters, so it must not outlive them. Only spaces and
// tabs go; a line break stays and makes the parsers refuse the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number with at most `maxInt` digits before the point and any
// number after it, as an integer in units of 10^-scale (digits past the
// scale must be zeros).  false when it is not such a number or has more
// digits than the scale keeps.
bool ParseFixed(std::string_view s, int maxInt, int scale, int64_t& out, bool& extraDigits) {
    extraDigits = false;
    if (s.empty()) return false;
    int64_t whole = 0;
    int intDigits = 0;
    std::size_t i = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        // Leading zeros count towards the limit too. The limit also keeps the scaled result far
        // inside 64 bits.
        if (++intDigits > maxInt) return false;
        whole = whole * 10 + (s[i] - '0');
    }
    int64_t frac = 0;
    int fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            if (fracDigits < scale) {
                frac = frac * 10 + (s[i] - '0');
                ++fracDigits;
            } else if (s[i] != '0') {
                // Scanning goes on after a lost digit, so the function can still return true: at
                // scale 1, "67.00" is clean, while "67.05" succeeds with extraDigits set. Callers
                // must test both results.
                extraDigits = true;
            }
        }
        // A point needs a digit on at least one side: "5." and ".5" pass, "." does not.
        if (intDigits == 0 && fracDigits == 0) return false;
    } else if (intDigits == 0) {
        return false;
    }
    // Whatever is left over, such as a sign, a second point, a letter or an inner blank, refuses
    // the whole text.
    if (i != s.size()) return false;
    // Pads the fraction to the full scale: "155.00625" at scale 6 has the fraction 625 after five
    // digits, which becomes 6250, and the result is 155006250.
    for (; fracDigits < scale; ++fracDigits) frac *= 10;
    int64_t unit = 1;
    for (int k = 0; k < scale; ++k) unit *= 10;
    out = whole * unit + frac;
    return true;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// Skips everything but digits, so the padded " 670" gives 670 and a blank code gives 0.
int CodeTenths(const CodeText& code) {
    int v = 0;
    bool any = false;
    for (char c : code.view()) {
        if (IsDigit(c)) {
            v = v * 10 + (c - '0');
            any = true;
        }
    }
    return any ? v : 0;
}

}  // namespace

std::string FrequencyText(float kHz, int bandCode) {
    return FrequencyTextAtStep(kHz, bandCode);
}

EditError ParseFrequency(std::string_view text, int bandCode, bool receive, float& kHz) {
    text = Trim(text);
    int64_t hz = 0;
    bool extra = false;
    if (text.empty()) {
        hz = 0;
    } else if (!ParseFixed(text, 4, 6, hz, extra) || extra) {
        return EditError::NotValidEntry;
    }
    // A typed zero such as "0.000" counts as blank, and this comes before the band check, which
    // would otherwise refuse a blank transmit frequency.
    if (hz == 0) {
        if (receive) return EditError::BlankReceive;
        kHz = 0.0f;
        return EditError::None;
    }
    const BandLimit limits = BandLimitsOf(static_cast<uint8_t>(bandCode));
    // The limits count in units of 100 kHz, so the factor brings them to Hz: a limit of 1550 is
    // 155000000. Both end values are allowed.
    if (hz < int64_t(limits.lower) * 100000 || hz > int64_t(limits.upper) * 100000)
        return EditError::OutsideBand;
    // Held as the frequency word reads back, so that an encoded and decoded
    // codeplug has the very same value.
    float held = 0.0f;
    // The band check used the exact typed number; this step finds whether the channel step can
    // hold it. The negated comparison refuses NaN as well as zero.
    if (ParseFrequencyAtStep(text, bandCode, held) != 0 || !(held > 0.0f))
        return EditError::NotValidEntry;
    kHz = held;
    return EditError::None;
}

std::string_view SquelchName(uint8_t type) {
    switch (type) {
        case squelch::kDkt: return "DKT";
        case squelch::kInvDkt: return "INV.DKT";
        case squelch::kTkt: return "TKT";
        case squelch::kCsq: return "CSQ";
        default: return "";
    }
}

uint8_t SquelchTypeFromName(std::string_view name) {
    name = Trim(name);
    std::string upper;
    for (char c : name) upper.push_back(Upper(c));
    // Relies on the four type numbers being consecutive from kDkt to kCsq, as StepSquelchType
    // does.
    for (uint8_t t = squelch::kDkt; t <= squelch::kCsq; ++t)
        if (upper == SquelchName(t)) return t;
    return 0;
}

uint8_t StepSquelchType(uint8_t type, bool up) {
    // An unknown type lands on CSQ in either direction, so stepping always ends on a valid type.
    if (type < squelch::kDkt || type > squelch::kCsq) return squelch::kCsq;
    if (up) return type == squelch::kCsq ? squelch::kDkt : static_cast<uint8_t>(type + 1);
    return type == squelch::kDkt ? squelch::kCsq : static_cast<uint8_t>(type - 1);
}

std::string SquelchCodeText(uint8_t type, const CodeText& code) {
    char buf[24];
    switch (type) {
        case squelch::kTkt: {
            // The code holds tenths of Hz: " 670" becomes 67 and 0, shown as "67.0".
            const int t = CodeTenths(code);
            std::snprintf(buf, sizeof buf, "%d.%d", t / 10, t % 10);
            return buf;
        }
        case squelch::kDkt:
        case squelch::kInvDkt: return std::string(Trim(code.view()));
        default: return "";
    }
}

EditError ParseSquelchCode(uint8_t type, std::string_view text, bool receive, CodeText& code) {
    text = Trim(text);
    switch (type) {
        case squelch::kTkt: {
            int tenths = 0;
            uint16_t tone = 0;
            std::string upper;
            for (char c : text) upper.push_back(Upper(c));
            // Two characters may be a KT code or a short number. When KtCodeToTone refuses them,
            // as a plain "67" needs, the text is read as a tone in Hz.
            if (upper.size() == 2 && KtCodeToTone(upper, tone)) {
                tenths = tone;
            } else {
                int64_t v = 0;
                bool extra = false;
                // Five whole digits are let through so that "12345" is refused as out of range
                // rather than as a malformed code; six digits give NotValidCode.
                if (!ParseFixed(text, 5, 1, v, extra) || extra) return EditError::NotValidCode;
                if (v < 200 || v > 9999) return EditError::OutOfRange;
                tenths = static_cast<int>(v);
            }
            char buf[8];
            // Right-aligned to four characters, 670 becomes " 670". The padding matters because
            // the text is compared with the one DividerToTone gives.
            std::snprintf(buf, sizeof buf, "%4d", tenths);
            const CodeText typed(buf);
            const uint16_t divider = ToneToDivider(typed.view(), receive);
            // A KT code skips the numeric range test above but still has to pass this divider
            // check and the one that follows.
            if (divider == 0) return EditError::OutOfRange;
            // The radio keeps a divider, not the tone: a tone that its
            // divider does not give back cannot be stored.
            const CodeText back = DividerToTone(divider, receive);
            if (!(back == typed)) return EditError::NotValidCode;
            code = back;
            return EditError::None;
        }
        case squelch::kDkt:
        case squelch::kInvDkt: {
            if (text.size() != 3) return EditError::NotValidCode;
            int decimal = 0;
            for (char c : text) {
                if (c < '0' || c > '7') return EditError::NotValidCode;
                // The octal digits are packed as a decimal number for the validity check: "023" is
                // passed as 23, not as octal 19.
                decimal = decimal * 10 + (c - '0');
            }
            if (!DktCodeIsValid(static_cast<int16_t>(decimal))) return EditError::NotValidCode;
            // Going to the value and back stores the code in the form ValueToDkt produces, the
            // same way DefaultSquelchCode builds its 023.
            code = ValueToDkt(DktToValue(text));
            return EditError::None;
        }
        case squelch::kCsq:
            if (!text.empty()) return EditError::NotValidCode;
            code.Clear();
            return EditError::None;
        default: return EditError::NotValidEntry;
    }
}

CodeText DefaultSquelchCode(uint8_t type) {
    switch (type) {
        // The leading blank matches the four-character form that ParseSquelchCode stores.
        case squelch::kTkt: return CodeText(" 670");
        case squelch::kDkt:
        case squelch::kInvDkt: return ValueToDkt(DktToValue("023"));
        default: return CodeText();
    }
}

// The results are status message numbers, not frequencies; band codes outside 1 to 10 also get the
// general prompt.
int FrequencyPrompt(int bandCode) {
    switch (bandCode) {
        case 2: return 70;   // 32.4000
        case 3: return 71;   // 38.8000
        case 4: return 20;   // 48.2000
        case 5: return 72;   // 141.2600
        case 6: return 21;   // 159.4200
        case 7: return 73;   // 422.0000
        case 8: return 22;   // 451.6500
        case 9: return 74;   // 474.8000
        case 10: return 75;  // 505.6600
        default: return 11;  // no example in the first low-band range
    }
}

}  // namespace codeplug
