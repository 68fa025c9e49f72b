// The radio-wide configuration: what the radio is (view only), how many
// modes it holds, the radio-wide values and every option flag, named by
// where the image keeps it (the program gives them no other meaning).
#include <string>

#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "ui/keys.h"

namespace editor {

namespace {

using codeplug::FieldKey;

// The columns start 28 apart, so a label and its value together have to stay within 28 characters
// to keep clear of the next column.
constexpr int kCol1 = 2, kCol2 = 30, kCol3 = 58;

// Where each option stands on the screen (the table's order is the image's).
struct OptionPlace {
    FieldKey key;
    int column, row;
};

void BuildFields(std::vector<Field>& f) {
    f.push_back(ViewField("Model Number > ", kCol1, 4, 10,
                          [] { return Memory().personality.model.str(); }));
    f.push_back(ViewField("Serial Number > ", kCol2, 4, 10,
                          [] { return Memory().personality.serial.str(); }));
    f.push_back(TableField(FieldKey::ChangeNumber, 0, kCol3, 4, 2, topic::kRadioWide));

    Field modes;
    modes.label = "Number Of Modes > ";
    modes.column = kCol1;
    modes.row = 5;
    modes.width = 2;
    modes.kind = FieldKind::Typed;
    modes.prompt = msg::kEnterValue;
    modes.help = topic::kRadioWide;
    modes.show = [] { return std::to_string(Memory().personality.modeCount); };
    modes.apply = [](std::string_view text) {
        long v = 0;
        if (!ParseNumber(text, v)) return msg::kNotValidEntry;
        if (v > 99) return ui::status::kTooManyModes;
        const int count = Memory().personality.modeCount;
        if (v < count && v >= codeplug::ModeCountMinimum(Memory())) {
            const std::string dropped = v + 1 == count ? "MODE " + std::to_string(count)
                                                       : "MODES " + std::to_string(v + 1) + "-" +
                                                             std::to_string(count);
            if (!AskFirst("Drop " + dropped + "?", "Scan List Members Naming Them Go Too."))
                return -1;
        }
        return codeplug::EditStatus(codeplug::SetModeCount(Memory(), static_cast<int>(v)));
    };
    f.push_back(modes);
    f.push_back(ViewField("Maximum Modes > ", kCol2, 5, 2,
                          [] { return std::to_string(codeplug::ModeCountMaximum(Memory())); }));
    f.push_back(ViewField("Minimum Modes > ", kCol3, 5, 2,
                          [] { return std::to_string(codeplug::ModeCountMinimum(Memory())); }));

    f.push_back(TableField(FieldKey::Byte31, 0, kCol1, 6, 3, topic::kRadioWide));
    f.push_back(TableField(FieldKey::Byte531, 0, kCol2, 6, 3, topic::kRadioWide));
    f.push_back(TableField(FieldKey::Byte532, 0, kCol3, 6, 3, topic::kRadioWide));
    f.push_back(TableField(FieldKey::Byte533, 0, kCol1, 7, 3, topic::kRadioWide));
    f.push_back(TableField(FieldKey::ScanValueA, 0, kCol2, 7, 3, topic::kRadioWide));
    f.push_back(TableField(FieldKey::ScanValueB, 0, kCol3, 7, 3, topic::kRadioWide));

    using K = FieldKey;
    static const OptionPlace kOptions[] = {
        {K::Opt32b2, kCol1, 9},  {K::Opt32b3, kCol1, 10}, {K::Opt32b4, kCol1, 11}, {K::Opt32b5, kCol1, 12},
        {K::Opt32b6, kCol1, 13}, {K::Opt32b7, kCol1, 14}, {K::Opt33b0, kCol2, 9},  {K::Opt33b1, kCol2, 10},
        {K::Opt33b2, kCol2, 11}, {K::Opt33b3, kCol2, 12}, {K::Opt33b6, kCol2, 14}, {K::Opt33b7, kCol3, 9},
        {K::Opt34b0, kCol3, 10}, {K::Opt34b1, kCol3, 11}, {K::Opt34b2, kCol3, 12}, {K::Opt34b3, kCol3, 13},
        {K::Opt34b7, kCol3, 14},
    };
    for (const OptionPlace& o : kOptions) {
        f.push_back(TableField(o.key, 0, o.column, o.row, 3, topic::kOptions));
        if (o.key == K::Opt33b3) {
            // The three-way choice of byte 33 bits 5-4 sits in its place.
            const codeplug::FieldInfo& info = codeplug::FieldOf(K::Opt33b54);
            Field three;
            three.label = std::string(info.label);
            three.column = kCol2;
            three.row = 13;
            three.width = 1;
            three.kind = FieldKind::Choice;
            three.prompt = msg::kUpDownSelect;
            three.help = topic::kOptions;
            three.show = [] { return codeplug::FieldText(Memory(), K::Opt33b54, 0); };
            three.step = [&info](bool up) {
                const long choices = info.max + 1;
                const long now = info.get(Memory(), 0);
                const long v = now > info.max ? 0 : now;
                info.set(Memory(), 0, up ? (v + 1) % choices : (v + choices - 1) % choices);
                return 0;
            };
            f.push_back(three);
        }
    }
}

}  // namespace

// Keeps no state of its own: the fields work on the codeplug's global records, so BuildFields can
// be a plain function and the lambdas capture nothing.
void RadioWideScreen(int labelSet) {
    FieldScreen s;
    s.suffix = ":RADIO CONFIG";
    s.labelSet = labels::kRadioWide;
    s.printable = true;
    s.title = [] { return std::string("RADIO-WIDE CONFIGURATION"); };
    s.build = BuildFields;
    // Each of the three keys runs another screen to its end from inside this one, with this
    // screen's label set passed along for the way back. The signalling screen can change the
    // signalling type, on which three of the option flags here depend.
    s.onKey = [](uint8_t key) {
        switch (key) {
            case ui::key::F3: MktScreen(labels::kRadioWide); return true;
            // Mode 0 names no mode, so the scan list screen takes mode 1 as the one its mode keys
            // start from.
            case ui::key::F7: ScanListScreen(labels::kRadioWide, 0); return true;
            case ui::key::F8: SignallingScreen(labels::kRadioWide); return true;
            default: return false;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
