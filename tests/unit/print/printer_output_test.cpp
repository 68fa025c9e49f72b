// Printer output: margin and tabs, the page header and footer, the job's
// start and end with their messages, F10 abort, failures mid-job, and the
// screen printout, all on the captured printer bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "print/printer_output.h"
#include "serial/radio_identity.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/ui_state.h"

namespace {

// Each test drives the print functions and then reads back two results: the bytes the captured
// printer took and the messages on the screen. Several tests call SetUp again inside a loop, so it
// has to rebuild everything a print job touches, or one case would see the bytes and counters of
// the case before.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());  // 4 July 1990, 12:00
        auto printer = std::make_unique<platform::CapturePrinter>();
        // The raw pointer is taken before ownership moves to the machine. It stays valid until the
        // machine's printer is replaced or reset, and the next SetUp points it at a new printer.
        capture = printer.get();
        platform::Pc().printer = std::move(printer);
        settings::settings = settings::Settings{};
        ui::colours = ui::kColourDefaults;
        ui::ResetUi();
        codeplug::ResetCodeplugGlobals();
        print::printState.Reset();
        ui::SelectWindow(ui::win::Work);
    }

    // The cast is unchecked, so it relies on the test machine's keyboard being a QueueKeyboard.
    static platform::QueueKeyboard& Keys() {
        return static_cast<platform::QueueKeyboard&>(*platform::Pc().keyboard);
    }
    std::string Bytes() const { return std::string(capture->bytes.begin(), capture->bytes.end()); }
    // The printed text split at CR LF (form feeds stay in the lines).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string all = Bytes(), cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Only the pair CR LF ends a line; a CR or LF on its own stays in the text.
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
                lines.push_back(cur);
                cur.clear();
                ++i;
            } else {
                cur += all[i];
            }
        }
        // What follows the last CR LF is kept even when empty, so "a\r\n" gives two entries, "a"
        // and "". The line counts checked in the tests include this last piece.
        lines.push_back(cur);
        return lines;
    }
    // Reads 38 cells, columns 41 to 78 of row 3, straight from video memory and drops the trailing
    // blanks. A longer message would come back cut; the longest one expected here has 36
    // characters.
    static std::string StatusLine() {
        std::string s;
        for (int c = 41; c < 79; ++c) s += static_cast<char>(platform::Pc().video.Read(c, 3).ch);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    platform::CapturePrinter* capture = nullptr;
};

TEST_F(PrinterTest, TranslationOfScreenCharacters) {
    struct Case {
        uint8_t in, out;
    };
    // Code 0 passes through the translation unchanged; turning it into a blank is left to
    // PrintChar, as the next test shows. The failure message casts the code to int so that a
    // number appears instead of a raw character.
    for (Case c : {Case{0xB1, 'X'}, Case{0xB3, '|'}, Case{0xB4, 'I'}, Case{0xBF, '|'},
                   Case{0xC0, '|'}, Case{0xC3, 'I'}, Case{0xC4, '-'}, Case{0xC5, '+'},
                   Case{0xD9, '+'}, Case{0xDA, '+'}, Case{0xCD, '.'}, Case{0x80, '.'},
                   Case{0xFF, '.'}, Case{'A', 'A'}, Case{0x7F, 0x7F}, Case{0x00, 0x00}})
        EXPECT_EQ(print::PrinterChar(c.in), c.out) << int(c.in);
}

TEST_F(PrinterTest, MarginTabsAndLines) {
    print::printState.column = 1;
    print::PrintText("AB");       // margin of two blanks first
    print::PrintTab(10);          // to column 10
    print::PrintText("C");
    print::PrintTab(5);           // already beyond: nothing
    print::PrintChar(0);          // code 0 goes out as a blank
    print::PrintNewLines(2);
    print::PrintTab(6);           // at a line start the tab gets the margin as well
    print::PrintText("D");
    print::PrintRepeat(3, '=');
    print::PrintFormFeed();
    // After the margin and "AB" the next column is 5, so the tab to 10 sends five blanks and C
    // lands in column 10. The tab to 6 at a line start sends five blanks for columns 1 to 5 plus
    // the two of the margin, seven in all, so D lands in column 8.
    EXPECT_EQ(Bytes(), "  AB     C \r\n\r\n       D===\x0C");
    EXPECT_EQ(print::printState.lineCount, 0);
    EXPECT_EQ(print::printState.column, 1);
    print::PrintRule();
    EXPECT_EQ(Lines().back(), "");
    // The form feed before the rule ended no line, and Lines() splits at CR LF alone. The rule can
    // be an entry of its own only if PrintRule sends a line break before the dashes as well as
    // after them.
    EXPECT_EQ(Lines()[Lines().size() - 2], "  " + std::string(77, '-'));
}

TEST_F(PrinterTest, PageHeaderWithoutRadio) {
    print::PrintPageHeader(false, "SUBTITLE", "THE TITLE");
    const auto lines = Lines();
    // An ASSERT, because the checks below index into the vector. Seven header lines and the piece
    // after the last CR LF make eight.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].size(), 79u);
    EXPECT_EQ(lines[1].substr(0, 33), "  VORANTEK Radio Service Software");
    EXPECT_EQ(lines[1].substr(70), "04 Jul 90");  // columns 71-79
    // Six characters and 68 blanks put the time in columns 75 to 79, so it ends flush with the
    // date above it.
    EXPECT_EQ(lines[2], "  QX71" + std::string(68, ' ') + "12:00");
    EXPECT_EQ(lines[3], "  Version  R01.00.00");
    EXPECT_EQ(lines[4], "  " + std::string(77, '-'));
    EXPECT_EQ(lines[5], "  THE TITLE" + std::string(48, ' ') + "SUBTITLE");  // subtitle at 60
    EXPECT_EQ(lines[6], "  " + std::string(77, '-'));
    EXPECT_EQ(print::printState.lineCount, 7);
}

TEST_F(PrinterTest, PageHeaderWithRadio) {
    serial::identity.currentModel = "D74KXA7JA5BK";
    serial::identity.currentSerial = "431ABC1234";
    serial::identity.radioSoftware = "R0123";
    print::PrintPageHeader(true, "SUB", "TITLE");
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 11u);
    // The tab to column 56 goes out even before the empty second text.
    EXPECT_EQ(lines[5], "  Model:    D74KXA7JA5BK" + std::string(31, ' '));
    EXPECT_EQ(lines[6].substr(0, 22), "  Serial:   431ABC1234");
    // substr throws std::out_of_range when the line is shorter than its start position, so a line
    // that stops before column 56 fails the test as well.
    EXPECT_EQ(lines[6].substr(55), "UHF");  // band text from column 56
    EXPECT_EQ(lines[7].substr(0, 17), "  Software: R0123");
    EXPECT_EQ(lines[7].substr(55), "100 Watts");
    EXPECT_EQ(lines[8], "  " + std::string(77, '-'));
    EXPECT_EQ(lines[9].substr(55), "SUB");  // subtitle at column 56 with a radio
}

// The footer works from the line count. The header takes 7 lines and the body 1, so 52 blank lines
// must follow before the footer can be the 61st.
TEST_F(PrinterTest, FooterIsTheSixtyFirstLineAndNumbersArePadded) {
    struct Case {
        int page, pages;
        const char* text;
    };
    // Numbers above 99 keep their last two digits: 123 prints as 23 and 105 as 05, with its zero,
    // while a plain 1 is padded with a blank.
    for (Case c : {Case{1, 3, "Page  1 of  3"}, Case{12, 40, "Page 12 of 40"},
                   Case{123, 105, "Page 23 of 05"}}) {
        SetUp();
        ASSERT_TRUE(print::BeginPrint());
        print::PrintPageHeader(false, "", "T");
        print::PrintText("body");
        print::PrintNewLines(1);
        print::PrintPageFooter(c.page, c.pages);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 62u) << c.text;  // 61 lines, then the form feed
        EXPECT_EQ(lines[60].substr(0, 16), "  VORANTEK, Inc.");
        EXPECT_EQ(lines[60].substr(66), c.text);  // from column 67
        EXPECT_EQ(lines[61], "\x0C");
        for (int k = 8; k < 60; ++k) EXPECT_EQ(lines[k], "") << k;
    }
}

TEST_F(PrinterTest, AJobCompletesAndRestoresTheMessageLine) {
    ui::messageLines.line1 = "Before";
    ASSERT_TRUE(print::BeginPrint());
    EXPECT_EQ(StatusLine(), "Printing. Please Wait.");
    EXPECT_EQ(ui::context.labelSet, 10);
    print::PrintText("x");
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Complete.");
    // The saved text returns to messageLines while the screen row still shows the result of the
    // job, so the two differ at this point.
    EXPECT_EQ(ui::messageLines.line1.str(), "Before");
    EXPECT_EQ(ui::context.labelSet, 4);
    EXPECT_EQ(capture->jobs, 1);  // one job from BeginPrint to EndPrint
}

// Every byte is accepted here and the refusal comes when the job is closed, so EndPrint has to
// take in the closing status before it chooses its message.
TEST_F(PrinterTest, AJobThatFailsWhenItIsHandedOverIsNotComplete) {
    // A command printer whose program refuses the job at its end.
    capture->jobEndStatus = platform::prn::IoError;
    ASSERT_TRUE(print::BeginPrint());
    print::PrintText("x");
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Aborted.");
    EXPECT_EQ(capture->jobs, 1);
}

TEST_F(PrinterTest, OutOfPaperMidJobStopsEverything) {
    capture->failAfter = 100;
    capture->failStatus = platform::prn::OutOfPaper | platform::prn::Selected;
    ASSERT_TRUE(print::BeginPrint());
    for (int k = 0; k < 10; ++k) {
        print::PrintText(std::string(60, 'a' + k));
        print::PrintNewLines(1);
    }
    // The device reports two bits, but the stored result is OutOfPaper alone, so the Selected bit
    // must be masked off.
    EXPECT_EQ(print::printState.printResult, platform::prn::OutOfPaper);
    const std::size_t sent = capture->bytes.size();
    // Each line is 64 bytes with margin and CR LF, so the failure falls in the second of the ten.
    // The limit of 101 leaves room for the byte that failed. The later calls run without a check
    // by the caller and must send nothing.
    EXPECT_LE(sent, 101u);
    print::PrintPageFooter(1, 1);
    EXPECT_EQ(capture->bytes.size(), sent);  // nothing after the failure
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Printer Out of Paper. Print Aborted.");
}

// The status line's second row (column 41 on, row 4).
std::string StatusLine2() {
    std::string s;
    for (int c = 41; c < 79; ++c) s += static_cast<char>(platform::Pc().video.Read(c, 4).ch);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A job that fails says why under "Print Aborted.", in the printer's words;
// one whose end fails (a file that would not close, a print command that
// failed) is not reported as printed.
TEST_F(PrinterTest, AFailedJobSaysWhy) {
    capture->failAfter = 3;
    capture->failStatus = platform::prn::IoError;
    capture->problem = "QX71.PRN: No space left on device";
    ASSERT_TRUE(print::BeginPrint());
    print::PrintText("abcdef");
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Aborted.");
    EXPECT_EQ(StatusLine2(), "QX71.PRN: No space left on device");

    // The second job has to get through its text and fail at its end, so the failure by byte count
    // is switched off first. SetUp is not called in between: BeginPrint itself must clear the
    // result of the failed job.
    capture->failAfter = -1;
    capture->bytes.clear();
    capture->jobEndStatus = platform::prn::IoError;
    capture->problem = "lp failed with exit status 1";
    ASSERT_TRUE(print::BeginPrint());
    print::PrintText("x");
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Aborted.");
    EXPECT_EQ(StatusLine2(), "lp failed with exit status 1");
}

TEST_F(PrinterTest, F10WhilePrintingSendsAFormFeedAndAborts) {
    // Other keys pressed while printing are swallowed; F10 stops the job.
    Keys().PushChar('x');
    Keys().PushExtended(platform::scan::F1);
    Keys().PushExtended(platform::scan::F10);
    ASSERT_TRUE(print::BeginPrint());
    for (int k = 0; k < 20; ++k) {
        print::PrintText(std::string(70, 'z'));
        print::PrintNewLines(1);
    }
    EXPECT_EQ(print::printState.printResult, print::kPrintUserAbort);
    EXPECT_TRUE(Keys().Empty());
    const std::string bytes = Bytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\x0C');
    // A full line is 74 bytes, so the 20 lines would come to 1480. Since the loop goes on calling
    // after the abort, the form feed can be the last byte only if those calls send nothing.
    EXPECT_LT(bytes.size(), 400u);  // stopped within a few lines
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Aborted.");
}

TEST_F(PrinterTest, PrinterNotReadyRetriesOnceAfterFiveSeconds) {
    struct Case {
        uint8_t status;
        const char* end;
    };
    for (Case c : {Case{platform::prn::TimeOut, "Print Aborted."},
                   Case{platform::prn::IoError, "Print Aborted."},
                   Case{platform::prn::OutOfPaper, "Printer Out of Paper. Print Aborted."}}) {
        SetUp();
        capture->status = c.status;
        std::string seen;
        // The message shown during the wait is overwritten by EndPrint, so the listener keeps the
        // first status line it sees while the clock moves.
        platform::Pc().clock->AddTimeListener([&] {
            if (seen.empty()) seen = StatusLine();
        });
        const uint64_t start = platform::Pc().clock->NowMicros();
        EXPECT_FALSE(print::BeginPrint());
        // Five seconds less 10 ms of tolerance, in microseconds.
        EXPECT_GE(platform::Pc().clock->NowMicros() - start, 4990000u);
        EXPECT_EQ(seen, "Printer Not Ready.");
        EXPECT_EQ(platform::Pc().speaker.Count(), 1u);
        // EndPrint is called even though BeginPrint failed, because it turns the stored result
        // into the final message.
        print::EndPrint(4);
        EXPECT_EQ(StatusLine(), c.end);
        EXPECT_TRUE(capture->bytes.empty());
    }
}

TEST_F(PrinterTest, PrinterThatComesReadyDuringTheWaitPrints) {
    capture->status = platform::prn::TimeOut;
    bool switched = false;
    // The status changes from inside a clock tick, so the first check still finds the printer
    // timed out and the check after the wait finds it ready.
    platform::Pc().clock->AddTimeListener([&] {
        if (!switched && platform::Pc().clock->NowMicros() > 1000000) {
            capture->status = platform::prn::Ready;
            switched = true;
        }
    });
    EXPECT_TRUE(print::BeginPrint());
}

TEST_F(PrinterTest, NoPrinterDeviceIsNotReady) {
    // This destroys the printer that capture points to, so the test must not use capture, Bytes()
    // or Lines() from here on.
    platform::Pc().printer.reset();
    EXPECT_FALSE(print::BeginPrint());
    print::PrintText("lost");
    print::EndPrint(4);
    EXPECT_EQ(StatusLine(), "Print Aborted.");
}

TEST_F(PrinterTest, PrintScreenPrintsTheWorkAreaTranslated) {
    ui::context.screenPath = "SETUP:COMPUTER";
    ui::SelectWindow(ui::win::Work);
    ui::GoTo(1, 1);
    ui::WriteChar(0xDA);
    ui::WriteChar(0xC4);
    ui::WriteChar(0xBF);
    ui::WriteCorner(0xB1);  // the work area's last cell, without scrolling
    ui::GoTo(5, 7);
    ui::Write("Archive");
    print::PrintScreen(false, true, true, 2, 3, 4);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[5].substr(0, 16), "  SETUP:COMPUTER");
    EXPECT_EQ(lines[5].substr(59), "SCREEN PRINT UTILITY");
    // The screen rows go out without the two-blank margin: 3 characters and 75 blanks are the full
    // 78 columns. Row r of the work area is entry r + 6, so row 7 is entry 13 and the last row,
    // 15, is entry 21.
    EXPECT_EQ(lines[7], "+-|" + std::string(75, ' '));
    EXPECT_EQ(lines[13].substr(4, 7), "Archive");
    EXPECT_EQ(lines[21], std::string(77, ' ') + "X");
    EXPECT_EQ(lines[60].substr(66), "Page  2 of  3");
    EXPECT_EQ(StatusLine(), "Print Complete.");
}

// A listing longer than a page goes on over as many pages as it needs, each
// with the header, the heading and the footer as its 61st line; nothing is
// lost or repeated at a page break.  A listing of nothing says so.
TEST_F(PrinterTest, AListingIsCutIntoNumberedPages) {
    struct Case {
        int count;
        const char* whenEmpty;
    };
    for (Case c : {Case{120, ""}, Case{3, ""}, Case{0, "Nothing To List."}}) {
        SetUp();
        std::vector<std::string> body;
        for (int k = 1; k <= c.count; ++k) body.push_back("LINE " + std::to_string(k));
        print::PrintListing("A LISTING", "HEADING", body, c.whenEmpty, 0);
        // The pages: the text between form feeds.
        std::vector<std::vector<std::string>> pages(1);
        for (const std::string& line : Lines()) {
            if (!line.empty() && line[0] == '\x0C') {
                pages.emplace_back();
                // The form feed comes at the start of an entry, so the rest of that entry is
                // already the first line of the next page.
                pages.back().push_back(line.substr(1));
            } else {
                pages.back().push_back(line);
            }
        }
        if (pages.back().size() <= 1) pages.pop_back();  // after the last form feed
        const int n = static_cast<int>(pages.size());
        EXPECT_EQ(n, c.count > 60 ? 3 : 1) << c.count;
        std::vector<std::string> printed;
        for (int p = 0; p < n; ++p) {
            const auto& page = pages[static_cast<std::size_t>(p)];
            ASSERT_GE(page.size(), 61u) << "page " << p + 1;
            EXPECT_EQ(page[1].substr(0, 33), "  VORANTEK Radio Service Software");
            bool heading = false;
            for (int k = 0; k < 60; ++k) {
                const std::string& line = page[static_cast<std::size_t>(k)];
                if (line == "  HEADING") heading = true;
                // rfind with position 0 tests for a prefix. Dropping the two margin blanks makes
                // the text comparable with the entry in body.
                if (line.rfind("  LINE ", 0) == 0) printed.push_back(line.substr(2));
            }
            EXPECT_TRUE(heading) << "page " << p + 1;
            char footer[32];
            std::snprintf(footer, sizeof footer, "Page %2d of %2d", p + 1, n);
            EXPECT_EQ(page[60].substr(0, 16), "  VORANTEK, Inc.");
            EXPECT_EQ(page[60].substr(66), footer);
        }
        // Comparing the whole vectors catches a lost, repeated or misplaced entry at a page break.
        // For the empty listing both are empty, so its message is looked for separately below.
        EXPECT_EQ(printed, body) << c.count;
        if (c.count == 0) {
            EXPECT_NE(std::find(pages[0].begin(), pages[0].begin() + 60, "  Nothing To List."), pages[0].begin() + 60);
        }
        EXPECT_EQ(StatusLine(), "Print Complete.");
    }
}

}  // namespace
