/*
 * Both areas keep their current two strings in statusLines and messageLines, and a show call
 * fills, empties or leaves them before drawing. The text variants store the caller's lines, then
 * show number -1, which skips the table. Each draw that is carried out puts the caller's screen
 * attribute back and ends with the Work window selected.
 */
#include "ui/status_line.h"

#include <array>

#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace ui {

TwoLines statusLines;
TwoLines messageLines;
int16_t lastShownStatus = kNothingShown;

namespace {

void Fill(TwoLines& lines, const MessageText& text) {
    lines.line1 = text.line1;
    lines.line2 = text.line2;
}

void DrawTwoLines(const TwoLines& lines) {
    GoTo(1, 1);
    WriteNoScroll(lines.line1);
    GoTo(1, 2);
    WriteNoScroll(lines.line2);
}

}  // namespace

void ResetStatusState() {
    statusLines = TwoLines{};
    messageLines = TwoLines{};
    lastShownStatus = kNothingShown;
}

void ShowStatus(bool blink, bool timed, int number) {
    // Number -1 is exempt because its strings may have changed since the last draw while the
    // number has not.
    if (number == lastShownStatus && number != -1) return;

    const uint8_t saved = screen.attribute;
    const Colours& s = colours;
    SetColour(s.statusLineColour, s.backgroundColour);
    SelectWindow(win::Status);
    ClearWindow();
    if (blink) SetColour(s.statusLineColour | 16, s.backgroundColour);

    if (number > 0)
        Fill(statusLines, StatusMessageText(number));
    else if (number == 0)
        statusLines = TwoLines{};
    DrawTwoLines(statusLines);

    if (timed) {
        Delay(2000);
        SelectWindow(win::Status);
        ClearWindow();
    }
    screen.attribute = saved;
    SelectWindow(win::Work);
    // Recording -1 too lets an earlier message return: after 2, then a caller's text, 2 is drawn
    // again.
    lastShownStatus = static_cast<int16_t>(number);
}

void ShowStatus(int number) { ShowStatus(false, false, number); }

void ShowPrompt(int number) {
    SelectWindow(win::Message);
    const uint8_t saved = screen.attribute;
    SetColour(colours.messageLineColour, colours.backgroundColour);
    ClearWindow();
    if (number > 0)
        Fill(messageLines, PromptText(number));
    else if (number == 0)
        messageLines = TwoLines{};
    DrawTwoLines(messageLines);
    screen.attribute = saved;
    SelectWindow(win::Work);
}

void ShowStatusText(const Str41& line1, const Str41& line2) {
    statusLines.line1 = line1;
    statusLines.line2 = line2;
    // With -1 neither branch that changes statusLines runs, so the two lines just stored are
    // drawn.
    ShowStatus(false, false, -1);
}

void ShowPromptText(const Str41& line1, const Str41& line2) {
    messageLines.line1 = line1;
    messageLines.line2 = line2;
    ShowPrompt(-1);
}

}  // namespace ui
