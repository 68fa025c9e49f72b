// The GET/SAVE menu: main menu F3.  It owns the codeplug image buffer for
// as long as it runs and guards the two operations that write to a radio
// with a second press of their key.
#include "getsave/getsave_menu.h"

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "help_screens/help.h"
#include "services/modules.h"
#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace getsave {

// Runs the GET/SAVE menu as a loop of fill the menu, wait for a key, then dispatch on
// ui::lastKeyCode. The flows it calls share the state object defined here: they get its image
// buffer from the menu, and the radio flows leave their result in its errorWord. The codeplug
// itself lives in codeplug::memory, so it outlasts the buffer. Screen context and activity are set
// on entry and undone on exit, also when the buffer could not be allocated.
GetSaveState getSaveState;

namespace {

constexpr int kActivity = 3;
constexpr int kLabelSet = 2;
constexpr int kHelpContext = help::topic::GetSave;

void FillMenu() {
    ui::context.menu.title = "GET / SAVE MENU";
    static constexpr const char* kItems[10] = {
        "F1  - HELP",
        "F2  - READ Data From Radio Codeplug (Requires PXU)",
        "F3  - GET Codeplug Data From Archive Disk File",
        "F4  -",
        "F5  - CLONE (Copy) Codeplug Data To Another Radio",
        "F6  -",
        "F7  - SAVE Codeplug Data To Archive File Disk",
        "F8  - PROGRAM Data Into Radio Codeplug (Requires PXU)",
        "F9  - VERIFY Radio Codeplug Against Data (Requires PXU)",
        "F10 - EXIT/Return To MAIN Menu",
    };
    for (int i = 0; i < 10; ++i) ui::context.menu.items[i] = kItems[i];
}

void ClearMenuRecord() {
    ui::context.menu.title.Clear();
    for (auto& item : ui::context.menu.items) item.Clear();
}

// The armed text blinks on the message line until the next prompt replaces
// it.  It is kept in the message-line strings as well, so a box that opens
// over it puts it back.
void ShowArmedText(const char* text) {
    ui::messageLines.line1 = text;
    ui::messageLines.line2.Clear();
    // SetColour changes the current attribute, so it is kept here and put back before the work
    // window is selected again.
    const uint8_t keptAttribute = ui::screen.attribute;
    ui::SelectWindow(ui::win::Message);
    // The mask keeps the low four bits and 16 is then added, so the result stays within 16 to 31.
    // A stored colour of 14 gives 30, and a stored 30 gives 30 again.
    ui::SetColour((ui::colours.messageLineColour & 0x0F) + 16, ui::colours.backgroundColour);
    ui::ClearWindow();
    ui::GoTo(1, 1);
    ui::Write(ui::messageLines.line1.view());
    ui::screen.attribute = keptAttribute;
    ui::SelectWindow(ui::win::Work);
    ui::NormalColour();
    ui::ShowStatus(false, false, 0);
    ui::Beep();
}

// F5 and F8 with nothing loaded; the box says "Save" for both, as it
// always has.
void ShowNothingLoaded() {
    ui::Beep();
    ui::ShowMessageBox("No Codeplug Data To Save", ui::kOperationWasAborted, "", "", 0, kLabelSet);
}

}  // namespace

void GetSaveMenu(int labelSet) {
    GetSaveState& st = getSaveState;
    ui::SetActivity(kActivity);
    Str41 saved;
    ui::EnterScreenContext(saved, "GET/SAVE", kLabelSet);
    // Both flags outlive the menu in the shared state, so they are cleared here and a first press
    // has to arm again.
    st.f5Armed = false;
    st.f8Armed = false;
    st.fileName = kPlaceholderFileName;
    st.indexFileName = kIndexFileName;
    st.imageSize = codeplug::kImageSize;
    st.errorWord = 0;

    st.image = ui::AllocateBlock(codeplug::kImageBufferSize);
    if (st.image == nullptr) {
        ui::ShowMessageBox("You Do Not Have Enough Memory", "To Run This Application", "", "", 0,
                           kLabelSet);
    } else {
        FillImage(st.image);
        // The test comes before each pass, so the key that leaves still goes through the switch
        // once.
        while (ui::lastKeyCode != ui::key::Leave) {
            FillMenu();
            if (st.f5Armed || st.f8Armed) {
                uint8_t key = 0;
                ui::ReadKey(key, 7);
                // ReadKey fills a local; the switch and the loop test both read ui::lastKeyCode,
                // so the key is copied there.
                ui::lastKeyCode = key;
                ClearMenuRecord();
                // Another key disarms. With F8 armed, pressing F5 clears f8Armed and finds f5Armed
                // false, so the switch arms F5 instead of cloning.
                if (key != ui::key::F8) st.f8Armed = false;
                if (key != ui::key::F5) st.f5Armed = false;
            } else {
                ui::StandardMenu();
                st.f5Armed = false;
                st.f8Armed = false;
            }
            switch (ui::lastKeyCode) {
                case ui::key::F1:
                case ui::key::ShiftF1:
                    help::ShowHelp(kHelpContext, kLabelSet);
                    break;
                case ui::key::F2:
                    ReadFlow(st.image, kLabelSet);
                    break;
                case ui::key::F3:
                    GetFlow(kLabelSet);
                    break;
                case ui::key::F5:
                    if (st.f5Armed) {
                        ui::ShowPrompt(0);
                        CloneFlow(st.image, kLabelSet);
                        st.f5Armed = false;
                    } else if (codeplug::memory.codeplugState == codeplug::state::kNoCodeplug) {
                        ShowNothingLoaded();
                    } else {
                        ShowArmedText("Press F5 AGAIN To Clone a Radio");
                        st.f5Armed = true;
                    }
                    break;
                case ui::key::F7:
                    // SAVE has no second press; it goes ahead only when the review call returns
                    // true.
                    if (services::CallReviewChanges(services::kReviewSave, kLabelSet))
                        SaveFlow(st.image, kLabelSet);
                    break;
                case ui::key::F8:
                    if (st.f8Armed) {
                        ui::ShowPrompt(0);
                        // The review comes after the second press. If it returns false nothing is
                        // programmed, yet F8 is disarmed all the same and needs two presses again.
                        if (services::CallReviewChanges(services::kReviewProgram, kLabelSet))
                            ProgramFlow(st.image, kLabelSet);
                        st.f8Armed = false;
                    } else if (codeplug::memory.codeplugState == codeplug::state::kNoCodeplug) {
                        ShowNothingLoaded();
                    } else {
                        ShowArmedText("Press F8 AGAIN To Program Radio");
                        st.f8Armed = true;
                    }
                    break;
                case ui::key::F9:
                    // This overwrites the buffer with the radio's data. PROGRAM and CLONE are
                    // unaffected, as they refill it and encode from the records.
                    VerifyRadioFlow(st.image, kLabelSet);
                    break;
                default: ui::MenuOtherKey(); break;
            }
        }
        if (!ui::FreeBlock(st.image)) ui::Beep();
        // Cleared even when freeing failed, since nullptr marks the menu as not running.
        st.image = nullptr;
    }
    ui::SetActivity(0);
    // The caller's label set goes back here; inside the menu kLabelSet is used throughout.
    ui::LeaveScreenContext(saved, labelSet);
}

}  // namespace getsave
