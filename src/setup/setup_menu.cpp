// The setup menu (main menu F9, and forced at start-up when the
// configuration file cannot be read): the way to the two configuration
// screens.
#include "help_screens/help.h"
#include "setup/setup_screens.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/status_line.h"

namespace setup {

namespace {

// Runs a key-driven menu that opens the two configuration screens and loops until the shared
// ui::lastKeyCode holds Leave. Every pass refills ui::context.menu, a record the main menu writes
// to as well. Each screen opened gets kOwnLabels, the label set to go back to.
constexpr int kOwnLabels = 2;
constexpr int kSetupHelp = help::topic::Setup;

void FillSetupMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "SERVICE SOFTWARE CONFIGURATION MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  -";
    m.items[2] = "F3  - PC CONFIGURATION:  Drives, Paths, Ports, Etc.";
    m.items[3] = "F4  -";
    m.items[4] = "F5  -";
    m.items[5] = "F6  -";
    m.items[6] = "F7  - SCREEN COLOR Configuration";
    m.items[7] = "F8  -";
    m.items[8] = "F9  -";
    m.items[9] = "F10 - EXIT/Return To MAIN Menu";
}

}  // namespace

void SetupMenu(int labelSet) {
    ui::SetActivity(ui::activity::Setup);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, "SETUP", kOwnLabels);
    while (ui::lastKeyCode != ui::key::Leave) {
        FillSetupMenu();
        ui::StandardMenu();
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kSetupHelp, kOwnLabels); break;
            case ui::key::F3: ComputerConfiguration(kOwnLabels); break;
            case ui::key::F7: ColourConfiguration(kOwnLabels); break;
            // F10 and Esc have no case of their own and land here with the undefined keys; this
            // switch never sets Leave itself.
            default: ui::MenuOtherKey(); break;
        }
    }
    // Both callers, the main menu and the forced setup in StartUp, run under this activity.
    ui::SetActivity(ui::activity::MainMenu);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace setup
