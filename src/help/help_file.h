// The layout of the help file QX71.HLP, declared once for the viewer that
// reads it and for the compiler that writes it.
//
//   header size H   2 bytes, low byte first: 2 + 8 x number of topics
//   help index      H - 2 bytes: one 8-byte entry per topic, any order
//   text area       the pages of all topics
//
// A page is a run of bytes ending with 0x04.  Inside it 0x0A ends a line,
// 0x0D is ignored and a byte from 0x80 up stands for (byte - 0x80) blanks;
// every other byte is a character of the PC character set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace help {

namespace hlp {
constexpr std::size_t HeaderSizeBytes = 2;  // the word H at the start
constexpr std::size_t EntrySize = 8;
// Offsets inside an index entry.
constexpr std::size_t EntryTopic = 0;   // 2 bytes, low first
constexpr std::size_t EntryPages = 2;   // 1 byte
constexpr std::size_t EntryUnused = 3;  // 1 byte
constexpr std::size_t EntryOffset = 4;  // 4 bytes, low first, from the text area

constexpr uint8_t PageEnd = 0x04;
constexpr uint8_t LineEnd = 0x0A;
constexpr uint8_t Ignored = 0x0D;
constexpr uint8_t BlankRunBase = 0x80;  // 0x80 + n: n blanks

// What a page may hold: the work area is 15 rows of 78 cells, and every
// line is shown after one leading blank.
constexpr int MaxPageLines = 15;
constexpr int MaxLineLength = 77;
// The viewer remembers where each of the first ten pages starts, so that
// PgUp can go back; a topic cannot have more.
constexpr int MaxTopicPages = 10;
}  // namespace hlp

struct HelpIndexEntry {
    uint16_t topic = 0;
    uint8_t pages = 0;
    uint32_t offset = 0;  // of the first page, counted from the text area
};

inline HelpIndexEntry DecodeIndexEntry(const uint8_t* p) {
    HelpIndexEntry e;
    e.topic = static_cast<uint16_t>(p[hlp::EntryTopic] | (p[hlp::EntryTopic + 1] << 8));
    e.pages = p[hlp::EntryPages];
    e.offset = static_cast<uint32_t>(p[hlp::EntryOffset]) |
               (static_cast<uint32_t>(p[hlp::EntryOffset + 1]) << 8) |
               (static_cast<uint32_t>(p[hlp::EntryOffset + 2]) << 16) |
               (static_cast<uint32_t>(p[hlp::EntryOffset + 3]) << 24);
    return e;
}

inline void EncodeIndexEntry(const HelpIndexEntry& e, uint8_t* p) {
    p[hlp::EntryTopic] = static_cast<uint8_t>(e.topic & 0xFF);
    p[hlp::EntryTopic + 1] = static_cast<uint8_t>(e.topic >> 8);
    p[hlp::EntryPages] = e.pages;
    p[hlp::EntryUnused] = 0;
    for (int i = 0; i < 4; ++i)
        p[hlp::EntryOffset + i] = static_cast<uint8_t>((e.offset >> (8 * i)) & 0xFF);
}

}  // namespace help
