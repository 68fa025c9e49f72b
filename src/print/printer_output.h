// Printer output and page layout: every printed line of the program goes
// through here.  Characters go to the first parallel printer (the virtual
// PC's printer device) with a two-blank left margin, column tabs, line and
// page counting, the standard page header and footer, the start and end of
// a print job with its status messages, F10 abort while printing, and a
// printout of the work area as shown on screen.
//
// A job is BeginPrint -> per page: PrintPageHeader, body, PrintPageFooter ->
// EndPrint.  EndPrint is called after every job, also when BeginPrint
// returned false.  Once printResult is non-zero nothing more is sent until
// the next job starts, so report loops test it to skip the rest.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "ui/status_line.h"

namespace print {

constexpr int kMarginColumn = 3;        // text starts in column 3
constexpr int kRuleLength = 77;         // columns 3-79
constexpr int kLinesBeforeFooter = 60;  // the footer is the 61st line
constexpr int kPageWidth = 79;

// Print result values (besides the printer status bits 0x01, 0x08, 0x20).
constexpr uint8_t kPrintOk = 0;
constexpr uint8_t kPrintUserAbort = 2;
constexpr uint8_t kPrinterStatusMask = 0x29;

struct PrintState {
    int column = 1;           // printer column of the next character, from 1
    int lineCount = 0;        // lines started since the top of the page
    uint8_t printResult = 0;  // 0 fine, 2 F10, else status bits (masked 0x29)
    ui::TwoLines savedMessage;  // message line as it was when the job began
    void Reset() { *this = PrintState{}; }
};
extern PrintState printState;

// Translation of a screen character for the printer: box drawing to
// + - | I, the shaded block to X, any other code above 0x7F to ".".
uint8_t PrinterChar(uint8_t c);

// One character (0 is sent as a blank).  Polls the keyboard first: F10 sets
// the print result to 2 and sends a form feed; other keys are swallowed.
void PrintChar(uint8_t c);
// Margin, then the character count times.
void PrintRepeat(int count, uint8_t c);
// Blanks until the column is reached (nothing if already there or beyond).
void PrintTab(int column);
// Margin, then the text (at most 81 characters are printed).
void PrintText(std::string_view text);
// Ends the line count times (CR LF each).
void PrintNewLines(int count);
// Ends the page.
void PrintFormFeed();
// Line end, 77 "-", line end.
void PrintRule();
// The standard page header (title: the first 81 characters are printed).
void PrintPageHeader(bool radioFlag, std::string_view subtitle, std::string_view title);
// Fills the page to 60 lines and prints the footer with "Page nn of nn".
void PrintPageFooter(int page, int pages);

// Checks the printer (one retry after 5 seconds) and announces the job;
// true when printing may go on.
bool BeginPrint();
// Reports the outcome, restores the message line and draws the key labels.
void EndPrint(int labelSet);
// The outcome of the last job on the status line ("Print Complete.",
// "Print Aborted.", "Printer Out of Paper. Print Aborted."), as EndPrint
// shows it: for a screen that leaves its context (which empties the status
// line) straight after its job.
void ShowPrintOutcome();

// A listing the editor prints (a grid, a list of changes): every page has
// the header with `title`, the column heading and as many lines as fit
// above the footer, and the footer numbers the pages ("Page  2 of  3").
// An empty listing prints `whenEmpty` on its one page.  Stops at the first
// failure or F10, as every job does; EndPrint(labelSet) then says how it
// went.
void PrintListing(std::string_view title, std::string_view heading, const std::vector<std::string>& lines,
                  std::string_view whenEmpty, int labelSet);

// Prints the work area as one page.
void PrintScreen(bool radioFlag, bool headerFlag, bool footerFlag, int page, int pages,
                 int labelSet);

}  // namespace print
