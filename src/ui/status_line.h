// The status line (window 1) and the message line (window 2) of the header,
// with their numbered tables of two-line texts.  Number 0 empties the area;
// a negative number draws the strings as the caller left them.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/pstring.h"
#include "base/status_texts.h"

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
void ResetStatusState();  // all four strings empty, last shown -9999

// The numbers and their texts are the base's (base/status_texts.h); the
// screens name them as their own.
namespace status = base::status;
namespace prompt = base::prompt;
using base::kPromptCount;
using base::kStatusMessageCount;
using base::MessageText;
using base::PromptText;
using base::StatusMessageText;

// Status message `number` (1-76; 0 empties; negative draws statusLines).
// The same number twice in a row is drawn once, except -1.  Blink shows it
// blinking; timed keeps it two seconds, then clears the line.
void ShowStatus(bool blink, bool timed, int number);
void ShowStatus(int number);  // not blinking, not timed
void ShowPrompt(int number);  // prompts 1-85 on the message line

// Put the caller's own two lines into an area and show them (number -1).
void ShowStatusText(const Str41& line1, const Str41& line2);
void ShowPromptText(const Str41& line1, const Str41& line2);

}  // namespace ui
