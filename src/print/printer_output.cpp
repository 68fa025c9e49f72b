// Printer output and page layout over the first parallel printer.
#include "print/printer_output.h"

#include <algorithm>
#include <string>

#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/video.h"
#include "serial/radio_identity.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace print {

// State of the running job, shared by the routines below. Once printResult is not kPrintOk,
// PrintChar sends nothing more, so callers may finish a page without testing each call.
PrintState printState;

namespace {

// The program's version text as the page header prints it (release code
// R010000 laid into "   .  .  ").
constexpr std::string_view kVersionText = "R01.00.00";

constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Polling the keyboard costs a short wait when no key is there (the idle
// rule of the console), so it is done on the first character of a job and
// then once every kPollEvery characters: F10 still stops a page within a
// fraction of a line, and a page no longer takes a minute of waits.
constexpr int kPollEvery = 32;
// Starts at the limit so that the first character polls; BeginPrint sets it back there for each
// job.
int charsSincePoll = kPollEvery;

// A printer that is missing altogether answers like one switched off.
uint8_t ReadStatus() {
    auto& printer = platform::Pc().printer;
    if (!printer) return platform::prn::IoError & kPrinterStatusMask;
    return printer->Status() & kPrinterStatusMask;
}

// Each byte's masked status replaces printResult, so the first byte that fails stops the rest of
// the job.
void SendRaw(uint8_t c) {
    auto& printer = platform::Pc().printer;
    if (!printer) {
        printState.printResult = platform::prn::IoError;
        return;
    }
    printState.printResult = printer->PrintByte(c) & kPrinterStatusMask;
}

// An extended key arrives as 0 followed by its scan code, so F10 takes two reads. At most one key
// is taken per poll.
void PollForAbort() {
    if (++charsSincePoll < kPollEvery) return;
    charsSincePoll = 0;
    if (!ui::KeyReady()) return;
    uint8_t c = ui::ReadCharacter();
    if (c != 0) return;  // any other key is swallowed
    uint8_t s = ui::KeyReady() ? ui::ReadCharacter() : 0;
    if (s == platform::scan::F10) {
        printState.printResult = kPrintUserAbort;
        auto& printer = platform::Pc().printer;
        // Sent straight to the printer to eject the page, because PrintChar drops everything once
        // the abort is recorded.
        if (printer) printer->PrintByte(0x0C);
    }
}

// Pads a fresh line up to the left margin. PrintChar does not count columns, so the loop must do
// so itself or it would not end.
void Margin() {
    while (printState.column < kMarginColumn) {
        PrintChar(' ');
        ++printState.column;
    }
}

void TwoDigits(int value) { PrintText(ui::NumberText(value, 2, '0').view()); }

}  // namespace

// Gives the listed line-drawing and shading codes an ASCII look-alike. Other codes above 0x7F
// become a dot, and those up to 0x7F pass unchanged.
uint8_t PrinterChar(uint8_t c) {
    switch (c) {
        case 0xB1: return 'X';
        case 0xB3: return '|';
        case 0xB4: return 'I';
        case 0xBF: return '|';
        case 0xC0: return '|';
        case 0xC3: return 'I';
        case 0xC4: return '-';
        case 0xC5: return '+';
        case 0xD9: return '+';
        case 0xDA: return '+';
        default: return c > 0x7F ? '.' : c;
    }
}

void PrintChar(uint8_t c) {
    if (c == 0) c = ' ';
    // The result is tested again after the poll, since the poll may just have recorded an abort
    // and this character must then not go out.
    if (printState.printResult == kPrintOk) PollForAbort();
    if (printState.printResult == kPrintOk) SendRaw(c);
}

// The margin is written even when count is zero or less. The column moves on by count whether or
// not the characters reach the printer.
void PrintRepeat(int count, uint8_t c) {
    Margin();
    if (count <= 0) return;
    printState.column += count;
    for (int k = 0; k < count; ++k) PrintChar(c);
}

// Moves forward only: from column 40, a tab to 56 sends 16 blanks, and from column 60 it sends
// none. The blanks are counted before PrintRepeat adds any margin, so print text on the line
// first, even an empty one.
void PrintTab(int column) {
    int blanks = column - printState.column;
    if (blanks > 0) PrintRepeat(blanks, ' ');
}

// Cuts the text at 81 characters. Every byte counts as one column, so line ends belong in
// PrintNewLines, which resets the column and counts the line.
void PrintText(std::string_view text) {
    text = text.substr(0, 81);
    Margin();
    printState.column += static_cast<int>(text.size());
    for (char ch : text) PrintChar(static_cast<uint8_t>(ch));
}

void PrintNewLines(int count) {
    printState.column = 1;
    for (int k = 0; k < count; ++k) {
        // Counted even when printing has failed; the padding loop in PrintPageFooter relies on
        // this to end after an abort.
        ++printState.lineCount;
        PrintChar(0x0D);
        PrintChar(0x0A);
    }
}

void PrintFormFeed() {
    printState.column = 1;
    printState.lineCount = 0;
    PrintChar(0x0C);
}

void PrintRule() {
    PrintNewLines(1);
    PrintRepeat(kRuleLength, '-');
    PrintNewLines(1);
}

// Uses 7 lines without the radio block and 11 with it, counted in lineCount from zero.
// PrintListing measures its page from that count, so lines added here reduce the rows per page by
// themselves.
void PrintPageHeader(bool radioFlag, std::string_view subtitle, std::string_view title) {
    printState.column = 0;
    printState.lineCount = 0;
    const codeplug::PowerAndBand texts = codeplug::PowerAndBandText();
    uint16_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    ui::GetDateAndTime(year, month, day, hour, minute, second);

    PrintNewLines(1);
    PrintText("VORANTEK Radio Service Software");
    PrintTab(71);
    TwoDigits(day);
    PrintText(" ");
    // The clamp keeps a month outside 1 to 12 from indexing past the table.
    PrintText(kMonths[std::clamp<int>(month, 1, 12) - 1]);
    PrintText(" ");
    TwoDigits(year % 100);

    PrintNewLines(1);
    PrintText(texts.name.view());
    PrintTab(75);
    TwoDigits(hour);
    PrintText(":");
    TwoDigits(minute);

    PrintNewLines(1);
    PrintText("Version  ");
    PrintText(kVersionText);
    PrintRule();

    if (radioFlag) {
        PrintText("Model:    ");
        PrintText(serial::identity.currentModel.view());
        PrintTab(56);
        PrintText(texts.empty.view());
        PrintNewLines(1);
        PrintText("Serial:   ");
        PrintText(serial::identity.currentSerial.view());
        PrintTab(56);
        PrintText(texts.band.view());
        PrintNewLines(1);
        PrintText("Software: ");
        PrintText(serial::identity.radioSoftware.view());
        PrintTab(56);
        PrintText(texts.power.view());
        PrintRule();
    }

    PrintText(title.substr(0, 81));
    PrintTab(radioFlag ? 56 : 60);
    PrintText(subtitle.substr(0, 41));
    PrintRule();
}

// Blank lines bring the footer to the same height on each page, unless the body has already gone
// past it. The form feed then resets lineCount for the next page.
void PrintPageFooter(int page, int pages) {
    while (printState.lineCount < kLinesBeforeFooter) PrintNewLines(1);
    PrintText("VORANTEK, Inc.");
    PrintTab(67);
    PrintText("Page ");
    PrintText(ui::NumberText(std::max(page, 0), 2, ' ').view());
    PrintText(" of ");
    PrintText(ui::NumberText(std::max(pages, 0), 2, ' ').view());
    PrintNewLines(1);
    PrintFormFeed();
}

// Saves the message lines that EndPrint puts back, so EndPrint must follow even when this returns
// false. A printer that is not ready gets one more chance after the 5000 delay.
bool BeginPrint() {
    printState.savedMessage = ui::messageLines;
    printState.column = 1;
    printState.lineCount = 0;
    charsSincePoll = kPollEvery;
    printState.printResult = ReadStatus();
    if (printState.printResult != kPrintOk) {
        ui::ShowStatus(true, false, ui::status::kPrinterNotReady);
        ui::Beep();
        ui::Delay(5000);
        printState.printResult = ReadStatus();
        if (printState.printResult != kPrintOk) return false;
    }
    ui::ShowStatus(true, false, ui::status::kPrinting);
    ui::ShowPrompt(ui::prompt::kF10ToAbort);
    ui::DrawKeyLabels(ui::labelset::MessageBox);
    return true;
}

void ShowPrintOutcome() {
    const uint8_t r = printState.printResult;
    // A failure code below OutOfPaper that is not a user abort keeps this default message.
    int message = ui::status::kPrintAborted;
    if (r == kPrintOk)
        message = ui::status::kPrintComplete;
    else if (r == kPrintUserAbort)
        message = ui::status::kPrintAborted;
    else if (r >= platform::prn::OutOfPaper)
        message = ui::status::kPrinterOutOfPaper;
    ui::ShowStatus(false, false, message);
    // The printer's own reason under the message ("QX71.PRN: No space left
    // on device", "lp failed with exit status 1").
    if (r != kPrintOk && r != kPrintUserAbort) {
        if (auto& printer = platform::Pc().printer) {
            const std::string why = printer->Problem();
            if (!why.empty()) {
                ui::statusLines.line2 = std::string_view(why).substr(0, 40);
                ui::ShowStatus(false, false, -1);
            }
        }
    }
}

void EndPrint(int labelSet) {
    // The printer ends its job first (a command printer hands it over, a
    // file is closed): a job that fails only there has not been printed.
    if (auto& printer = platform::Pc().printer) {
        const uint8_t end = printer->EndJob() & kPrinterStatusMask;
        // An earlier failure or abort is kept; the result of ending the job counts only if all
        // went well until then.
        if (printState.printResult == kPrintOk) printState.printResult = end;
    }
    ShowPrintOutcome();
    ui::messageLines = printState.savedMessage;
    ui::ShowPrompt(-1);
    ui::DrawKeyLabels(labelSet);
}

void PrintListing(std::string_view title, std::string_view heading, const std::vector<std::string>& lines,
                  std::string_view whenEmpty, int labelSet) {
    if (BeginPrint()) {
        const auto total = static_cast<int>(lines.size());
        // The page count is unknown until the first header is printed, so pages starts at 1 to let
        // the loop begin and is corrected during page 1.
        int pages = 1, perPage = 0, next = 0;
        for (int page = 1; page <= pages && printState.printResult == kPrintOk; ++page) {
            PrintPageHeader(true, "", title);
            PrintNewLines(1);
            PrintText(heading);
            PrintNewLines(1);
            if (page == 1) {
                // What the header and the heading leave of the page: the
                // same on every page.
                perPage = std::max(1, kLinesBeforeFooter - printState.lineCount);
                // Rounds up: 100 lines at 45 per page give (100 + 44) / 45 = 3 pages. An empty
                // list still gets one page, which carries whenEmpty.
                pages = std::max(1, (total + perPage - 1) / perPage);
            }
            if (total == 0) {
                PrintText(whenEmpty);
                PrintNewLines(1);
            }
            // next runs on across pages while k restarts, so each page takes up where the last one
            // stopped.
            for (int k = 0; k < perPage && next < total && printState.printResult == kPrintOk; ++k, ++next) {
                PrintText(lines[static_cast<std::size_t>(next)]);
                PrintNewLines(1);
            }
            PrintPageFooter(page, pages);
        }
    }
    EndPrint(labelSet);
}

void PrintScreen(bool radioFlag, bool headerFlag, bool footerFlag, int page, int pages,
                 int labelSet) {
    if (BeginPrint()) {
        if (headerFlag)
            PrintPageHeader(radioFlag, "SCREEN PRINT UTILITY", ui::context.screenPath.view());
        if (printState.printResult == kPrintOk) {
            const ui::Window work = ui::WindowRect(ui::win::Work);
            const auto& video = platform::Pc().video;
            for (int row = work.top; row <= work.bottom; ++row) {
                // Cells go out through PrintChar directly, without the margin or column count of
                // PrintText, so each row starts at the paper's first column. A cell holding 0
                // prints as a blank.
                for (int col = work.left; col <= work.right; ++col)
                    PrintChar(PrinterChar(video.Read(col, row).ch));
                PrintNewLines(1);
            }
        }
        // Without the footer no form feed is sent, so the paper stays just below the last row.
        if (printState.printResult == kPrintOk && footerFlag) PrintPageFooter(page, pages);
    }
    EndPrint(labelSet);
}

}  // namespace print
