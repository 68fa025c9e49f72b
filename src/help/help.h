// Help: the paged viewer over the help file QX71.HLP.  Every screen offers it
// under F1 with the topic number of the screen or field; the modules call it
// too.
#pragma once
#include <array>
#include <cstdint>

#include "platform/program_files.h"

namespace help {

// Topics with a fixed role.
namespace topic {
constexpr int KeyboardHelp = 1300;        // under F2
constexpr int ProgramInformation = 1901;  // under F9; the program writes its fields over it
constexpr int SquelchCodes = 2660;        // own path suffix and key labels
}  // namespace topic

// Key codes the viewer gives back besides the key that ended it (F10).
namespace viewer {
constexpr uint8_t NoHelp = 1;        // topic not in the file, or no memory for the index
constexpr uint8_t FileMissing = 11;  // the help file cannot be opened
}  // namespace viewer

using platform::kHelpFileName;

// The viewer remembers where each of a topic's first ten pages starts.
constexpr int kRememberedPages = 10;

// What help keeps while it runs.
struct HelpState {
    int chapterBase = 0;  // the topic rounded down to a thousand; 0 outside help
    int topicAsked = 0;   // the topic the running viewer was asked for
    int topicShown = 0;
    int pageCount = 0;
    int page = 0;
    // File positions of the pages shown, one per page (PgUp goes back).
    std::array<long, kRememberedPages> pageStart{};
    long firstPage = 0;  // file position of the shown topic's first page
    // The open help file (only while the viewer runs).
    int handle = -1;
    long fileSize = 0;
    long position = 0;
    void Reset() { *this = HelpState{}; }
};
extern HelpState helpState;

// The whole help dialogue for a topic; returns when the user leaves help.
void ShowHelp(int topic, int labelSet);

// Opens the file, shows the topic and handles the keys inside it; the key
// that ended it (F10, also for Esc), viewer::NoHelp or viewer::FileMissing.
uint8_t HelpViewer(int topic, int labelSet);

// Clears the work area, shows the page indicator and the page that starts
// at the help file's current position (the position ends after the page).
void ShowHelpPage(int page, int pageCount);

// "Page = nn of nn" in the screen path window, or for a single page blanks
// and "Press F10 To Return To Menu" on the message line.  Ends in the work
// area.
void ShowPageIndicator(int page, int pageCount);

// Prints the topic whose first page is at `firstPage`, two pages to a sheet,
// and puts the file position back where it was.
void PrintHelpTopic(long firstPage, int pageCount, int labelSet);


}  // namespace help
