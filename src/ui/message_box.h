// The program's one modal dialog: a framed red pop-up in the work area with
// up to four centred lines and a key row for its box type (-1 to 6).  The
// accepted key is left in ui::lastKeyCode (14 F1, 15 F2, 16 F3, 23 F10).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/pstring.h"
#include "base/radio_errors.h"

namespace ui {

// Box types: their key rows and the keys they take.
namespace boxtype {
constexpr int ContinueQuit = -1;  // F2 CONTINUE, F10 QUIT
constexpr int Continue = 0;       // F2 CONTINUE only
constexpr int ContinueAbort = 1;  // F2 CONTINUE, F10 ABORT
constexpr int RetryAbort = 2;     // F2 RETRY, F10 ABORT
constexpr int MainAuxAbort = 3;   // F2 MAIN, F3 AUXILIARY, F10 ABORT
constexpr int Exit = 4;           // F2 EXIT
constexpr int HelpContinue = 5;   // F1 HELP, F2 CONTINUE (F10 taken too)
constexpr int ProgramAgainLeave = 6;  // F2 PROGRAM AGAIN, F10 LEAVE
constexpr int KeepOrWrite = 7;    // F2 KEEP RADIO'S, F8 WRITE CODEPLUG'S (nothing else)
}  // namespace boxtype

// The line of every box that tells of an operation given up.
using base::kOperationWasAborted;

// Whether a box of this type takes the key (an internal key code).
bool MessageBoxAccepts(int boxType, uint8_t keyCode);
// Interior rows: 7, or 6 without line 4, or 5 without lines 3 and 4.
int MessageBoxInteriorRows(const Str41& line3, const Str41& line4);

// Shows the box, waits for a key its type takes and puts back everything
// it covered; key labels of `labelSet` are drawn on the way out.
void ShowMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType,
                    int labelSet);

// As ShowMessageBox, and while no key comes, `retry` runs every
// `everyHundredths`; once it returns true the box closes by itself with
// ui::lastKeyCode = key::TimeOut.  For a box that waits for the world to
// change (a radio to answer) as well as for the user.
void ShowRetryingMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType,
                            int labelSet, int32_t everyHundredths, const std::function<bool()>& retry);

// "There Is Insufficient Memory" / "To Use This Function.", type 0.
void ShowInsufficientMemoryBox(int labelSet);

}  // namespace ui
