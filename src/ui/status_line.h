// The status line (window 1) and the message line (window 2) of the header,
// with their numbered tables of two-line texts.  Number 0 empties the area;
// a negative number draws the strings as the caller left them.
#pragma once
#include <cstdint>

#include "ui/pstring.h"

namespace ui {

struct TwoLines {
    Str41 line1;
    Str41 line2;
};

// The lines currently meant for each area (callers may set them and then
// show them with a negative number).
extern TwoLines statusLines;
extern TwoLines messageLines;
// The number most recently drawn on the status line; -9999 after every
// screen entry and exit.
extern int16_t lastShownStatus;

void ShowStatus(int number);  // status messages 1-76
void ShowPrompt(int number);  // prompts 1-85 on the message line

// Put the caller's own two lines into an area and show them.
void ShowStatusText(const Str41& line1, const Str41& line2);
void ShowPromptText(const Str41& line1, const Str41& line2);

}  // namespace ui
