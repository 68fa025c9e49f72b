/*
 * Draws function-key menus and the header and key label areas around them, and keeps the nesting
 * of screens in the shared context. A screen calls EnterScreenContext with a string that receives
 * the caller's path, runs its loop on lastKeyCode, ends it through LeaveScreen and hands the same
 * string to LeaveScreenContext. The label, model line and path functions select their own window
 * and finish in the work window, so the next write lands there.
 */
#include "ui/menu.h"

#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace ui {

ContextState context;

namespace {
// The screen path window holds 39 characters; a longer path shows its tail.
constexpr std::size_t kPathShown = 39;
}  // namespace

void ResetContextState() { context = ContextState{}; }

void StandardMenu() {
    MenuRecord& m = context.menu;
    if (m.title.empty()) m.title = "Menu With No Name";
    m.items[0] = "F1  - HELP";

    const int n = static_cast<int>(m.title.size());
    // Centres the title: 17 characters start at column 40 - 8 = 32, and the rule below it takes
    // the same column and length.
    const int column = 40 - n / 2;
    SelectWindow(win::Work);
    GoTo(column, 2);
    Write(m.title);
    GoTo(column, 3);
    for (int i = 0; i < n; ++i) WriteChar(0xC4);
    for (int i = 1; i <= 10; ++i) {
        GoTo(8, 4 + i);
        Write(m.items[static_cast<std::size_t>(i - 1)]);
    }

    ShowPrompt(prompt::kSelectFunctionKey);
    ReadKey(lastKeyCode, keymode::Menu);

    // Emptied so that items the next screen does not fill print as nothing instead of showing this
    // menu's texts.
    m.title.Clear();
    for (Str81& item : m.items) item.Clear();
}

void MenuOtherKey() {
    if (lastKeyCode == key::F10 || lastKeyCode == key::Esc) {
        // LeaveScreen must still find the key in lastKeyCode, because it tells Esc from F10 there.
        LeaveScreen();
        return;
    }
    ShowStatus(status::kKeyNotDefined);
    Beep();
}

void SetActivity(int number) { context.activity = number; }

void DrawKeyLabels(int labelSet) {
    SelectWindow(win::KeyLabels);
    const uint8_t saved = screen.attribute;
    ReverseColour();
    ClearWindow();

    const CaptionLines captions = KeyCaptions(context.activity, labelSet);
    GoTo(1, 1);
    Write(kKeyNameRow);
    GoTo(1, 2);
    Write(captions.line1);
    GoTo(1, 3);
    WriteNoScroll(captions.line2);
    // "TO DO" + the screen's last cell completes "TO DOS"; the caption line
    // cannot reach that cell without scrolling.
    if (labelSet == labelset::MainMenu && (context.activity == 0 || context.activity == 1))
        WriteCorner('S');

    screen.attribute = saved;
    SelectWindow(win::Work);
    context.labelSet = labelSet;
}

void DrawModelLine(std::string_view radioName, std::string_view modelNumber) {
    SelectWindow(win::ModelLine);
    SetColour(colours.messageLineColour, colours.backgroundColour);
    ClearWindow();
    GoTo(1, 1);
    Write(radioName);
    GoTo(16, 1);
    Write("Model: ");
    WriteNoScroll(modelNumber);
    NormalColour();
    SelectWindow(win::Work);
}

void ShowScreenPath() {
    SelectWindow(win::Path);
    const uint8_t saved = screen.attribute;
    SetColour(colours.statusLineColour, colours.backgroundColour);
    ClearWindow();
    // Row 2, because the window's first row is also the second row of the model line window, which
    // DrawModelLine clears.
    GoTo(1, 2);
    std::string_view path = context.screenPath.view();
    if (path.size() > kPathShown) path = path.substr(path.size() - kPathShown);
    // A path of 39 characters fills the row to the window's last cell.
    WriteNoScroll(path);
    screen.attribute = saved;
    SelectWindow(win::Work);
}

namespace {
void ClearWorkArea() {
    NormalColour();
    SelectWindow(win::Work);
    ClearWindow();
}
}  // namespace

void EnterScreenContext(Str41& savedPath, std::string_view suffix, int labelSet) {
    context.leftWithEscFlag = false;
    statusLines.line1.Clear();
    statusLines.line2.Clear();
    // The copy is needed because Append cuts the path at 41 characters; removing the suffix later
    // could not bring a cut path back.
    savedPath = context.screenPath;
    context.screenPath.Append(suffix);
    ShowStatus(0);
    ShowScreenPath();
    DrawKeyLabels(labelSet);
    lastKeyCode = key::Neutral;
    ClearWorkArea();
    lastShownStatus = kNothingShown;
    context.lastShownFieldPrompt = kNothingShown;
}

void LeaveScreenContext(const Str41& savedPath, int labelSet) {
    DrawKeyLabels(labelSet);
    context.screenPath = savedPath;
    ShowScreenPath();
    statusLines.line1.Clear();
    statusLines.line2.Clear();
    ShowStatus(0);
    messageLines.line1.Clear();
    messageLines.line2.Clear();
    ShowPrompt(0);
    // After F10 the flag is false and the caller's loop goes on with a neutral code. After Esc the
    // code 6 stays, and since the flag is not cleared here, the enclosing screens leave in turn.
    if (!context.leftWithEscFlag) lastKeyCode = key::Neutral;
    ClearWorkArea();
    lastShownStatus = kNothingShown;
    context.lastShownFieldPrompt = kNothingShown;
}

void LeaveScreen() {
    SelectWindow(win::Work);
    ClearWindow();
    if (lastKeyCode == key::Esc) context.leftWithEscFlag = true;
    lastKeyCode = key::Leave;
}

}  // namespace ui
