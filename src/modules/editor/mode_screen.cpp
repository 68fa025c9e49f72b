// The mode screen: one mode at a time, its receive and transmit frequency
// and squelch, its scan list number and the per-mode flags and values.
// Every value goes through the mode rules, so the mode always stays one the
// radio can hold.
#include <algorithm>
#include <cstdio>
#include <string>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/status_line.h"

namespace editor {

namespace {


// Builds a screen for one mode out of fields tied to its record, with keys that step through the
// modes or open the scan list and utility screens. The callbacks share the mode number by
// reference, and each build brings it back into range before using it as an index. The count is
// read from memory at each call and held between 1 and kMaxModes, so even a stored count of 0
// leaves mode 1 to show.
int ModeCount() { return std::clamp<int>(Memory().personality.modeCount, 1, codeplug::kMaxModes); }

// Pads only single digits: 7 gives "07", while 12 stays "12".
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// "+0.6" or "-5" typed as a transmit frequency: that many MHz from the
// receive frequency, as the text of the frequency it makes.  False for a
// text that is no offset.
bool OffsetFrequency(std::string_view text, float rxKHz, std::string& frequency) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A receive frequency of 0 gives nothing to count from, so no text is an offset then.
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-') || rxKHz == 0) return false;
    long whole = 0, fraction = 0, scale = 1;
    bool point = false;
    for (char ch : text.substr(1)) {
        if (ch == '.' && !point) {
            // The limits are tested before a digit is added: up to six decimals are taken, and a
            // whole part that has reached 1000 takes no more. A digit past either limit, or a
            // second point, refuses the whole text instead of cutting it short.
            point = true;
        } else if (ch >= '0' && ch <= '9' && (point ? scale < 1000000 : whole < 1000)) {
            if (point) {
                fraction = fraction * 10 + (ch - '0');
                scale *= 10;
            } else {
                whole = whole * 10 + (ch - '0');
            }
        } else {
            return false;
        }
    }
    // The scale keeps zeros after the point: ".05" gives fraction 5 and scale 100. With 450000 kHz
    // received, "+0.6" makes 600 kHz and so the text "450.600000".
    const double offsetKHz = (whole + static_cast<double>(fraction) / scale) * 1000.0;
    const double txKHz = rxKHz + (text[0] == '+' ? offsetKHz : -offsetKHz);
    if (txKHz <= 0) return false;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.6f", txKHz / 1000.0);
    frequency = buf;
    return true;
}

// The transmit field is given the mode's receive frequency, from which an
// offset is counted.
Field FrequencyField(std::string label, int row, float& kHz, bool receive,
                     const float* receiveKHz = nullptr) {
    Field f;
    f.label = std::move(label);
    f.column = 2;
    f.row = row;
    f.width = 9;
    f.kind = FieldKind::Typed;
    f.prompt = codeplug::FrequencyPrompt(Memory().radioWide.bandCode);
    f.help = topic::kFrequency;
    // The field works on the record's own float, so show reads the current value and apply writes
    // straight into the codeplug.
    float* p = &kHz;
    f.show = [p] { return codeplug::FrequencyText(*p, Memory().radioWide.bandCode); };
    f.apply = [p, receive, receiveKHz](std::string_view text) {
        float v = 0;
        std::string offset;
        // The receive field passes no pointer, so a signed text there goes to the parser as typed.
        // The view then points into the string declared above, which has to outlive the parse.
        if (receiveKHz && OffsetFrequency(text, *receiveKHz, offset)) text = offset;
        const codeplug::EditError status = codeplug::ParseFrequency(text, Memory().radioWide.bandCode, receive, v);
        // A refused text leaves the stored frequency as it was.
        if (status == codeplug::EditError::None) *p = v;
        return codeplug::EditStatus(status);
    };
    return f;
}

void BuildFields(std::vector<Field>& f, int m) {
    codeplug::ModeEntry& e = Memory().personality.modes[static_cast<std::size_t>(m - 1)];
    using codeplug::FieldKey;
    using codeplug::FieldOf;
    f.push_back(FrequencyField(std::string(FieldOf(FieldKey::RxFrequency).label), 5, e.rxFrequency, true));
    // The address is passed, not the value, so an offset counts from the receive frequency held
    // when it is typed.
    f.push_back(FrequencyField(std::string(FieldOf(FieldKey::TxFrequency).label), 6, e.txFrequency, false,
                               &e.rxFrequency));
    f.push_back(ViewField("Band (MHz) > ", 44, 5, 13, [] {
        const codeplug::BandLimit l = codeplug::BandLimitsOf(Memory().radioWide.bandCode);
        char buf[24];
        // Limits are whole numbers in tenths of a MHz: 1485 shows as 148.5.
        std::snprintf(buf, sizeof buf, "%d.%d - %d.%d", l.lower / 10, l.lower % 10, l.upper / 10,
                      l.upper % 10);
        return std::string(buf);
    }));
    SquelchFields(f, FieldOf(FieldKey::RxSquelch).label, 8, e.rxSquelchType, e.rxCode, true);
    SquelchFields(f, FieldOf(FieldKey::TxSquelch).label, 9, e.txSquelchType, e.txCode, false);
    f.push_back(TableField(FieldKey::ScanList, m, 2, 11, 2, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeFlag97, m, 2, 13, 3, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeFlag96, m, 30, 13, 3, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeFlag90, m, 56, 13, 3, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeValue11, m, 2, 14, 3, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeValue12, m, 30, 14, 3, topic::kModeValues));
    f.push_back(TableField(FieldKey::ModeValue13, m, 56, 14, 3, topic::kModeValues));
}

}  // namespace

void ModeScreen(int labelSet, int mode) {
    // A mode number outside the current count opens the screen on mode 1.
    int m = mode >= 1 && mode <= ModeCount() ? mode : 1;
    FieldScreen s;
    s.suffix = ":MODE";
    s.labelSet = labels::kMode;
    s.printable = true;
    s.title = [&m] {
        return "MODE CONFIGURATION:  MODE " + TwoDigits(m) + " OF " + TwoDigits(ModeCount());
    };
    s.build = [&m](std::vector<Field>& f) {
        // The count may have dropped since the number was chosen: 12 with a count of 10 becomes
        // 10, and the keys then go on from there.
        m = std::clamp(m, 1, ModeCount());
        BuildFields(f, m);
    };
    s.onKey = [&m](uint8_t key) {
        switch (key) {
            case ui::key::F2:
                GoToNumber("Go To Mode > ", msg::kEnterMode, ModeCount(), msg::kNotValidMode, m);
                return true;
            case ui::key::F3: m = m > 1 ? m - 1 : ModeCount(); return true;
            case ui::key::F4: m = m < ModeCount() ? m + 1 : 1; return true;
            case ui::key::F6: ScanListScreen(labels::kMode, m); return true;
            case ui::key::F8: ModeUtilityScreen(labels::kMode, m); return true;
            default: return false;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
