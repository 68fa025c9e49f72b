// Reading the help file: the index and the pages, over any byte source, so
// that the viewer (over the help file on disk), the tests and the fuzz target
// share one decoder.  Nothing here trusts the file: a short file, an index
// that points past the end or a page without its end byte only end the page.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "help/help_file.h"
#include "base/pstring.h"

namespace help {

// The viewer's line buffer: longer lines are cut here (the work area shows
// the first 78 cells of it, the blank in front included).
constexpr int kLineBufferSize = 98;
using HelpLine = PString<kLineBufferSize>;

// The bytes of a page, one at a time; false at the end of the file.
class HelpByteSource {
public:
    virtual ~HelpByteSource() = default;
    virtual bool NextByte(uint8_t& byte) = 0;
};

// A page as the viewer shows it: every line starts with one blank.  Lines
// after the fifteenth are not kept (the work area has 15 rows).
struct HelpPage {
    std::array<HelpLine, hlp::MaxPageLines> lines;
    int lineCount = 0;
    bool endedByPageEnd = false;  // false: the file ended first
    int droppedLines = 0;         // lines past the fifteenth
};

// Reads one page from the source up to and including its 0x04 (or to the
// end of the file).  A last line without its 0x0A is kept.
void DecodeHelpPage(HelpByteSource& source, HelpPage& page);

// The index entry for a topic, searched from the first entry, among the
// whole entries of `indexBytes` bytes; nullopt when none.
std::optional<HelpIndexEntry> FindHelpTopic(const uint8_t* index, std::size_t indexBytes,
                                            uint16_t topic);

// Page count the viewer works with: at least 1 (a topic has its first page
// even when the index says 0) and at most the ten pages it can remember.
int UsablePageCount(uint8_t pagesInIndex);

// A byte source over memory (tests, fuzzing).
class MemoryByteSource : public HelpByteSource {
public:
    MemoryByteSource(const uint8_t* data, std::size_t size, std::size_t pos = 0)
        : data_(data), size_(size), pos_(pos) {}
    bool NextByte(uint8_t& byte) override {
        if (pos_ >= size_) return false;
        byte = data_[pos_++];
        return true;
    }
    std::size_t Position() const { return pos_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_;
};

}  // namespace help
