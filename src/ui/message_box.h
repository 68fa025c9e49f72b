// The program's one modal dialog: a framed red pop-up in the work area with
// up to four centred lines and a key row for its box type (-1 to 5).  The
// accepted key is left in ui::lastKeyCode (14 F1, 15 F2, 16 F3, 23 F10).
#pragma once
#include <cstdint>

#include "ui/pstring.h"

namespace ui {

void ShowMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType,
                    int labelSet);

// "There Is Insufficient Memory" / "To Use This Function.", type 0.
void ShowInsufficientMemoryBox(int labelSet);

}  // namespace ui
