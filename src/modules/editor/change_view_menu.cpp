// The CHANGE/VIEW menu: the way to the radio-wide configuration and the
// modes.  The codeplug editor works on the decoded records in memory; it
// changes nothing in the radio until PROGRAM (GET/SAVE).
#include "modules/editor/editor_screens.h"
#include "help_screens/help.h"
#include "modules/editor/history.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/status_line.h"

namespace editor {

namespace {


void FillMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "CHANGE / VIEW CODEPLUG MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  - RADIO CONFIG:  Radio-Wide Values, Options, MKT, Scan, Signalling";
    m.items[2] = "F3  - CHANNEL GRID:  Every Mode And Scan List, Copy, Move, Undo";
    m.items[3] = "F4  - CHANGES:  Every Field Changed Since READ Or GET";
    m.items[4] = "F5  - MODE CONFIG:  Frequencies, Squelch Codes, Mode Utility";
    m.items[5] = "F6  -";
    m.items[6] = "F7  -";
    m.items[7] = "F8  - CREATE Codeplug For A Blank Board";
    m.items[8] = "F9  -";
    m.items[9] = "F10 - EXIT/Return To MAIN Menu";
}

void CreateBlankBoard(int labelSet) {
    BlankBoardInit(labelSet);
    // A new codeplug: the changes kept belong to the one before.
    history().Follow();
}

}  // namespace

void ChangeViewMenu(int labelSet) {
    const int callerActivity = ui::context.activity;
    ui::SetActivity(ui::activity::ChangeView);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, "CHANGE/VIEW", labels::kMenu);
    // Another codeplug read, got or created since: its own history starts.
    history().Follow();
    while (ui::lastKeyCode != ui::key::Leave) {
        FillMenu();
        ui::StandardMenu();
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(topic::kMenu, labels::kMenu); break;
            case ui::key::F2: RadioWideScreen(labels::kMenu); break;
            case ui::key::F3: ChannelGridScreen(labels::kMenu); break;
            case ui::key::F4: ChangesScreen(labels::kMenu); break;
            case ui::key::F5: ModeScreen(labels::kMenu, 1); break;
            case ui::key::F8: CreateBlankBoard(labels::kMenu); break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::SetActivity(callerActivity);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace editor
