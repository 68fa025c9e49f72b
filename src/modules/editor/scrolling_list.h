// A list of rows shown a page at a time, moved by the keys every list of
// the editor takes: Up and 8 a row back, Down and 2 a row on, PgUp and PgDn
// a page, Home to the first row.  With a bar (the channel grid, the scan
// list grid) the keys move the bar and the page follows it; without one
// (the list of changes) they move the page.  It only keeps the numbers:
// each screen draws its rows itself.
#pragma once
#include <cstdint>

namespace editor {

class ScrollingList {
public:
    // With a bar: the screen's own row under the bar and first row shown
    // (both from 1), of a list of `rows` rows shown `pageRows` at a time.
    ScrollingList(int& current, int& top, int rows, int pageRows)
        : current_(&current), top_(top), rows_(rows), pageRows_(pageRows) {}
    // Without a bar: the first row shown.
    ScrollingList(int& top, int rows, int pageRows) : top_(top), rows_(rows), pageRows_(pageRows) {}

    // The bar within the list and on the page shown; the page within the
    // list, its last page full when the list fills one.
    void KeepInView();
    // One of the keys above, kept in view; false (nothing moved) for any
    // other key.
    bool Move(uint8_t key);

private:
    int* current_ = nullptr;  // none without a bar
    int& top_;
    int rows_, pageRows_;
};

}  // namespace editor
