#include "codeplug/fields.h"

#include <cstdio>

#include "codeplug/conversions.h"
#include "codeplug/mode_rules.h"

namespace codeplug {
namespace {

ModeEntry& Mode(Codeplug& cp, int i) { return cp.personality.modes[static_cast<std::size_t>(i - 1)]; }
const ModeEntry& Mode(const Codeplug& cp, int i) {
    return cp.personality.modes[static_cast<std::size_t>(i - 1)];
}
SquelchPair& Pair(Codeplug& cp, int i) { return cp.personality.squelchPairs[static_cast<std::size_t>(i - 1)]; }
const SquelchPair& Pair(const Codeplug& cp, int i) {
    return cp.personality.squelchPairs[static_cast<std::size_t>(i - 1)];
}

struct Direction {
    uint8_t* type;
    CodeText* code;
    bool receive;
};
struct ConstDirection {
    uint8_t type;
    const CodeText* code;
};

Direction SquelchOf(Codeplug& cp, FieldKey key, int i) {
    switch (key) {
        case FieldKey::RxSquelch: return {&Mode(cp, i).rxSquelchType, &Mode(cp, i).rxCode, true};
        case FieldKey::TxSquelch: return {&Mode(cp, i).txSquelchType, &Mode(cp, i).txCode, false};
        case FieldKey::PairRxSquelch: return {&Pair(cp, i).rxType, &Pair(cp, i).rxCode, true};
        default: return {&Pair(cp, i).txType, &Pair(cp, i).txCode, false};
    }
}
ConstDirection SquelchOf(const Codeplug& cp, FieldKey key, int i) {
    switch (key) {
        case FieldKey::RxSquelch: return {Mode(cp, i).rxSquelchType, &Mode(cp, i).rxCode};
        case FieldKey::TxSquelch: return {Mode(cp, i).txSquelchType, &Mode(cp, i).txCode};
        case FieldKey::PairRxSquelch: return {Pair(cp, i).rxType, &Pair(cp, i).rxCode};
        default: return {Pair(cp, i).txType, &Pair(cp, i).txCode};
    }
}

float& FrequencyOf(Codeplug& cp, FieldKey key, int i) {
    return key == FieldKey::RxFrequency ? Mode(cp, i).rxFrequency : Mode(cp, i).txFrequency;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// As the field screens take a typed number: digits, blanks around them.
bool ParseWhole(std::string_view s, long& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty() || s.size() > 6) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string FieldText(const Codeplug& cp, FieldKey key, int index) {
    const FieldInfo& f = FieldOf(key);
    switch (f.kind) {
        case FieldKind::Flag: return f.get(cp, index) ? "ON" : "OFF";
        case FieldKind::Number: return std::to_string(f.get(cp, index));
        case FieldKind::Frequency: {
            const ModeEntry& m = Mode(cp, index);
            return FrequencyText(key == FieldKey::RxFrequency ? m.rxFrequency : m.txFrequency,
                                 cp.radioWide.bandCode);
        }
        case FieldKind::Squelch: {
            const ConstDirection d = SquelchOf(cp, key, index);
            std::string s(SquelchName(d.type));
            const std::string c = SquelchCodeText(d.type, *d.code);
            if (!c.empty()) s += " " + c;
            return s;
        }
    }
    return "";
}

EditError ParseField(Codeplug& cp, FieldKey key, int index, std::string_view text) {
    const FieldInfo& f = FieldOf(key);
    switch (f.kind) {
        case FieldKind::Flag: {
            const std::string_view t = Trim(text);
            if (t == "ON" || t == "1") f.set(cp, index, 1);
            else if (t == "OFF" || t == "0") f.set(cp, index, 0);
            else return EditError::NotValidEntry;
            return EditError::None;
        }
        case FieldKind::Number: {
            long v = 0;
            if (!ParseWhole(text, v)) return EditError::NotValidEntry;
            if (v > f.max) return EditError::OutOfRange;
            f.set(cp, index, v);
            return EditError::None;
        }
        case FieldKind::Frequency: {
            float v = 0;
            const EditError status =
                ParseFrequency(text, cp.radioWide.bandCode, key == FieldKey::RxFrequency, v);
            if (status == EditError::None) FrequencyOf(cp, key, index) = v;
            return status;
        }
        case FieldKind::Squelch: {
            const Direction d = SquelchOf(cp, key, index);
            const std::string_view t = Trim(text);
            const std::size_t blank = t.find(' ');
            const uint8_t type = SquelchTypeFromName(t.substr(0, blank));
            if (type == 0) return EditError::NotValidEntry;
            CodeText code;
            const std::string_view codeText = blank == std::string_view::npos ? "" : t.substr(blank + 1);
            if (const EditError status = ParseSquelchCode(type, codeText, d.receive, code); status != EditError::None)
                return status;
            *d.type = type;
            *d.code = code;
            return EditError::None;
        }
    }
    return EditError::NotValidEntry;
}

bool FieldEditable(const Codeplug& cp, FieldKey key) {
    switch (FieldOf(key).edit) {
        case EditRule::Always: return true;
        case EditRule::Never: return false;
        case EditRule::NotClass0: return cp.radioWide.modelClass != 0;
        case EditRule::SignallingType1: return cp.signallingType == 1;
        case EditRule::NotBlankBoard: return cp.radioWide.blankBoard == 0;
        case EditRule::WithSignalling: return cp.signallingType != 0;
    }
    return true;
}

namespace {

int Digits(std::string_view text) {
    int v = 0;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') v = v * 10 + (ch - '0');
    return v;
}

}  // namespace

bool NextSquelchCode(uint8_t type, const CodeText& code, bool receive, bool up, CodeText& next) {
    if (type == squelch::kTkt) {
        const int now = Digits(code.view());  // tenths of Hz
        const int n = kKtCodeCount;
        // The first standard tone above (below) the present one, wrapping.
        int start = up ? 0 : n - 1;
        for (int k = 0; k < n; ++k) {
            const int i = up ? k : n - 1 - k;
            const int tone = KtCodeAt(i).tone;
            if (up ? tone > now : tone < now) {
                start = i;
                break;
            }
        }
        for (int k = 0; k < n; ++k) {
            const int i = ((up ? start + k : start - k) % n + n) % n;
            const int tone = KtCodeAt(i).tone;
            const std::string text = std::to_string(tone / 10) + "." + std::to_string(tone % 10);
            if (ParseSquelchCode(type, text, receive, next) == EditError::None) return true;
        }
        return false;
    }
    if (type == squelch::kDkt || type == squelch::kInvDkt) {
        // Codes are three octal digits, numbered here as decimal (023 is 23).
        const int now = Digits(code.view());
        for (int k = 1; k <= 1000; ++k) {
            const int d = ((up ? now + k : now - k) % 1000 + 1000) % 1000;
            if (!DktCodeIsValid(static_cast<int16_t>(d))) continue;
            char text[8];
            std::snprintf(text, sizeof text, "%03d", d);
            if (ParseSquelchCode(type, text, receive, next) == EditError::None) return true;
        }
    }
    return false;
}

}  // namespace codeplug
