// The print menu (main menu F5): channel information of the codeplug in
// memory, the archive list of a chosen folder and the alignment summary of
// the radio on the bus.
#include "reports/print_menu.h"

#include "archive_screens/archive_list.h"
#include "codeplug/records.h"
#include "help_screens/help.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace reports {

namespace {

constexpr int kLabelSet = 3;  // HELP, RADIO CONFIG, ARCHIVE FILES, ALIGN SUMMARY, EXIT
constexpr int kPrintHelp = help::topic::Print;

void FillMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "PRINT MENU";
    static constexpr const char* kItems[10] = {
        "F1  - HELP",
        "F2  - RADIO CONFIGURATION: Channel Information",
        "F3  -",
        "F4  -",
        "F5  -",
        "F6  - ARCHIVE FILES For A Specified Disk",
        "F7  - ALIGNMENT SUMMARY",
        "F8  -",
        "F9  -",
        "F10 - EXIT/Return To MAIN Menu",
    };
    for (int i = 0; i < 10; ++i) m.items[i] = kItems[i];
}

void ClearWorkArea() {
    ui::SelectWindow(ui::win::Work);
    ui::NormalColour();
    ui::ClearWindow();
}

}  // namespace

void PrintMenu(int labelSet) {
    ui::SetActivity(ui::activity::Print);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, "PRINT", kLabelSet);
    while (ui::lastKeyCode != ui::key::Leave) {
        FillMenu();
        ui::StandardMenu();
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1:
                help::ShowHelp(kPrintHelp, kLabelSet);
                break;
            case ui::key::F2:
                if (codeplug::memory.codeplugState == codeplug::state::kNoCodeplug) {
                    ui::ShowMessageBox("A CodePlug Must Be READ", "Via GET/SAVE Function",
                                       "Before Printing.", "", ui::boxtype::Continue, kLabelSet);
                } else {
                    PrintChannelReport(kLabelSet);
                    ClearWorkArea();
                }
                break;
            case ui::key::F6:
                // The folder is chosen on the list's own screen first.
                archive::PrintArchiveList(kLabelSet, -1);
                ClearWorkArea();
                break;
            case ui::key::F7:
                PrintAlignmentSummary(kLabelSet);
                ClearWorkArea();
                break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::SetActivity(ui::activity::MainMenu);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace reports
