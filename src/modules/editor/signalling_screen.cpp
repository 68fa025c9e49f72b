// The signalling options: the signalling type and the settings of that
// type, each named by the byte of the signalling block that holds it (the
// program gives them no other meaning).
#include <memory>
#include <string>
#include <string_view>

#include "codeplug/mode_edits.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "modules/editor/history.h"

namespace editor {

namespace {


// The type field and the settings of all four types share this one help topic.
constexpr int kHelp = topic::kSignalling;

// The range of a setting, from the codeplug core's table.
long Max(std::string_view key) { return codeplug::FindSignallingSetting(key)->max; }

// The longest text, such as TYPE 3, fills the six columns of the type field.
std::string TypeName(uint8_t type) {
    return type == 0 ? std::string("NONE") : "TYPE " + std::to_string(type);
}

void Type1(std::vector<Field>& f) {
    codeplug::Sig1Settings& s = Memory().radioWide.sig1;
    f.push_back(NumberField("Byte 0 High Nibble > ", 2, 6, 2, s.sig1A, Max("sig1A"), kHelp));
    f.push_back(NumberField("Byte 0 Low Nibble > ", 30, 6, 2, s.sig1B, Max("sig1B"), kHelp));
    f.push_back(NumberField("Byte 4 Value > ", 56, 6, 3, s.sig1C, Max("sig1C"), kHelp));
    f.push_back(NumberField("Bytes 6-7 BCD > ", 2, 7, 4, s.sig1D, Max("sig1D"), kHelp));
    f.push_back(NumberField("Byte 8 Digit > ", 30, 7, 1, s.sig1E, Max("sig1E"), kHelp));
    f.push_back(NumberField("Byte 9 BCD > ", 56, 7, 2, s.sig1F, Max("sig1F"), kHelp));
    f.push_back(ToggleField("Byte 1 Bit 5 > ", 2, 8, s.sig1G, true, kHelp));
    f.push_back(ToggleField("Byte 13 Bit 4 > ", 30, 8, s.sig1H, true, kHelp));
}

void Type2(std::vector<Field>& f) {
    codeplug::Sig2Settings& s = Memory().radioWide.sig2;
    static constexpr int kFlagBits[8] = {7, 6, 5, 4, 2, 1, 3, 0};
    for (int k = 0; k < 8; ++k) {
        const std::string n = std::to_string(k);
        f.push_back(ToggleField("Flag " + std::to_string(k + 1) + " Byte 13 Bit " +
                                    std::to_string(kFlagBits[k]) + " > ",
                                2, 5 + k, s.sig2Flags[static_cast<std::size_t>(k)], true, kHelp));
        f.push_back(NumberField("Byte " + n + " Low > ", 30, 5 + k, 2,
                                s.sig2Low[static_cast<std::size_t>(k)], Max("sig2Low"), kHelp));
        f.push_back(NumberField("Byte " + n + " High > ", 52, 5 + k, 2,
                                s.sig2High[static_cast<std::size_t>(k)], Max("sig2High"), kHelp));
    }
    f.push_back(NumberField("Byte 8 High > ", 2, 13, 2, s.sig2P, Max("sig2P"), kHelp));
    f.push_back(NumberField("Byte 8 Low > ", 21, 13, 2, s.sig2Q, Max("sig2Q"), kHelp));
    f.push_back(NumberField("Byte 9 High > ", 40, 13, 2, s.sig2R, Max("sig2R"), kHelp));
    f.push_back(NumberField("Byte 9 Low > ", 59, 13, 2, s.sig2S, Max("sig2S"), kHelp));
    f.push_back(NumberField("Byte 10 High > ", 2, 14, 2, s.sig2V, Max("sig2V"), kHelp));
    f.push_back(NumberField("Byte 10 Low > ", 21, 14, 2, s.sig2W, Max("sig2W"), kHelp));
    f.push_back(NumberField("Byte 11 High > ", 40, 14, 2, s.sig2U, Max("sig2U"), kHelp));
    f.push_back(NumberField("Byte 11 Low > ", 59, 14, 2, s.sig2T, Max("sig2T"), kHelp));
}

void Type3(std::vector<Field>& f) {
    codeplug::Sig3Settings& s = Memory().radioWide.sig3;
    for (int k = 0; k < 9; ++k)
        f.push_back(NumberField("Byte " + std::to_string(k) + " Value > ", 2 + (k % 3) * 28,
                                6 + k / 3, 3, s.sig3Values[static_cast<std::size_t>(k)], Max("sig3Values"),
                                kHelp));
    f.push_back(NumberField("Byte 9 Value > ", 2, 9, 3, s.sig3J, Max("sig3J"), kHelp));
    f.push_back(NumberField("Byte 10 Value > ", 30, 9, 3, s.sig3K, Max("sig3K"), kHelp));
    f.push_back(ToggleField("Byte 11 Bit 0 > ", 2, 10, s.sig3L, true, kHelp));
    f.push_back(ToggleField("Byte 11 Bit 1 > ", 30, 10, s.sig3M, true, kHelp));
}

void Type4(std::vector<Field>& f) {
    codeplug::Sig4Settings& s = Memory().radioWide.sig4;
    f.push_back(NumberField("Bytes 0-1 Value > ", 2, 6, 5, s.sig4A, Max("sig4A"), kHelp));
    f.push_back(NumberField("Bytes 2-3 Value > ", 30, 6, 5, s.sig4B, Max("sig4B"), kHelp));
    f.push_back(NumberField("Bytes 4-5 Value > ", 56, 6, 5, s.sig4C, Max("sig4C"), kHelp));
    f.push_back(NumberField("Byte 6 Value > ", 2, 7, 3, s.sig4D, Max("sig4D"), kHelp));
    f.push_back(NumberField("Byte 8 Low Nibble > ", 30, 7, 2, s.sig4E, Max("sig4E"), kHelp));
    f.push_back(NumberField("Byte 8 High Nibble > ", 56, 7, 2, s.sig4F, Max("sig4F"), kHelp));
    f.push_back(NumberField("Byte 7 Bits 0-6 > ", 2, 8, 3, s.sig4M, Max("sig4M"), kHelp));
    f.push_back(ToggleField("Byte 7 Bit 7 > ", 30, 8, s.sig4I, true, kHelp));
    f.push_back(ToggleField("Byte 9 Bit 2 > ", 56, 8, s.sig4G, true, kHelp));
    f.push_back(ToggleField("Byte 9 Bit 3 > ", 2, 9, s.sig4J, true, kHelp));
    f.push_back(ToggleField("Byte 9 Bit 6 > ", 30, 9, s.sig4H, true, kHelp));
    f.push_back(ToggleField("Byte 13 Bit 6 > ", 56, 9, s.sig4K, true, kHelp));
    f.push_back(ToggleField("Byte 13 Bit 4 > ", 2, 10, s.sig4L, true, kHelp));
}

}  // namespace

void SignallingScreen(int labelSet) {
    FieldScreen s;
    s.suffix = ":SIGNALING";
    s.labelSet = labels::kSignalling;
    s.printable = true;
    s.title = [] { return std::string("SIGNALING OPTIONS"); };
    s.build = [](std::vector<Field>& f) {
        Field type;
        type.label = "Signaling Type > ";
        type.column = 2;
        type.row = 4;
        type.width = 6;
        type.kind = FieldKind::Choice;
        type.prompt = msg::kUpDownSelect;
        type.help = kHelp;
        type.show = [] { return TypeName(Memory().signallingType); };
        type.step = [](bool up) {
            const int t = Memory().signallingType > 4 ? 0 : Memory().signallingType;
            const auto next = static_cast<uint8_t>(up ? (t + 1) % 5 : (t + 4) % 5);
            // Ask only when the settings of the type left are not its
            // defaults: away and back again would change them.
            auto trial = std::make_unique<codeplug::Codeplug>(Memory());
            codeplug::SetSignallingType(*trial, next);
            codeplug::SetSignallingType(*trial, static_cast<uint8_t>(t));
            const bool loses = !codeplug::SameBytes(*trial, Memory());
            if (loses && !AskFirst("Change The Signaling Type?",
                                   "The Settings Of This Type Are Reset."))
                return -1;
            codeplug::SetSignallingType(Memory(), next);
            return 0;
        };
        f.push_back(type);
        switch (Memory().signallingType) {
            case 1: Type1(f); break;
            case 2: Type2(f); break;
            case 3: Type3(f); break;
            case 4: Type4(f); break;
            default:
                f.push_back(ViewField("No Signaling: The Block Is Left Empty.", 2, 6, 1,
                                      [] { return std::string(); }));
                break;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
