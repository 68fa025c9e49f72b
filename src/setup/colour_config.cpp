// The screen colour configuration: monitor type and six colours, every
// change applied at once and the whole screen redrawn in the new colours,
// so the screen is its own preview.  F8 writes QX71.CFG.
#include <memory>

#include "help_screens/help.h"
#include "print/printer_output.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "setup/config_screens.h"
#include "setup/setup_screens.h"
#include "services/config_file.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace setup {

// The first sixteen stand in order of colour number, because SetValues picks them by the setting's
// value. They are right-aligned in ten columns; the last two are the monitor types, in five.
const std::array<std::string_view, kColourNameCount> kColourNames = {
    "     Black", "      Blue", "     Green", "      Cyan", "       Red", "   Magenta",
    "     Brown", "   Lt Gray", "   Dk Gray", "   Lt Blue", "  Lt Green", "   Lt Cyan",
    "    Lt Red", "Lt Magenta", "    Yellow", "     White", "Color",      " Mono"};

// Steps one colour on or back and wraps at both ends. Going down adds count - 1 instead of
// subtracting 1, so the sum never turns negative: from 0 with a count of 8, 7 % 8 gives 7. The
// first remainder brings a stored value beyond the count into range, so 12 with a count of 8 is
// stepped as 4.
uint8_t StepColour(uint8_t colour, bool up, int count) {
    int c = colour % count;
    c = up ? (c + 1) % count : (c + count - 1) % count;
    return static_cast<uint8_t>(c);
}

namespace {

constexpr int kOwnLabelSet = 5;
constexpr int kFieldCount = 7;
constexpr int kMonitorField = 1;
constexpr int kBackgroundField = 6;

struct ColourField {
    std::string_view label;
    int column, row, padTo;
};
// Column, padded label and value width add up to 36 on every row: 4 + 27 + 5 for the monitor type,
// 5 + 21 + 10 for a colour. Change a width in kColourNames and padTo has to follow.
constexpr ColourField kFields[kFieldCount] = {
    {"MONITOR TYPE", 4, 5, 27}, {"Text", 5, 6, 21},       {"Status Line", 5, 7, 21},
    {"Message Line", 5, 8, 21}, {"Highlight", 5, 9, 21},  {"Background", 5, 10, 21},
    {"Screen Outline", 5, 11, 21}};

// The setting a colour field (2-7) changes.
uint8_t& ColourSetting(int field) {
    // The result refers to the live setting, so assigning through it changes the colour that the
    // next drawing uses. Field 7 is reached by the default case; field 1 is not a colour and must
    // not be passed.
    ui::Colours& s = ui::colours;
    switch (field) {
        case 2: return s.textColour;
        case 3: return s.statusLineColour;
        case 4: return s.messageLineColour;
        case 5: return s.highlightColour;
        case 6: return s.backgroundColour;
        default: return s.screenOutlineColour;
    }
}

// The background has colours 0-7 to step through, the other fields 0-15.
int ColourCount(int field) { return field == kBackgroundField ? 8 : 16; }

// The screen's two blocks from the DOS pool: the field list and the name
// table, given back when the screen is left.
struct PoolBlocks {
    // The two pointers own the blocks, while fields and names are mere views into them and must
    // not be used after Give. There is no destructor, so whoever calls Take must also call Give.
    uint8_t* fieldBlock = nullptr;
    uint8_t* nameBlock = nullptr;
    ui::FieldList fields;
    std::span<Str17> names;

    bool Take() {
        fieldBlock = ui::AllocateBlock(sizeof(ui::FieldRecord) * kFieldCount);
        nameBlock = ui::AllocateBlock(sizeof(Str17) * kColourNameCount);
        // Both blocks have been asked for by now, so on failure one of them may still be held;
        // Give returns it.
        if (!fieldBlock || !nameBlock) return false;
        auto* recs = reinterpret_cast<ui::FieldRecord*>(fieldBlock);
        // The pool hands out raw bytes; the records must be constructed in place before anything
        // is assigned to them.
        for (int k = 0; k < kFieldCount; ++k) std::construct_at(recs + k);
        auto* texts = reinterpret_cast<Str17*>(nameBlock);
        for (int k = 0; k < kColourNameCount; ++k) std::construct_at(texts + k);
        fields = ui::FieldList(recs, kFieldCount);
        names = std::span<Str17>(texts, kColourNameCount);
        return true;
    }
    void Give() {
        // A block that was never obtained is skipped, and one that cannot be freed is reported by
        // a beep alone. Clearing the pointers afterwards makes a second call do nothing.
        for (uint8_t* b : {fieldBlock, nameBlock})
            if (b && !ui::FreeBlock(b)) ui::Beep();
        fieldBlock = nameBlock = nullptr;
    }
};

// Sets what stays the same while the screen is up: names, labels, positions and help topics. The
// values are left to SetValues, which runs again after every change.
void FillTables(PoolBlocks& pool) {
    for (int k = 0; k < kColourNameCount; ++k)
        pool.names[static_cast<std::size_t>(k)] = kColourNames[static_cast<std::size_t>(k)];
    for (int k = 0; k < kFieldCount; ++k) {
        ui::FieldRecord& f = pool.fields[static_cast<std::size_t>(k)];
        f.label = ui::PadRight(ui::Str31(kFields[k].label), kFields[k].padTo);
        f.column = static_cast<int16_t>(kFields[k].column);
        f.row = static_cast<int16_t>(kFields[k].row);
        f.kind = ui::fieldkind::Selectable;
        f.upperCase = 1;
        f.editable = 0;
        f.layout = ui::fieldlayout::SameRow;
        f.prompt = ui::prompt::kArrowsToEnable;
        // The help topics must be numbered consecutively in the order of kFields; field 3, for
        // example, gets FirstColourField + 2.
        f.helpContext = static_cast<int16_t>(help::topic::FirstColourField + k);
    }
}

// Copies the current settings into the field records as names. Fields are numbered from 1 and
// records from 0, hence the field - 1. The remainder keeps the index among the sixteen colour
// names: a setting of 20 would show as 4, "Red".
void SetValues(PoolBlocks& pool, bool monochrome) {
    pool.fields[0].value = pool.names[monochrome ? kColourNameMono : kColourNameColor];
    for (int field = 2; field <= kFieldCount; ++field)
        pool.fields[static_cast<std::size_t>(field - 1)].value =
            pool.names[ColourSetting(field) % 16];
}

void DrawColourScreen(PoolBlocks& pool) {
    // The normal colour is selected before the window is cleared, so that the clearing already
    // uses the newly chosen colours.
    ui::NormalColour();
    ui::SelectWindow(ui::win::Full);
    ui::ClearWindow();
    ui::statusLines.line2 = "Status Lines";
    ui::ShowStatus(false, false, -1);
    ui::ShowPrompt(ui::prompt::kArrowsToEnable);
    serial::DrawModelLine();
    ui::DrawScreenFrame();
    // The clear above took the screen path and the key captions too.
    ui::ShowScreenPath();
    ui::DrawKeyLabels(kOwnLabelSet);
    ui::NormalColour();
    ui::SelectWindow(ui::win::Work);
    ui::GoTo(32, 2);
    ui::Write("CONFIGURE SCREEN");
    ui::GoTo(32, 3);
    for (int k = 0; k < 16; ++k) ui::WriteChar(0xC4);
    ui::SetBorder();
    ui::DrawFields(pool.fields, 1, kFieldCount, false);
    ui::DotFill(pool.fields, 1, kFieldCount);
}

}  // namespace

// Runs the screen until the key code becomes Leave. An arrow key changes the setting first, then
// the field values, then redraws everything. Leaving by F10 or Esc does not put the earlier
// colours back: changes made here stay in memory whether or not F8 was pressed.
void ColourConfiguration(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":SCREEN", kOwnLabelSet);
    PoolBlocks pool;
    // Without both blocks the screen is passed over, but the cleanup at the end still runs, so the
    // caller's path and key labels are restored either way.
    if (pool.Take()) {
        bool monochrome = ui::IsMonochrome();
        FillTables(pool);
        SetValues(pool, monochrome);
        DrawColourScreen(pool);
        int current = 1;

        while (ui::lastKeyCode != ui::key::Leave) {
            Str17 copy;
            uint8_t key = ui::key::Neutral;
            ui::EditField(pool.fields, current, key, copy);
            // The loop condition and the switch both look at this shared code, not at the local
            // key.
            ui::lastKeyCode = key;
            ui::ShowStatus(0);
            ui::DrawFields(pool.fields, current, current, true);
            ui::DotFill(pool.fields, current, current);

            switch (ui::lastKeyCode) {
                case ui::key::Up:
                case ui::key::Down: {
                    const bool up = ui::lastKeyCode == ui::key::Up;
                    if (current == kMonitorField) {
                        // With two monitor types, Up and Down do the same thing here: they flip
                        // the type and load the colour set that belongs to it.
                        monochrome = !monochrome;
                        services::ResetSettings(monochrome ? services::reset::MonochromeColours
                                                      : services::reset::ColourColours);
                    } else {
                        uint8_t& c = ColourSetting(current);
                        c = StepColour(c, up, ColourCount(current));
                    }
                    // The records hold copies of the names, so they must be refreshed before
                    // drawing or the old colour names would appear in the new colours.
                    SetValues(pool, monochrome);
                    DrawColourScreen(pool);
                    break;
                }
                case ui::key::Enter:
                case ui::key::Tab:
                    ui::NextField(pool.fields, current, kFieldCount);
                    break;
                case ui::key::ShiftTab:
                    ui::PreviousField(pool.fields, current, kFieldCount);
                    break;
                case ui::key::Home:
                    current = 1;
                    ui::NextField(pool.fields, current, kFieldCount);
                    break;
                case ui::key::F1:
                case ui::key::ShiftF1:
                    help::ShowHelp(pool.fields[static_cast<std::size_t>(current - 1)].helpContext,
                                   kOwnLabelSet);
                    break;
                case ui::key::F5:
                    print::PrintScreen(false, true, true, 1, 1, kOwnLabelSet);
                    break;
                case ui::key::F8:
                    current = 1;
                    ui::NextField(pool.fields, current, kFieldCount);
                    SaveConfiguration();
                    break;
                case ui::key::F9:
                    current = 1;
                    services::ResetSettings(services::reset::ColoursByMonitor);
                    // The flag is read afresh because the user may have flipped it on the monitor
                    // field; otherwise the name shown could disagree with the colours just reset.
                    monochrome = ui::IsMonochrome();
                    SetValues(pool, monochrome);
                    DrawColourScreen(pool);
                    break;
                case ui::key::F10:
                case ui::key::Esc:
                    ui::LeaveScreen();
                    break;
                default:
                    ui::ShowStatus(ui::status::kNotValidEntry);
                    ui::Beep();
                    break;
            }
        }
    }
    pool.Give();
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace setup
