// Function-key menus, the key label line, the header's model line and
// screen path, and the screen context that every screen enters and leaves.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace ui {

// Activities (they select the key captions together with the label set).
namespace activity {
constexpr int MainMenu = 0;
constexpr int Service = 2;
constexpr int GetSave = 3;
constexpr int ChangeView = 4;
constexpr int Print = 5;
constexpr int Setup = 9;
}  // namespace activity

// Label sets every activity shares.
namespace labelset {
constexpr int Help = 1;        // the help viewer
constexpr int MainMenu = 3;    // activity 0: the main menu
constexpr int MessageBox = 10; // no captions, while a message box is open
}  // namespace labelset

// The menu record: filled by a screen just before StandardMenu, emptied by it.
struct MenuRecord {
    Str81 title;
    std::array<Str81, 10> items;  // F1 .. F10
};

// The last-shown value meaning "nothing shown yet: draw the next one".
constexpr int16_t kNothingShown = -9999;

// Program-wide screen-context state (shared with the modules).
struct ContextState {
    int activity = 0;
    int labelSet = 0;          // the set last drawn on the key label line
    Str41 screenPath;          // nested screen names; empty at the main menu
    bool leftWithEscFlag = false;
    int16_t lastShownFieldPrompt = kNothingShown;  // field editors' memory
    MenuRecord menu;
};
extern ContextState context;
void ResetContextState();

// " F1       F2  ...    F10" over the captions (78 characters).
constexpr std::string_view kKeyNameRow =
    " F1       F2       F3      F4      F5      F6      F7      F8      F9      F10";

struct CaptionLines {
    std::string_view line1;
    std::string_view line2;
};
// The two caption lines of (activity, label set); empty for sets not listed.
CaptionLines KeyCaptions(int activity, int labelSet);

// Draws the menu record in the work area, shows prompt 1, reads one key in
// key mode 7 into lastKeyCode, and empties the record.
void StandardMenu();
// The common end of a menu screen's key dispatch, for the key the screen
// did not take itself: F10 and Esc leave the screen (LeaveScreen); any other
// key shows status 7 "Key Not Defined.  See Menu Below." and beeps.
void MenuOtherKey();

void SetActivity(int number);
// Key label line (rows 23-25) for (current activity, labelSet), in reverse
// colour; the current label set becomes labelSet.
void DrawKeyLabels(int labelSet);

// Header model line (window 3): radio name, then "Model: " and the model
// number.  The bus layer draws it with the radio in hand
// (serial::DrawModelLine).
void DrawModelLine(std::string_view radioName, std::string_view modelNumber);
// Header screen path (window 4): the path, or its last 39 characters.
void ShowScreenPath();

// Enters a screen: savedPath receives the caller's path, the path gets
// `suffix`, the header and key labels (labelSet) are drawn, lastKeyCode
// becomes 26 and the work area is cleared.
void EnterScreenContext(Str41& savedPath, std::string_view suffix, int labelSet);
// Leaves it: the caller's labels (labelSet) and path come back, both header
// areas are emptied; lastKeyCode becomes 26 unless the screen was left with
// Esc (then it stays 6 so the enclosing screen leaves as well).
void LeaveScreenContext(const Str41& savedPath, int labelSet);
// Ends the current screen's loop: clears the work area, notes an Esc, and
// sets lastKeyCode to 6.
void LeaveScreen();

}  // namespace ui
