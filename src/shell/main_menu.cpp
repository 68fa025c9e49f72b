// The main menu: every activity starts here and comes back here.
#include "codeplug/records.h"
#include "getsave/getsave_menu.h"
#include "help_screens/help.h"
#include "reports/print_menu.h"
#include "setup/setup_screens.h"
#include "services/modules.h"
#include "shell/program.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace shell {

namespace {

// Dispatches one key per pass to an activity and repeats until the user confirms the exit.
// ui::lastKeyCode carries all the control: StandardMenu and the message boxes leave their key
// there, and the loop stops only on Leave. Activities share that variable, so it is reset to
// Neutral after each of them returns.
constexpr int kLabels = ui::labelset::MainMenu;
constexpr int kMainHelp = help::topic::MainMenu;
using ui::status::kKeyNotDefined;

void FillMainMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "MAIN MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  - SERVICE: Radio Alignment";
    m.items[2] = "F3  - GET/SAVE/Program Codeplug Data From/To Disk/Codeplug";
    m.items[3] = "F4  - CHANGE/VIEW/Create Radio Codeplug Data";
    m.items[4] = "F5  - PRINT Codeplug Data";
    m.items[5] = "F6  -";
    m.items[6] = "F7  -";
    m.items[7] = "F8  -";
    m.items[8] = "F9  - SETUP Computer Configuration";
    m.items[9] = "F10 - EXIT Radio Programmer Program, Return to DOS";
}

// An activity may come back with the leave code still set (Esc deep down);
// the main menu must never take that as its own leave.
void ActivityReturned() { ui::lastKeyCode = ui::key::Neutral; }

}  // namespace

// The answer is the key the box leaves in ui::lastKeyCode: F10 means quit, anything else means
// stay. The warning appears only in the kModified state.
bool ConfirmExit() {
    if (codeplug::memory.codeplugState == codeplug::state::kModified)
        ui::ShowMessageBox("!!! WARNING !!!", "Codeplug Modifications Have",
                           "NOT Been PROGRAMMED or SAVED", "And Will Be Lost.",
                           ui::boxtype::ContinueQuit, kLabels);
    else
        ui::ShowMessageBox("Press F10 to Exit to DOS or", "Press F2 to Continue.", "", "",
                           ui::boxtype::ContinueQuit, kLabels);
    return ui::lastKeyCode == ui::key::F10;
}

void MainMenuPass() {
    // Each pass starts from an empty path and a fresh menu record, since SetupMenu, for one, fills
    // the same record with its own lines.
    ui::context.screenPath.Clear();
    FillMainMenu();
    ui::StandardMenu();
    switch (ui::lastKeyCode) {
        case ui::key::F1:
        case ui::key::ShiftF1:
            help::ShowHelp(kMainHelp, kLabels);
            ActivityReturned();
            break;
        case ui::key::F2:
            services::CallService(kLabels);
            ActivityReturned();
            break;
        case ui::key::F3:
            getsave::GetSaveMenu(kLabels);
            ActivityReturned();
            break;
        case ui::key::F4:
            // StartUp sets this state, so F4 gives only the box until a codeplug is present.
            if (codeplug::memory.codeplugState == codeplug::state::kNoCodeplug) {
                ui::ShowMessageBox("A CodePlug Must Be READ", "Via GET/SAVE Function",
                                   "Before CHANGE/VIEW.", "", ui::boxtype::Continue, kLabels);
                break;
            }
            services::CallChangeView(kLabels, 0);
            ActivityReturned();
            break;
        case ui::key::F5:
            reports::PrintMenu(kLabels);
            ActivityReturned();
            break;
        case ui::key::F9:
            setup::SetupMenu(kLabels);
            // Toggling the port in setup only swaps the port numbers in the settings; the serial
            // line gets its idle baud rate and line control here.
            ProgramSelectedPort();
            ActivityReturned();
            break;
        case ui::key::F10:
        case ui::key::Esc:
            // F10 alone does not end the loop. With F10 and then F2 in the box, ConfirmExit
            // returns false, Leave is not set and the menu is drawn again.
            if (ConfirmExit()) ui::lastKeyCode = ui::key::Leave;
            break;
        default:
            ui::ShowStatus(kKeyNotDefined);
            ui::Beep();
            break;
    }
}

// The key is tested before the first pass, so entering with Leave already set would skip the menu
// and go straight on to ExitSequence.
void MainLoop() {
    while (ui::lastKeyCode != ui::key::Leave) MainMenuPass();
}

}  // namespace shell
