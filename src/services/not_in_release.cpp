#include "services/not_in_release.h"

#include "help/help.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace shell {

namespace {

// Activity 0's label set with HELP and EXIT alone.
constexpr int kHelpExitLabels = 5;
constexpr int kReturnPrompt = ui::prompt::kReturnToMenu;

void WriteCentred(int row, std::string_view text) {
    ui::GoTo(40 - static_cast<int>(text.size()) / 2, row);
    ui::Write(text);
}

void DrawNotInRelease(std::string_view title) {
    ui::NormalColour();
    ui::SelectWindow(ui::win::Work);
    ui::ClearWindow();
    WriteCentred(2, title);
    ui::GoTo(40 - static_cast<int>(title.size()) / 2, 3);
    for (std::size_t i = 0; i < title.size(); ++i) ui::WriteChar(0xC4);
    WriteCentred(7, kNotInReleaseLine1);
    WriteCentred(8, kNotInReleaseLine2);
    ui::ShowPrompt(kReturnPrompt);
}

}  // namespace

void NotInReleaseScreen(std::string_view suffix, std::string_view title, int helpTopic,
                        int labelSet) {
    const int callerActivity = ui::context.activity;
    ui::SetActivity(ui::activity::MainMenu);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, suffix, kHelpExitLabels);
    while (ui::lastKeyCode != ui::key::Leave) {
        DrawNotInRelease(title);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1:
                // Esc inside help leaves this screen too (the code stays 6).
                help::ShowHelp(helpTopic, kHelpExitLabels);
                break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::SetActivity(callerActivity);
    ui::LeaveScreenContext(savedPath, labelSet);
}

void NotInReleaseBox(std::string_view function, int labelSet) {
    ui::ShowMessageBox(function, kNotInReleaseLine1, kNotInReleaseLine2, "", ui::boxtype::Continue,
                       labelSet);
}

}  // namespace shell
