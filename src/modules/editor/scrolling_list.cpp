#include "modules/editor/scrolling_list.h"

#include <algorithm>

#include "ui/keys.h"

namespace editor {

void ScrollingList::KeepInView() {
    if (current_) {
        int& current = *current_;
        current = std::clamp(current, 1, std::max(1, rows_));
        if (current < top_) top_ = current;
        if (current >= top_ + pageRows_) top_ = current - pageRows_ + 1;
    }
    top_ = std::clamp(top_, 1, std::max(1, rows_ - pageRows_ + 1));
}

bool ScrollingList::Move(uint8_t key) {
    // Without a bar the page itself moves, as the bar would.
    int& moved = current_ ? *current_ : top_;
    switch (key) {
        case ui::key::Up:
        case ui::key::Eight: --moved; break;
        case ui::key::Down:
        case ui::key::Two: ++moved; break;
        case ui::key::PgUp:
            moved -= pageRows_;
            if (current_) top_ -= pageRows_;  // a page back, the bar on the same row of it
            break;
        case ui::key::PgDn:
            moved += pageRows_;
            if (current_) top_ += pageRows_;
            break;
        case ui::key::Home: moved = 1; break;
        default: return false;
    }
    KeepInView();
    return true;
}

}  // namespace editor
