// Help: the paged viewer over the help file QX71.HLP.  Every screen offers it
// under F1 with the topic number of the screen or field; the modules call it
// too.
#pragma once
#include <array>
#include <cstdint>

#include "platform/program_files.h"

namespace help {

// The help topics of the program's screens and fields, one table for the
// whole program (the help texts in data/help carry the same numbers).  A
// topic's number rounded down to a thousand is its chapter, whose index
// page is the chapter's own number.  The CHANGE/VIEW screens' topics,
// chapter 4000, are the editor module's (modules/editor/editor_screens.h).
namespace topic {
// Chapter 1: the main menu.
constexpr int MainMenu = 1000;
constexpr int KeyboardHelp = 1300;        // under F2
constexpr int ProgramInformation = 1901;  // under F9; the program writes its fields over it
// Chapter 2: SERVICE, the blank board, squelch codes.
constexpr int Service = 2000;
constexpr int BlankBoard = 2001;
constexpr int Alignment = 2100;
constexpr int AlignmentChanges = 2110;
constexpr int CrystalData = 2120;
constexpr int DriveLimit = 2130;
constexpr int BoardReplacement = 2200;
constexpr int ControlHead = 2300;
constexpr int SquelchCodes = 2660;  // own path suffix and key labels
// Chapter 3: GET/SAVE and the archive screens.
constexpr int GetSave = 3000;
constexpr int SelectRadio = 3300;
constexpr int SelectRadioPath = 3301;
constexpr int SelectRadioSerial = 3302;
constexpr int SaveArchive = 3700;
constexpr int SaveArchivePath = 3701;
constexpr int SaveBackup = 3710;
constexpr int SaveBackupPath = 3711;
// Chapter 5: PRINT.
constexpr int Print = 5000;
// Chapter 9: SETUP.
constexpr int Setup = 9000;
constexpr int ArchivePathField = 9301;
constexpr int BackupPathField = 9302;
constexpr int PsdbPathField = 9303;
constexpr int RadioPortField = 9304;
constexpr int FirstColourField = 9701;  // the colour screen's fields in order from here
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
