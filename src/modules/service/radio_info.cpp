// RADIO INFO EDIT (list of alignment changes F6, key labels 15): the radio
// as the page header of SERVICE's printouts names it.  Model and serial
// number are the radio's own, read from it; the radio software version is
// typed from the radio's label (at most 5 characters) and stands in the
// header of every printout until another radio is read.
#include <array>

#include "help_screens/help.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "serial/radio_identity.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kChangesHelp = help::topic::AlignmentChanges;
constexpr uint8_t kShownOnly = 1;
constexpr int kSoftwareField = 3;
constexpr int kFields = 3;

ui::FieldRecord MakeField(std::string_view label, int row, std::string_view value, bool editable) {
    ui::FieldRecord f;
    f.label = label;
    f.column = 16;
    f.row = static_cast<int16_t>(row);
    f.value = value;
    f.kind = editable ? ui::fieldkind::Selectable : kShownOnly;
    f.upperCase = 1;
    f.editable = editable ? 1 : 0;
    f.layout = ui::fieldlayout::SameRow;
    f.prompt = editable ? ui::prompt::kEnterValue : -1;
    f.helpContext = kChangesHelp;
    return f;
}

}  // namespace

void RadioInfoEdit(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":RADIO INFO", labels::RadioInfo);
    // The printouts name the radio SERVICE is connected to.
    serial::identity.currentSerial = session.serialNumber;
    PString<5> software = serial::identity.radioSoftware;
    software.Resize(5);
    std::array<ui::FieldRecord, kFields> fields{
        MakeField("Model Number   > ", 7, serial::identity.currentModel.view(), false),
        MakeField("Serial Number  > ", 8, session.serialNumber.view(), false),
        MakeField("Radio Software > ", 9, software.view(), true),
    };
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("RADIO INFORMATION");
    WriteAt(8, 5, "The radio as the page header of the printouts names it.");
    ui::DrawFields(fields, 1, kFields, false);
    WriteAt(8, 12, "Type the software version from the radio's label; F10 returns.");
    int current = kSoftwareField;
    while (ui::lastKeyCode != ui::key::Leave) {
        Str17 edited;
        uint8_t key = ui::key::Neutral;
        ui::EditField(fields, current, key, edited);
        ui::lastKeyCode = key;
        if (key != ui::key::Esc) {
            // Blanks at the end are no part of the version.
            std::string_view text = fields[kSoftwareField - 1].value.view();
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            serial::identity.radioSoftware = text.substr(0, 5);
        }
        switch (key) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kChangesHelp, labels::RadioInfo); break;
            case ui::key::Enter:
            case ui::key::Tab:
            case ui::key::ShiftTab:
            case ui::key::Up:
            case ui::key::Down:
            case ui::key::Home:
            case ui::key::Neutral: break;  // the one field stays
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
