// The one screen loop every CHANGE/VIEW screen runs: a list of fields, each
// shown from the decoded records and changed through the editing rules,
// drawn anew after every key so that values depending on one another stay
// in step.  A screen gives its title, its fields and the keys of its own
// captions; the loop does the rest the same way on every screen (Enter,
// Tab, Shift-Tab and Home move, Up/Down change a choice, F1 help for the
// field, F5 prints the screen where the captions offer it, F10 back one
// level, Esc back to the main menu).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class FieldKind {
    View,    // shown, never selected
    Choice,  // Up / Down step it (toggles, types)
    Typed,   // typed, checked when the edit ends
};

struct Field {
    std::string label;  // the label as shown, "Model Number > "
    int column = 1, row = 1;
    int width = 3;  // of the value: at most 17, or up to 64 for a typed path
    FieldKind kind = FieldKind::View;
    int prompt = -1;  // message line prompt while the field is edited
    int help = 0;     // help topic for F1 on the field
    std::function<std::string()> show;
    // Typed: the text the user left in the field; Choice (and a typed
    // field that also steps through a list with Up / Down): the direction.
    // 0 when the value was stored, else the status message refusing it;
    // a negative result takes the value without changing the codeplug (a
    // field that chooses what the screen shows).
    std::function<int(std::string_view)> apply;
    std::function<int(bool up)> step;
    // Enter leaves the cursor here when the value was taken (a field that
    // adds one entry after another).
    bool keepCursor = false;
};

struct FieldScreen {
    std::string_view suffix;  // screen path suffix
    int labelSet = 0;         // activity 4 caption set
    bool printable = false;   // F5 PRINT SCREEN among the captions
    // Title (work-area row 2, centred and underlined) and the fields, made
    // again before every key.
    std::function<std::string()> title;
    std::function<void(std::vector<Field>&)> build;
    // The screen's own keys; false when the key means nothing here.
    std::function<bool(uint8_t key)> onKey;
    // Where the cursor starts, and where it is: screens that move to another
    // record (next mode) keep it.
    int current = 1;
    // What a screen key changed, for the history ("ERASE LIST"); without
    // it the key's caption says it.
    std::function<std::string(uint8_t key)> keyName;
};

// Runs the screen until it is left; the caller's key labels come back.
// Every change made on it is kept in the editor's history (history.h) and
// F9 takes back the last one.
void RunFieldScreen(FieldScreen& screen, int callerLabelSet);

// The codeplug in memory has been changed (state 3: the exit, READ and GET
// warnings appear).
void MarkModified();

// Reads a number typed in a small field on the work area (GOTO MODE): the
// field is drawn at column, row with prompt shown.  kAsked with the value;
// kNotANumber when the text is none; kCancelled when the field was left
// with another key than Enter or Tab (nothing to refuse).
enum class Asked { kAsked, kNotANumber, kCancelled };
Asked AskNumber(std::string_view label, int column, int row, int prompt, int width, int& value);

// GOTO on a screen of numbered records (modes, MKT pairs): asks for the
// number and makes it current when it is 1..count; anything else typed is
// refused with status `refusal` and a beep.
void GoToNumber(std::string_view label, int prompt, int count, int refusal, int& current);

// Draws a title centred on work-area row 2 and underlined on row 3.
void DrawTitle(std::string_view title);

// Asks before a change that takes something away: a box with the two
// lines, F2 CONTINUE and F10 ABORT.  True for F2.  The last key code stays
// as it was (the screen goes on with the key that started the change).
bool AskFirst(const std::string& line1, const std::string& line2);

// Takes back (undo) or makes again (redo) the last change of the history
// and says on the status line what it was; a beep and a status text when
// there is none.  True when the codeplug changed.
bool UndoLastChange();
bool RedoLastChange();

// The words of a function key's caption in the current caption set
// ("ERASE LIST" for F7 on the scan list screen); "" for none.
std::string CaptionOf(uint8_t key);

}  // namespace editor
