// The PC's 80x25 colour text screen as the program sees it through BIOS-style
// calls: cells of CP437 character + PC attribute, the cursor, its shape, the
// border colour and the video mode.  Backends (a curses terminal, or nothing
// at all in tests) are told to show the buffer by Present().
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class Video;

// Something that shows the cell buffer to a person (the curses terminal).
class VideoRenderer {
public:
    virtual ~VideoRenderer() = default;
    // Bring the output up to date with the buffer; send only what changed.
    virtual void Present(const Video& video) = 0;
};

class Video {
public:
    void Reset();

    // BIOS video mode (3 = 80x25 colour text, 7 = monochrome) and page 0.
    uint8_t Mode() const { return mode_; }
    void SetMode(uint8_t mode);  // also clears the screen, as the BIOS does
    uint8_t ActivePage() const { return 0; }

    // Cursor, 0-based.
    int CursorRow() const { return cursorRow_; }
    int CursorCol() const { return cursorCol_; }
    void SetCursor(int row, int col);
    // Scan lines of the cursor shape; start line with bit 5 set (0x20) hides it.
    uint8_t CursorStart() const { return cursorStart_; }
    uint8_t CursorEnd() const { return cursorEnd_; }
    void SetCursorShape(uint8_t start, uint8_t end);
    bool CursorVisible() const { return (cursorStart_ & 0x20) == 0; }

    // Cells, 0-based column and row.  Out-of-screen positions are ignored on
    // write and read back as a blank.
    Cell Read(int col, int row) const;
    void Write(int col, int row, Cell cell);
    // BIOS scroll up (lines 0 clears) of the rectangle, filling with attr.
    void ScrollUp(int lines, int left, int top, int right, int bottom, uint8_t attr);

    uint8_t Border() const { return border_; }
    void SetBorder(uint8_t colour) { border_ = colour & 0x0F; ++generation_; }

    // BIOS equipment list bit 4 (monochrome adapter).
    bool Monochrome() const { return monochrome_; }
    void SetMonochrome(bool m) { monochrome_ = m; }

    const std::array<Cell, kScreenCols * kScreenRows>& Cells() const { return cells_; }
    // Increases on every change; renderers use it to skip idle presents.
    uint64_t Generation() const { return generation_; }

    void SetRenderer(VideoRenderer* renderer) { renderer_ = renderer; }
    VideoRenderer* Renderer() const { return renderer_; }
    // Show the screen now (before a wait for input, and during long work).
    void Present();

    // DOS console output (standard output and standard error of a DOS
    // program): each character at the cursor in the attribute already in
    // that cell, the cursor moving on; CR to the line start, LF down a row,
    // the whole screen scrolling up a row below the last.  A program's
    // console lines land on the screen as they did under DOS, never on the
    // host terminal.
    void ConsoleWrite(std::string_view text);

private:
    std::array<Cell, kScreenCols * kScreenRows> cells_{};
    int cursorRow_ = 0, cursorCol_ = 0;
    uint8_t cursorStart_ = 6, cursorEnd_ = 7;
    uint8_t border_ = 0;
    uint8_t mode_ = 3;
    bool monochrome_ = false;
    uint64_t generation_ = 1;
    VideoRenderer* renderer_ = nullptr;
};

}  // namespace platform
