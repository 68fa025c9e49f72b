// The editor's lists a page at a time: where the bar and the page stand
// after each key.
#include <gtest/gtest.h>

#include <vector>

#include "modules/editor/scrolling_list.h"
#include "ui/keys.h"

namespace {

namespace key = ui::key;

struct Stop {
    uint8_t key;
    int current, top;  // after the key (current unused without a bar)
};

struct Case {
    const char* what;
    int rows;
    int current, top;  // to start with
    std::vector<Stop> keys;
};

TEST(ScrollingList, TheBarMovesAndThePageFollows) {
    const Case cases[] = {
        {"paging down a long list ends on a full last page", 34, 1, 1,
         {{key::PgDn, 11, 11}, {key::PgDn, 21, 21}, {key::PgDn, 31, 25}, {key::PgDn, 34, 25},
          {key::Down, 34, 25}, {key::Two, 34, 25}}},
        {"paging up keeps the bar's row of the page", 34, 34, 25,
         {{key::Up, 33, 25}, {key::PgUp, 23, 15}, {key::PgUp, 13, 5}, {key::PgUp, 3, 1}, {key::PgUp, 1, 1},
          {key::Eight, 1, 1}}},
        {"a row past the page's bottom moves the page one row", 34, 10, 1,
         {{key::Down, 11, 2}, {key::Two, 12, 3}, {key::Up, 11, 3}, {key::Eight, 10, 3}}},
        {"a row before the page's top moves it back", 34, 5, 5, {{key::Up, 4, 4}, {key::Home, 1, 1}}},
        {"a list shorter than a page", 3, 1, 1,
         {{key::PgDn, 3, 1}, {key::Down, 3, 1}, {key::PgUp, 1, 1}, {key::Two, 2, 1}, {key::Home, 1, 1}}},
        {"a list of one row", 1, 1, 1, {{key::Down, 1, 1}, {key::PgDn, 1, 1}, {key::Up, 1, 1}}},
        {"a list of exactly one page", 10, 1, 1, {{key::PgDn, 10, 1}, {key::PgUp, 1, 1}}},
    };
    for (const Case& c : cases) {
        int current = c.current, top = c.top;
        editor::ScrollingList list(current, top, c.rows, 10);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(list.Move(c.keys[i].key)) << c.what << ", key " << i;
            EXPECT_EQ(current, c.keys[i].current) << c.what << ", key " << i;
            EXPECT_EQ(top, c.keys[i].top) << c.what << ", key " << i;
        }
    }
}

TEST(ScrollingList, WithoutABarThePageMoves) {
    const Case cases[] = {
        {"a long list", 25, 0, 1,
         {{key::Down, 0, 2}, {key::Two, 0, 3}, {key::PgDn, 0, 13}, {key::PgDn, 0, 16}, {key::Down, 0, 16},
          {key::Up, 0, 15}, {key::Eight, 0, 14}, {key::PgUp, 0, 4}, {key::PgUp, 0, 1}, {key::Up, 0, 1}}},
        {"a list of one page does not move", 10, 0, 1, {{key::Down, 0, 1}, {key::PgDn, 0, 1}}},
        {"an empty list", 0, 0, 1, {{key::Down, 0, 1}, {key::PgUp, 0, 1}, {key::Home, 0, 1}}},
        {"home from the last page", 40, 0, 31, {{key::Home, 0, 1}}},
    };
    for (const Case& c : cases) {
        int top = c.top;
        editor::ScrollingList list(top, c.rows, 10);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(list.Move(c.keys[i].key)) << c.what << ", key " << i;
            EXPECT_EQ(top, c.keys[i].top) << c.what << ", key " << i;
        }
    }
}

// A key that is not a list's is left to the screen, and moves nothing.
TEST(ScrollingList, OtherKeysAreTheScreens) {
    for (uint8_t k : {key::Enter, key::F1, key::F5, key::Esc, key::Left, key::Right, key::Tab, key::Neutral}) {
        int current = 12, top = 5, pageTop = 7;
        editor::ScrollingList bar(current, top, 34, 10);
        editor::ScrollingList page(pageTop, 34, 10);
        EXPECT_FALSE(bar.Move(k)) << int(k);
        EXPECT_FALSE(page.Move(k)) << int(k);
        EXPECT_EQ(current, 12);
        EXPECT_EQ(top, 5);
        EXPECT_EQ(pageTop, 7);
    }
}

// The list changed under the bar (modes deleted, another codeplug read):
// the bar comes back into the list and the page fills again.
TEST(ScrollingList, KeepsTheBarInViewWhenTheListChanges) {
    const struct {
        int rows, current, top;
        int wantCurrent, wantTop;
    } cases[] = {
        {12, 30, 25, 12, 3},  // shorter: the bar on the last row, a full page
        {34, 0, 1, 1, 1},     // a bar before the first row
        {34, 20, 3, 20, 11},  // a bar below the page
        {34, 4, 8, 4, 4},     // a bar above it
        {5, 3, 2, 3, 1},      // a short list shows from its first row
        {0, 4, 3, 1, 1},      // nothing left: the first row
    };
    for (const auto& c : cases) {
        int current = c.current, top = c.top;
        editor::ScrollingList(current, top, c.rows, 10).KeepInView();
        EXPECT_EQ(current, c.wantCurrent) << c.rows << " rows from " << c.current << "/" << c.top;
        EXPECT_EQ(top, c.wantTop) << c.rows << " rows from " << c.current << "/" << c.top;
    }
}

}  // namespace
