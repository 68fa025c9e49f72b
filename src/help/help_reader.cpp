/*
 * Finds a topic's entry by scanning the index and turns a page's bytes into lines ready to show.
 * DecodeHelpPage reads from wherever the source stands and stops right after the page end byte, so
 * another call on the same source gives the next page.
 */
#include "help/help_reader.h"

#include <algorithm>

namespace help {

void DecodeHelpPage(HelpByteSource& source, HelpPage& page) {
    page = HelpPage{};
    HelpLine line(" ");
    bool pending = false;  // characters read since the last line end
    auto endLine = [&] {
        if (page.lineCount < hlp::MaxPageLines)
            page.lines[static_cast<std::size_t>(page.lineCount++)] = line;
        else
            ++page.droppedLines;
        line = " ";
        pending = false;
    };
    uint8_t b = 0;
    while (source.NextByte(b)) {
        if (b == hlp::PageEnd) {
            page.endedByPageEnd = true;
            break;
        }
        if (b == hlp::Ignored) continue;
        if (b == hlp::LineEnd) {
            endLine();
            continue;
        }
        // Set for blank runs too, so an unfinished last line of blanks alone is kept.
        pending = true;
        if (b >= hlp::BlankRunBase)
            line.Resize(line.size() + (b - hlp::BlankRunBase), ' ');
        else
            line.Append(static_cast<char>(b));
    }
    // A page whose last line lacks its line end still shows that line.
    if (pending) endLine();
}

std::optional<HelpIndexEntry> FindHelpTopic(const uint8_t* index, std::size_t indexBytes,
                                            uint16_t topic) {
    if (!index) return std::nullopt;
    // The division leaves out a cut-off last entry: 20 bytes give 2.
    std::size_t entries = indexBytes / hlp::EntrySize;
    for (std::size_t i = 0; i < entries; ++i) {
        HelpIndexEntry e = DecodeIndexEntry(index + i * hlp::EntrySize);
        if (e.topic == topic) return e;
    }
    return std::nullopt;
}

// For example, 0 gives 1 and 12 gives 10.
int UsablePageCount(uint8_t pagesInIndex) {
    return std::clamp(static_cast<int>(pagesInIndex), 1, hlp::MaxTopicPages);
}

}  // namespace help
