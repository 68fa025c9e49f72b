// Screen primitives on the PC's 80x25 text screen: the current window and
// attribute, writing with wrap and scroll, colours built from the configured
// colour numbers, the cursor, the one pop-up save area, the saved video state
// and the screen frame with the program title.
//
// Positions are 1-based and relative to the current window unless said
// otherwise.  Nothing is clipped: callers keep their text inside their
// windows (cells off the screen are simply not written).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace ui {

// The window table (columns and rows 1-based, inclusive).
namespace win {
constexpr int Status = 1;     // 42-79, 4-5
constexpr int Message = 2;    // 42-79, 2-3
constexpr int ModelLine = 3;  // 2-40, 3-4
constexpr int Path = 4;       // 2-40, 4-5
constexpr int KeyLabels = 8;  // 1-80, 23-25 (5 to 8 are the same)
constexpr int Work = 9;       // 2-79, 7-21
constexpr int Full = 10;      // 1-80, 1-25
}  // namespace win

// A window, 0-based screen columns and rows, all inclusive.
struct Window {
    int left = 0, top = 0, right = 79, bottom = 24;
    bool operator==(const Window&) const = default;
};

// The pop-up save area.  It holds the whole screen, so a pop-up of any size
// comes back intact.
constexpr int kPopupSaveCells = platform::kScreenCols * platform::kScreenRows;

struct PopupSave {
    bool open = false;
    Window window;        // the window current before the pop-up opened
    Window rect;          // the saved rectangle
    int cursorRow = 0, cursorCol = 0;
    uint8_t cursorStart = 6, cursorEnd = 7;
    int cellCount = 0;
    std::array<platform::Cell, kPopupSaveCells> cells{};
};

// The video state taken at start-up and put back at exit.
struct SavedVideoState {
    bool taken = false;
    uint8_t mode = 3;
    uint8_t page = 0;
    uint8_t cursorStart = 6, cursorEnd = 7;
    int cursorRow = 0, cursorCol = 0;
    platform::Cell underCursor{};
};

// Program-wide screen state (shared with the modules).
struct ScreenState {
    Window window;            // current window
    uint8_t attribute = 0x07; // used by every write, clear and scroll fill
    PopupSave popup;
    SavedVideoState savedVideo;
};
extern ScreenState screen;
void ResetScreenState();

// The program title, 39 characters with its trailing blanks.
constexpr std::string_view kProgramTitle = "VORANTEK Radio Service Software        ";

// --- windows and the cursor -------------------------------------------
void SelectWindow(int number);  // 1 or less selects 1; cursor to its top left
void SetWindow(int left, int top, int right, int bottom);  // screen, 1-based
Window WindowRect(int number);  // the table entry (0-based)
void GoTo(int column, int row);
// Row in the high byte, column in the low byte, both 0-based screen.
uint16_t CursorPosition();
void ClearWindow();  // blanks in the current attribute; cursor to top left
void SetBorder();    // border := background bits of the current attribute

// --- text ---------------------------------------------------------------
void Write(std::string_view text);      // at the cursor, with wrap and scroll
void WriteLine(std::string_view text);  // Write, then to the next line (or scroll)
void WriteChar(uint8_t ch);             // one character of Write
// Characters up to a NUL or a line feed, then to the next line.
void WriteTextLine(const char* text);
// Writes ch on the window's bottom right cell; the cursor does not move and
// nothing scrolls.
void WriteCorner(uint8_t ch);
// Write that never scrolls: a character landing on the window's bottom right
// cell goes there by WriteCorner and anything after it is dropped.  Used for
// the header areas, whose full-width texts must not push a line out.
void WriteNoScroll(std::string_view text);

// --- colours --------------------------------------------------------------
// attribute = (fg bit 4) * 128 + bg * 16 + (fg bit 3) * 8 + (fg bits 0-2)
uint8_t ColourAttribute(int foreground, int background);
void SetColour(int foreground, int background);  // fg 0-31, bg 0-7
void ReverseColour();    // (0, 7)
void NormalColour();     // (Text, Background)
void HighlightColour();  // (Highlight, Background)

// --- cursor shape ---------------------------------------------------------
bool IsMonochrome();
void SetCursorShape(bool on);  // on: underline (11-12 mono, 6-7 colour); off: hidden

// --- pop-ups --------------------------------------------------------------
// Covers screen columns L+1..R and rows T+1..B: saves them, frames them in
// the pop-up outline colour and leaves the interior (L+2..R-1, T+2..B-1) as
// the current window, cleared.  Only one pop-up at a time: a second one
// overwrites the first one's saved cells.
void OpenPopup(int left, int top, int right, int bottom);
// Puts back what the open pop-up covered, its window and cursor.  Does
// nothing when no pop-up is open.
void ClosePopup();

// --- saved rectangles ----------------------------------------------------------
// The cells of a screen rectangle and the cursor, kept by the caller (help
// keeps the work area this way, beside the one pop-up save area).
struct SavedRectangle {
    int left = 0, top = 0, right = -1, bottom = -1;  // screen, 1-based, inclusive
    int cursorRow = 0, cursorCol = 0;
    std::vector<platform::Cell> cells;
};
SavedRectangle SaveRectangle(int left, int top, int right, int bottom);
// Writes the cells back and puts the cursor where it was.
void RestoreRectangle(const SavedRectangle& saved);

// --- video state and the frame ------------------------------------------------
void SaveVideoState();
void RestoreVideoState();
// Clears the current window, then draws the double-line frame of the whole
// screen in the Screen Outline colour and the program title in the Message
// Line colour; ends in window 9 with the normal colour.
void DrawScreenFrame();

// --- DOS --------------------------------------------------------------------
int CurrentDrive();  // 0 = A:, 1 = B:, 2 = C:, ...

}  // namespace ui
