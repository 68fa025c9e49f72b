/*
 * Keeps the screen as one array of cells in row order plus a cursor, and hands it to the renderer
 * only when Present is called. Changes to cells or cursor raise generation_, while a Write of the
 * value already there leaves it alone. Console text runs through Read, Write and ScrollUp, so it
 * shares their bounds checks.
 */
#include "platform/video.h"

namespace platform {

void Video::Reset() {
    cells_.fill(Cell{});
    cursorRow_ = cursorCol_ = 0;
    cursorStart_ = 6;
    cursorEnd_ = 7;
    border_ = 0;
    mode_ = 3;
    ++generation_;
}

// Unlike Reset, this leaves the cursor shape and the border colour as they were.
void Video::SetMode(uint8_t mode) {
    mode_ = mode;
    cells_.fill(Cell{});
    cursorRow_ = cursorCol_ = 0;
    ++generation_;
}

void Video::SetCursor(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
    ++generation_;
}

void Video::SetCursorShape(uint8_t start, uint8_t end) {
    cursorStart_ = start;
    cursorEnd_ = end;
    ++generation_;
}

Cell Video::Read(int col, int row) const {
    if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) return Cell{};
    return cells_[row * kScreenCols + col];
}

void Video::Write(int col, int row, Cell cell) {
    if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) return;
    Cell& c = cells_[row * kScreenCols + col];
    if (c == cell) return;
    c = cell;
    ++generation_;
}

void Video::ScrollUp(int lines, int left, int top, int right, int bottom, uint8_t attr) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= kScreenCols) right = kScreenCols - 1;
    if (bottom >= kScreenRows) bottom = kScreenRows - 1;
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;  // BIOS: 0 clears
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            int from = row + lines;
            Cell cell = from <= bottom ? cells_[from * kScreenCols + col] : Cell{' ', attr};
            cells_[row * kScreenCols + col] = cell;
        }
    }
    ++generation_;
}

void Video::ConsoleWrite(std::string_view text) {
    for (char c : text) {
        const auto ch = static_cast<uint8_t>(c);
        if (ch == '\r') {
            cursorCol_ = 0;
        } else if (ch == '\n') {
            ++cursorRow_;
        } else {
            Cell cell = Read(cursorCol_, cursorRow_);
            cell.ch = ch;
            Write(cursorCol_, cursorRow_, cell);
            if (++cursorCol_ >= kScreenCols) {
                cursorCol_ = 0;
                ++cursorRow_;
            }
        }
        // Tested after each character: one written at column 79 of row 24 wraps to row 25, which
        // scrolls and returns the cursor to row 24.
        if (cursorRow_ >= kScreenRows) {
            ScrollUp(1, 0, 0, kScreenCols - 1, kScreenRows - 1, 0x07);
            cursorRow_ = kScreenRows - 1;
        }
    }
    ++generation_;
}

void Video::Present() {
    if (renderer_) renderer_->Present(*this);
}

}  // namespace platform
