// Fuzz target: any bytes as a help file.  The index is taken as the viewer
// takes it (only whole entries that the file really holds) and every topic's
// pages are decoded as the viewer shows them; nothing may read outside the
// input or overrun a line or the page table.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "help/help_file.h"
#include "help/help_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < help::hlp::HeaderSizeBytes) return 0;
    std::size_t h = data[0] | (data[1] << 8);
    if (h <= help::hlp::HeaderSizeBytes) return 0;
    std::size_t indexBytes = std::min(h, size) - help::hlp::HeaderSizeBytes;
    const uint8_t* index = data + help::hlp::HeaderSizeBytes;
    for (std::size_t i = 0; i + help::hlp::EntrySize <= indexBytes; i += help::hlp::EntrySize) {
        help::HelpIndexEntry e = help::DecodeIndexEntry(index + i);
        // The search must find this entry's topic (perhaps an earlier entry
        // with the same number).
        auto found = help::FindHelpTopic(index, indexBytes, e.topic);
        if (!found || found->topic != e.topic) __builtin_trap();
        std::size_t first = h + static_cast<std::size_t>(e.offset);
        if (first >= size) continue;
        help::MemoryByteSource source(data, size, first);
        help::HelpPage page;
        for (int p = 0; p < help::UsablePageCount(e.pages); ++p) {
            help::DecodeHelpPage(source, page);
            if (page.lineCount > help::hlp::MaxPageLines) __builtin_trap();
            for (int l = 0; l < page.lineCount; ++l)
                if (page.lines[static_cast<std::size_t>(l)].size() > help::kLineBufferSize) __builtin_trap();
            if (source.Position() > size) __builtin_trap();
        }
    }
    return 0;
}
