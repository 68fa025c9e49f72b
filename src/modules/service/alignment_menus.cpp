// The alignment menu (key labels 3) and, on the way out of it, the list of
// what was programmed (key labels 13) with CANCEL CHANGES.
#include <string>

#include "help_screens/help.h"
#include "modules/service/adjust_screen.h"
#include "modules/service/full_list.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "print/printer_output.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kAlignmentHelp = help::topic::Alignment;
constexpr int kChangesHelp = help::topic::AlignmentChanges;
// The changes fill rows 6 to 14 of the work area, and the line counting what did not fit goes on
// row 15.
constexpr int kListTop = 6;
constexpr int kListRows = 9;

// The index of an item is its function key less one, so F9 is items[8]. The keys named here must
// match the cases in AlignmentMenu; a key shown with a bare dash falls to the default case there.
void FillAlignmentMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "RADIO ALIGNMENT MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  -";
    m.items[2] = "F3  - DEVIATION SET:  VCO, KT, DKT And Deviation Points";
    m.items[3] = "F4  -";
    m.items[4] = "F5  - REF OSC WARP:  Reference Oscillator Warp";
    m.items[5] = "F6  -";
    m.items[6] = "F7  - TX POWER:  Transmitter Power Set And Power Points";
    m.items[7] = "F8  -";
    m.items[8] = "F9  - FULL LIST:  Every Alignment, One Key Each";
    m.items[9] = "F10 - EXIT/Return To SERVICE Menu";
}

// Compares the block read on entry with what the radio holds now, so a value that was changed and
// then put back is not listed.
void DrawChanges() {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("ALIGNMENT CHANGES");
    WriteAt(12, 5, "Alignment Value          On Entry    Now In Radio");
    int row = 0, more = 0;
    for (const AlignmentValue& v : AllValues()) {
        // A calibration point is compared by its offset byte. Changing TX power set alone
        // therefore lists that one value, not the 16 power points that move with it.
        if (!ValueDiffers(v, session.entry, session.programmed)) continue;
        // Unclipped numbers, so a setting held outside its range is not shown as its limit.
        const int before = RawValueOf(v, session.entry), now = RawValueOf(v, session.programmed);
        // With 12 changes, nine are drawn and the other three are only counted, giving "... And 3
        // More."
        if (row == kListRows) {
            ++more;
            continue;
        }
        std::string name = ValueName(v);
        // Pads or cuts the name to 24 characters, so that with the space after it the entry value
        // starts at column 37, under "On Entry".
        name.resize(24, ' ');
        WriteAt(12, kListTop + row, name + " " + ValueText(before) + "         " + ValueText(now));
        ++row;
    }
    if (row == 0) WriteAt(12, kListTop, "No Alignment Value Has Been Changed.");
    if (more > 0) WriteAt(12, kListTop + kListRows, "... And " + std::to_string(more) + " More.");
}

// Programs the block and puts the outcome on the status line. When the bus itself failed nothing
// is added here, because the bus service has already shown its error there.
bool ProgramAndReport(const TuningBlock& block) {
    // While the radio is in tuning mode its live copy follows as well.
    const bool ok = ProgramTuningBlock(block, serial::busState.TuneFlag);
    if (ok) {
        ui::ShowStatus(ui::status::kOperationSuccessful);
    } else if (serial::services.busStatus == 0) {
        ReportValuesNotTaken();
    }
    return ok;
}

}  // namespace

// Looks only at the values in AllValues, so a difference in a checksum byte alone does not count
// as a change.
bool AlignmentChanged() {
    for (const AlignmentValue& v : AllValues())
        if (ValueDiffers(v, session.entry, session.programmed)) return true;
    return false;
}

void AlignmentMenu(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":ALIGNMENT", labels::AlignmentMenu);
    while (ui::lastKeyCode != ui::key::Leave) {
        FillAlignmentMenu();
        ui::StandardMenu();
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kAlignmentHelp, labels::AlignmentMenu); break;
            case ui::key::F3: AdjustmentScreen(group::kDeviationSet, labels::AlignmentMenu); break;
            case ui::key::F5: AdjustmentScreen(group::kReferenceWarp, labels::AlignmentMenu); break;
            case ui::key::F7: AdjustmentScreen(group::kTxPower, labels::AlignmentMenu); break;
            case ui::key::F9: FullList(labels::AlignmentMenu); break;
            default: ui::MenuOtherKey(); break;
        }
    }
    // Taken while this menu's context is still the current one, since the test that uses it runs
    // after the context has been left.
    const bool leftWithEsc = ui::context.leftWithEscFlag;
    ui::LeaveScreenContext(savedPath, labelSet);
    // Esc goes straight back to the main menu; F10 shows what changed.
    if (!leftWithEsc && AlignmentChanged()) ChangesScreen(labelSet);
}

void ChangesScreen(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":CHANGES", labels::Changes);
    DrawChanges();
    SecondPress cancel;
    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        cancel.Prompt(1);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        // Any key other than F3 disarms the cancel, so F3, F5, F3 only asks again; the two presses
        // must follow each other directly.
        if (ui::lastKeyCode != ui::key::F3) cancel.armed = 0;
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kChangesHelp, labels::Changes); break;
            case ui::key::F3:
                // CANCEL CHANGES: the values read on entry go back.
                if (!cancel.Take(ui::key::F3, "Press F3 AGAIN To Cancel Changes")) break;
                // The result is not needed: the list is redrawn from session.programmed either
                // way, and comes out empty once the entry values are back.
                ProgramAndReport(session.entry);
                DrawChanges();
                break;
            case ui::key::F5: print::PrintScreen(true, true, true, 1, 1, labels::Changes); break;
            case ui::key::F6:
                RadioInfoEdit(labels::Changes);
                // This break leaves only the switch; the loop condition then sees Leave and ends
                // the screen without a redraw.
                if (ui::lastKeyCode == ui::key::Leave) break;  // left with Esc
                DrawChanges();
                break;
            // One press is enough here, as the values written are those already listed as in the
            // radio. If programming fails the screen stays up and F8 can be pressed again.
            case ui::key::F8:
                // PROGRAM RADIO: the values as they stand, checksums corrected.
                if (ProgramAndReport(session.programmed)) ui::LeaveScreen();
                break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
