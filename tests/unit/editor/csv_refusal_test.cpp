// The first status line of a refused CSV file names where it was refused
// and still fits the status area.
#include <gtest/gtest.h>

#include <string>

#include "modules/editor/field_kit.h"

namespace {

TEST(CsvRefusalLine, NamesRowAndColumnWithinTheStatusArea) {
    struct Case {
        int row;
        const char* column;
        const char* outcome;
        const char* line;
    } cases[] = {
        {0, "", "Nothing Changed", "CSV File Refused, Nothing Changed:"},
        {7, "", "Nothing Changed", "CSV Row 7 Refused, Nothing Changed:"},
        {3, "TX SQUELCH", "Nothing Changed", "Row 3, TX SQUELCH: Nothing Changed."},
        {3, "TX SQUELCH", "Nothing Read", "Row 3, TX SQUELCH: Nothing Read."},
        {120, "SQUELCH PAIR", "Nothing Changed", "Row 120, SQUELCH PAIR: Refused."},
        // An unknown column as the header spelt it, cut to the line.
        {1, "RECEIVE FREQUENCY IN MEGAHERTZ", "Nothing Changed", "Row 1, RECEIVE FREQUENCY IN: Refused."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.column);
        const std::string line = editor::CsvRefusalLine(c.row, c.column, c.outcome);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), 38u);
    }
}

}  // namespace
