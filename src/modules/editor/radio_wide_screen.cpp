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


constexpr int kCol1 = 2, kCol2 = 30, kCol3 = 58;

struct OptionPlace {
    std::string_view label;
    uint8_t codeplug::RadioWideRecord::*flag;
    int column, row;
};

// Which options the image decides by itself: opt32b2 always follows the
// model code byte; opt32b4 and opt32b5 do on control head class 0; the
// three type 1 signalling options are kept only with signalling type 1.
bool OptionEditable(uint8_t codeplug::RadioWideRecord::*flag) {
    using R = codeplug::RadioWideRecord;
    if (flag == &R::opt32b2) return false;
    if ((flag == &R::opt32b4 || flag == &R::opt32b5) && Memory().radioWide.modelClass == 0) return false;
    if ((flag == &R::opt33b1 || flag == &R::opt33b2 || flag == &R::opt33b7) &&
        Memory().signallingType != 1)
        return false;
    return true;
}

void BuildFields(std::vector<Field>& f) {
    using R = codeplug::RadioWideRecord;
    f.push_back(ViewField("Model Number > ", kCol1, 4, 10,
                          [] { return Memory().personality.model.str(); }));
    f.push_back(ViewField("Serial Number > ", kCol2, 4, 10,
                          [] { return Memory().personality.serial.str(); }));
    f.push_back(NumberField("Change Number > ", kCol3, 4, 2, Memory().personality.changeNumber, 99,
                            topic::kRadioWide));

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
        if (v > 99) return codeplug::editstatus::kTooManyModes;
        const int count = Memory().personality.modeCount;
        if (v < count && v >= codeplug::ModeCountMinimum(Memory())) {
            const std::string dropped = v + 1 == count ? "MODE " + std::to_string(count)
                                                       : "MODES " + std::to_string(v + 1) + "-" +
                                                             std::to_string(count);
            if (!AskFirst("Drop " + dropped + "?", "Scan List Members Naming Them Go Too."))
                return -1;
        }
        return codeplug::SetModeCount(Memory(), static_cast<int>(v));
    };
    f.push_back(modes);
    f.push_back(ViewField("Maximum Modes > ", kCol2, 5, 2,
                          [] { return std::to_string(codeplug::ModeCountMaximum(Memory())); }));
    f.push_back(ViewField("Minimum Modes > ", kCol3, 5, 2,
                          [] { return std::to_string(codeplug::ModeCountMinimum(Memory())); }));

    f.push_back(NumberField("Byte 31 Value > ", kCol1, 6, 3, Memory().radioWide.value31, 255,
                            topic::kRadioWide));
    f.push_back(NumberField("Byte 531 Value > ", kCol2, 6, 3, Memory().radioWide.value531, 255,
                            topic::kRadioWide));
    f.push_back(NumberField("Byte 532 Value > ", kCol3, 6, 3, Memory().radioWide.value532, 255,
                            topic::kRadioWide));
    f.push_back(NumberField("Byte 533 Value > ", kCol1, 7, 3, Memory().radioWide.value533, 255,
                            topic::kRadioWide));
    f.push_back(NumberField("Scan Value 2427 > ", kCol2, 7, 3, Memory().radioWide.scanValueA, 255,
                            topic::kRadioWide));
    f.push_back(NumberField("Scan Value 2428 > ", kCol3, 7, 3, Memory().radioWide.scanValueB, 255,
                            topic::kRadioWide));

    static const OptionPlace kOptions[] = {
        {"Option 32 Bit 2 > ", &R::opt32b2, kCol1, 9},  {"Option 32 Bit 3 > ", &R::opt32b3, kCol1, 10},
        {"Option 32 Bit 4 > ", &R::opt32b4, kCol1, 11}, {"Option 32 Bit 5 > ", &R::opt32b5, kCol1, 12},
        {"Option 32 Bit 6 > ", &R::opt32b6, kCol1, 13}, {"Option 32 Bit 7 > ", &R::opt32b7, kCol1, 14},
        {"Option 33 Bit 0 > ", &R::opt33b0, kCol2, 9},  {"Option 33 Bit 1 > ", &R::opt33b1, kCol2, 10},
        {"Option 33 Bit 2 > ", &R::opt33b2, kCol2, 11}, {"Option 33 Bit 3 > ", &R::opt33b3, kCol2, 12},
        {"Option 33 Bit 6 > ", &R::opt33b6, kCol2, 14}, {"Option 33 Bit 7 > ", &R::opt33b7, kCol3, 9},
        {"Option 34 Bit 0 > ", &R::opt34b0, kCol3, 10}, {"Option 34 Bit 1 > ", &R::opt34b1, kCol3, 11},
        {"Option 34 Bit 2 > ", &R::opt34b2, kCol3, 12}, {"Option 34 Bit 3 > ", &R::opt34b3, kCol3, 13},
        {"Option 34 Bit 7 > ", &R::opt34b7, kCol3, 14},
    };
    for (const OptionPlace& o : kOptions) {
        f.push_back(ToggleField(std::string(o.label), o.column, o.row, Memory().radioWide.*o.flag,
                                OptionEditable(o.flag), topic::kOptions));
        if (o.flag == &R::opt33b3) {
            // The three-way choice of byte 33 bits 5-4 sits in its place.
            Field three;
            three.label = "Option 33 Bits 5-4 > ";
            three.column = kCol2;
            three.row = 13;
            three.width = 1;
            three.kind = FieldKind::Choice;
            three.prompt = msg::kUpDownSelect;
            three.help = topic::kOptions;
            three.show = [] { return std::to_string(Memory().radioWide.opt33b54); };
            three.step = [](bool up) {
                const int v = Memory().radioWide.opt33b54 > 2 ? 0 : Memory().radioWide.opt33b54;
                Memory().radioWide.opt33b54 = static_cast<uint8_t>(up ? (v + 1) % 3 : (v + 2) % 3);
                return 0;
            };
            f.push_back(three);
        }
    }
}

}  // namespace

void RadioWideScreen(int labelSet) {
    FieldScreen s;
    s.suffix = ":RADIO CONFIG";
    s.labelSet = labels::kRadioWide;
    s.printable = true;
    s.title = [] { return std::string("RADIO-WIDE CONFIGURATION"); };
    s.build = BuildFields;
    s.onKey = [](uint8_t key) {
        switch (key) {
            case ui::key::F3: MktScreen(labels::kRadioWide); return true;
            case ui::key::F7: ScanListScreen(labels::kRadioWide, 0); return true;
            case ui::key::F8: SignallingScreen(labels::kRadioWide); return true;
            default: return false;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
