// REF XTAL DATA (full alignment list F2, key labels 14): the four data
// bytes of the reference crystal, typed from the label of a new crystal
// (or of the logic / RF board that carries it) and programmed into the
// radio's alignment data with F8.  They are numbers, not adjustments: the
// transmitter stays off.
#include <array>
#include <string>
#include <string_view>

#include "codeplug/image.h"
#include "help_screens/help.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kCrystalHelp = help::topic::CrystalData;
constexpr int kBytes = codeplug::tune::kCrystalDataLength;
constexpr int kFieldColumn = 16;
constexpr int kFirstRow = 7;
constexpr int kInRadioColumn = 48;
constexpr int kHighest = 255;

struct Screen {
    std::array<ui::FieldRecord, kBytes> fields{};
    TuningBlock typed{};  // the radio's block with the numbers typed so far
    int current = 1;
};

AlignmentValue ByteValue(int k) { return {ValueKind::CrystalData, k}; }

// The number typed, blanks around it allowed; -1 when it is none.
int ParseByte(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 4) return -1;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

void SetUpFields(Screen& s) {
    for (int k = 1; k <= kBytes; ++k) {
        ui::FieldRecord& f = s.fields[static_cast<size_t>(k - 1)];
        f = ui::FieldRecord{};
        f.label = "Crystal Data " + std::to_string(k) + " > ";
        f.column = kFieldColumn;
        f.row = static_cast<int16_t>(kFirstRow + k - 1);
        f.value = ValueText(ValueOf(ByteValue(k), s.typed));
        f.kind = ui::fieldkind::Selectable;
        f.upperCase = 1;
        f.editable = 1;
        f.lowerLimit = 0;
        f.upperLimit = kHighest;
        f.layout = ui::fieldlayout::SameRow;
        f.prompt = ui::prompt::kEnterValue;
        f.helpContext = kCrystalHelp;
    }
}

void DrawInRadio() {
    ui::NormalColour();
    WriteAt(kInRadioColumn - 2, kFirstRow - 1, "In Radio");
    for (int k = 1; k <= kBytes; ++k)
        WriteAt(kInRadioColumn, kFirstRow + k - 1, ValueText(ValueOf(ByteValue(k), session.programmed)));
}

void DrawCrystalData(Screen& s) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("REFERENCE CRYSTAL DATA");
    WriteAt(8, 5, "Type the four numbers of the reference crystal's data label (0 - 255).");
    DrawInRadio();
    ui::DrawFields(s.fields, 1, kBytes, false);
    WriteAt(8, 13, "F8 PROGRAM RADIO writes them into the radio's alignment data;");
    WriteAt(8, 14, "numbers not programmed are dropped on EXIT.");
}

// A number typed into field k: taken, or refused with the field put back.
void TakeTyped(Screen& s, int k, const Str17& before) {
    ui::FieldRecord& f = s.fields[static_cast<size_t>(k - 1)];
    const int v = ParseByte(f.value.view());
    if (v < 0 || v > kHighest) {
        f.value = before;
        ui::ShowStatus(v < 0 ? ui::status::kNotValidEntry : ui::status::kValueOutOfRange);
        ui::Beep();
        ui::lastKeyCode = ui::key::Neutral;  // the cursor stays
        return;
    }
    SetValue(ByteValue(k), s.typed, v);
    f.value = ValueText(v);
}

void ProgramCrystalData(Screen& s) {
    // A radio that stopped answering may be back: connect first.
    if (session.linkLost) {
        serial::ConnectBus();
        if (serial::services.busStatus != 0) return;
        session.linkLost = false;
    }
    TuningBlock wanted = session.programmed;
    for (int k = 1; k <= kBytes; ++k) SetValue(ByteValue(k), wanted, ValueOf(ByteValue(k), s.typed));
    const bool ok = ProgramTuningBlock(wanted, serial::busState.TuneFlag);
    if (serial::services.busStatus != 0) {
        session.linkLost = true;  // the bus error is on the status line
    } else if (ok) {
        ui::ShowStatus(ui::status::kOperationSuccessful);
    } else {
        ReportValuesNotTaken();
    }
    DrawInRadio();
}

}  // namespace

void CrystalDataScreen(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":XTAL DATA", labels::CrystalData);
    Screen s;
    s.typed = session.programmed;
    SetUpFields(s);
    DrawCrystalData(s);
    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        ui::FieldRecord& f = s.fields[static_cast<size_t>(s.current - 1)];
        const Str17 before = f.value;
        Str17 edited;
        uint8_t key = ui::key::Neutral;
        ui::EditField(s.fields, s.current, key, edited);
        ui::lastKeyCode = key;
        if (!(f.value == before) && key != ui::key::Esc) {
            ui::ShowStatus(0);
            TakeTyped(s, s.current, before);
        } else {
            f.value = before;
        }
        ui::DrawFields(s.fields, s.current, s.current, true);

        switch (ui::lastKeyCode) {
            case ui::key::Enter:
            case ui::key::Tab:
            case ui::key::Down: ui::NextField(s.fields, s.current, kBytes); break;
            case ui::key::ShiftTab:
            case ui::key::Up: ui::PreviousField(s.fields, s.current, kBytes); break;
            case ui::key::Home: s.current = 1; break;
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kCrystalHelp, labels::CrystalData); break;
            case ui::key::F8: ProgramCrystalData(s); break;
            case ui::key::Neutral: break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
