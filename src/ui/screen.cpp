/*
 * Writes text, colours and frames on the text screen through the platform's video object. The
 * current window and attribute live in the shared `screen`, while the cursor position is kept by
 * the video object; a write takes its place from the one and its limits and colour from the other.
 * Text passes from Write to WriteChar, which puts one cell and lets Advance wrap or scroll.
 * Callers therefore set window, colour and position first, and code that borrows them has to put
 * them back.
 */
#include "ui/screen.h"

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "ui/colours.h"

namespace ui {

ScreenState screen;

void ResetScreenState() { screen = ScreenState{}; }

namespace {

platform::Video& Vid() { return platform::Pc().video; }

// Left, top, right, bottom, counted from 0 and indexed by window number. Windows 3 and 4 share row
// 3, so clearing either one blanks that row for both.
constexpr std::array<Window, 11> kWindows{{
    {},                // unused
    {41, 3, 78, 4},    // 1 status line
    {41, 1, 78, 2},    // 2 message line
    {1, 2, 39, 3},     // 3 header model line
    {1, 3, 39, 4},     // 4 screen path
    {0, 22, 79, 24},   // 5-8 key label line
    {0, 22, 79, 24},
    {0, 22, 79, 24},
    {0, 22, 79, 24},
    {1, 6, 78, 20},    // 9 work area
    {0, 0, 79, 24},    // 10 whole screen
}};

// The move after a character: right, or to the start of the next line,
// scrolling the window when that was its bottom line.
void Advance() {
    const Window& w = screen.window;
    int row = Vid().CursorRow();
    int col = Vid().CursorCol();
    if (col == w.right) {
        col = w.left;
        if (row == w.bottom)
            Vid().ScrollUp(1, w.left, w.top, w.right, w.bottom, screen.attribute);
        else
            ++row;
    } else {
        ++col;
    }
    Vid().SetCursor(row, col);
}

void PutCell(uint8_t ch) {
    // The video object's Write and Read take column, then row, while its SetCursor takes row, then
    // column.
    Vid().Write(Vid().CursorCol(), Vid().CursorRow(), platform::Cell{ch, screen.attribute});
}

std::string_view UpToEnd(const char* text) {
    // Null gives an empty view, so WriteTextLine(nullptr) only moves to the next line.
    if (!text) return {};
    std::size_t n = 0;
    while (text[n] != '\0' && text[n] != '\n') ++n;
    return std::string_view(text, n);
}

}  // namespace

Window WindowRect(int number) {
    if (number < 1) number = 1;
    if (number > 10) number = 10;  // above 10 is not a valid argument; keep it safe
    return kWindows[static_cast<std::size_t>(number)];
}

void SelectWindow(int number) {
    screen.window = WindowRect(number);
    Vid().SetCursor(screen.window.top, screen.window.left);
}

void SetWindow(int left, int top, int right, int bottom) {
    // Unlike SelectWindow this leaves the cursor where it was, so GoTo or ClearWindow has to
    // follow before any text is written.
    screen.window = Window{left - 1, top - 1, right - 1, bottom - 1};
}

void GoTo(int column, int row) {
    // Position (1, 1) in the work window is screen row 6, column 1, counted from 0. There is no
    // bounds check, so a caller can reach a row outside its window.
    Vid().SetCursor(screen.window.top + row - 1, screen.window.left + column - 1);
}

uint16_t CursorPosition() {
    return static_cast<uint16_t>(((Vid().CursorRow() & 0xFF) << 8) | (Vid().CursorCol() & 0xFF));
}

void ClearWindow() {
    const Window& w = screen.window;
    // A count of 0 lines blanks the whole rectangle, as in the BIOS scroll call.
    Vid().ScrollUp(0, w.left, w.top, w.right, w.bottom, screen.attribute);
    Vid().SetCursor(w.top, w.left);
}

void SetBorder() { Vid().SetBorder((screen.attribute >> 4) & 0x07); }

void WriteChar(uint8_t ch) {
    PutCell(ch);
    Advance();
}

void Write(std::string_view text) {
    for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void WriteLine(std::string_view text) {
    // Text that ends exactly on the right edge has already wrapped here, and the steps below go
    // down once more: 78 characters from the left edge of the work window leave a blank row after
    // them.
    Write(text);
    // The same move once more, without writing: column to the left edge.
    Vid().SetCursor(Vid().CursorRow(), screen.window.right);
    Advance();
}

void WriteTextLine(const char* text) { WriteLine(UpToEnd(text)); }

void WriteCorner(uint8_t ch) {
    int row = Vid().CursorRow();
    int col = Vid().CursorCol();
    // Written directly because the Advance in WriteChar would scroll the window after this cell.
    Vid().Write(screen.window.right, screen.window.bottom, platform::Cell{ch, screen.attribute});
    Vid().SetCursor(row, col);
}

void WriteNoScroll(std::string_view text) {
    const Window& w = screen.window;
    for (char c : text) {
        if (Vid().CursorRow() == w.bottom && Vid().CursorCol() == w.right) {
            WriteCorner(static_cast<uint8_t>(c));
            return;
        }
        WriteChar(static_cast<uint8_t>(c));
    }
}

uint8_t ColourAttribute(int foreground, int background) {
    // Foreground 30 on background 1 gives 128 + 16 + 8 + 6 = 158 (0x9E). Foreground numbers 16 to
    // 31 set bit 7, the blink bit of a text attribute.
    int a = ((foreground >> 4) & 1) * 128 + (background & 7) * 16 + ((foreground >> 3) & 1) * 8 +
            (foreground & 7);
    return static_cast<uint8_t>(a);
}

void SetColour(int foreground, int background) {
    screen.attribute = ColourAttribute(foreground, background);
}

void ReverseColour() { SetColour(0, 7); }
void NormalColour() { SetColour(colours.textColour, colours.backgroundColour); }
void HighlightColour() {
    SetColour(colours.highlightColour, colours.backgroundColour);
}

bool IsMonochrome() { return Vid().Monochrome(); }

void SetCursorShape(bool on) {
    if (!on)
        Vid().SetCursorShape(0x20, 0x00);
    else if (IsMonochrome())
        Vid().SetCursorShape(11, 12);
    else
        Vid().SetCursorShape(6, 7);
}

void OpenPopup(int left, int top, int right, int bottom) {
    PopupSave& p = screen.popup;
    p.open = true;
    // Has to be read before SetWindow replaces it. The attribute is not saved: the pop-up leaves
    // it at the outline colour and ClosePopup does not change it, so the caller sets its own.
    p.window = screen.window;
    p.cursorRow = Vid().CursorRow();
    p.cursorCol = Vid().CursorCol();
    p.cursorStart = Vid().CursorStart();
    p.cursorEnd = Vid().CursorEnd();

    // For example, OpenPopup(19, 10, 61, 17) saves columns 20 to 61 and rows 11 to 17, counted
    // from 1. That is 42 by 7 cells, of which the interior gets 40 by 5.
    SetWindow(left + 1, top + 1, right, bottom);
    p.rect = screen.window;
    p.cellCount = 0;
    for (int row = p.rect.top; row <= p.rect.bottom; ++row)
        for (int col = p.rect.left; col <= p.rect.right; ++col)
            if (p.cellCount < kPopupSaveCells) p.cells[p.cellCount++] = Vid().Read(col, row);
    ClearWindow();

    SetColour(colours.popupOutlineColour, colours.backgroundColour);
    const int inner = right - left - 2;  // rule characters between the corners
    GoTo(1, 1);
    WriteChar(0xDA);
    for (int i = 0; i < inner; ++i) WriteChar(0xC4);
    WriteChar(0xBF);
    const int height = bottom - top;
    for (int row = 2; row < height; ++row) {
        GoTo(1, row);
        WriteChar(0xB3);
        GoTo(right - left, row);
        WriteChar(0xB3);
    }
    GoTo(1, height);
    WriteChar(0xC0);
    for (int i = 0; i < inner; ++i) WriteChar(0xC4);
    // WriteChar on this last cell would scroll the new frame up by a row.
    WriteCorner(0xD9);

    SetWindow(left + 2, top + 2, right - 1, bottom - 1);
    ClearWindow();
}

void ClosePopup() {
    PopupSave& p = screen.popup;
    if (!p.open) return;
    int i = 0;
    for (int row = p.rect.top; row <= p.rect.bottom; ++row)
        for (int col = p.rect.left; col <= p.rect.right; ++col)
            if (i < p.cellCount) Vid().Write(col, row, p.cells[i++]);
    screen.window = p.window;
    Vid().SetCursor(p.cursorRow, p.cursorCol);
    p.open = false;
}

SavedRectangle SaveRectangle(int left, int top, int right, int bottom) {
    SavedRectangle saved{left, top, right, bottom, Vid().CursorRow(), Vid().CursorCol(), {}};
    // An inverted rectangle skips this, since a negative size would turn into a huge count; the
    // loops below then store no cells.
    if (right >= left && bottom >= top)
        saved.cells.reserve(static_cast<std::size_t>(right - left + 1) * (bottom - top + 1));
    for (int row = top - 1; row <= bottom - 1; ++row)
        for (int col = left - 1; col <= right - 1; ++col) saved.cells.push_back(Vid().Read(col, row));
    return saved;
}

void RestoreRectangle(const SavedRectangle& saved) {
    std::size_t i = 0;
    for (int row = saved.top - 1; row <= saved.bottom - 1; ++row)
        for (int col = saved.left - 1; col <= saved.right - 1 && i < saved.cells.size(); ++col)
            Vid().Write(col, row, saved.cells[i++]);
    Vid().SetCursor(saved.cursorRow, saved.cursorCol);
}

void SaveVideoState() {
    SavedVideoState& s = screen.savedVideo;
    s.taken = true;
    s.mode = Vid().Mode();
    s.page = Vid().ActivePage();
    s.cursorStart = Vid().CursorStart();
    s.cursorEnd = Vid().CursorEnd();
    s.cursorRow = Vid().CursorRow();
    s.cursorCol = Vid().CursorCol();
    // This cell's attribute is what RestoreVideoState later uses to clear the screen and set the
    // border.
    s.underCursor = Vid().Read(s.cursorCol, s.cursorRow);
}

// Brings back the mode and the colour but not the old text: the whole screen is cleared in the
// saved attribute and the cursor ends at the top left.
void RestoreVideoState() {
    const SavedVideoState& s = screen.savedVideo;
    Vid().SetMode(s.mode);
    Vid().SetCursor(s.cursorRow, s.cursorCol);
    Vid().ScrollUp(0, 0, 0, platform::kScreenCols - 1, platform::kScreenRows - 1,
                   s.underCursor.attr);
    Vid().SetCursor(0, 0);
    Vid().SetBorder((s.underCursor.attr >> 4) & 0x07);
}

void DrawScreenFrame() {
    ClearWindow();
    SelectWindow(win::Full);
    SetColour(colours.screenOutlineColour, colours.backgroundColour);
    // Fills one 80-column row, with `middle` at column 41, where the header's divider stands. The
    // last character wraps to the next row; the lowest rule is on row 22 of 25, so nothing
    // scrolls.
    auto rule = [](int row, uint8_t first, uint8_t fill, uint8_t middle, uint8_t last) {
        GoTo(1, row);
        WriteChar(first);
        for (int col = 2; col <= 79; ++col) WriteChar(col == 41 ? middle : fill);
        WriteChar(last);
    };
    rule(1, 0xC9, 0xCD, 0xCB, 0xBB);
    for (int row = 2; row <= 5; ++row)
        for (int col : {1, 41, 80}) {
            GoTo(col, row);
            WriteChar(0xBA);
        }
    rule(6, 0xCC, 0xCD, 0xCA, 0xB9);
    for (int row = 7; row <= 21; ++row)
        for (int col : {1, 80}) {
            GoTo(col, row);
            WriteChar(0xBA);
        }
    rule(22, 0xD3, 0xC4, 0xC4, 0xBD);

    SetColour(colours.messageLineColour, colours.backgroundColour);
    // The title's 39 characters run from column 2 to column 40 and stop just before the divider at
    // 41.
    GoTo(2, 2);
    Write(kProgramTitle);
    NormalColour();
    SelectWindow(win::Work);
}

int CurrentDrive() {
    auto& fs = platform::Pc().fs;
    // Without a file system object the answer is 2, drive C:.
    return fs ? fs->CurrentDrive() : 2;
}

}  // namespace ui
