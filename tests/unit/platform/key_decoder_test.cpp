#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.h"

namespace {

std::string Ext(uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

struct KeyCase {
    const char* what;
    std::string bytes;
    std::string expected;
};

TEST(KeyDecoder, EveryTerminalsFormOfTheKeys) {
    const KeyCase cases[] = {
        // F1-F4: xterm/VTE/tmux SS3, rxvt CSI n~, Linux console CSI [A..[E
        {"F1 SS3", "\x1bOP", Ext(0x3B)},
        {"F2 SS3", "\x1bOQ", Ext(0x3C)},
        {"F4 SS3", "\x1bOS", Ext(0x3E)},
        {"F1 CSI 11~", "\x1b[11~", Ext(0x3B)},
        {"F4 CSI 14~", "\x1b[14~", Ext(0x3E)},
        {"F1 linux", "\x1b[[A", Ext(0x3B)},
        {"F3 linux", "\x1b[[C", Ext(0x3D)},
        {"F5 linux", "\x1b[[E", Ext(0x3F)},
        {"F5", "\x1b[15~", Ext(0x3F)},
        {"F6 (16~ is skipped)", "\x1b[17~", Ext(0x40)},
        {"F9", "\x1b[20~", Ext(0x43)},
        {"F10", "\x1b[21~", Ext(0x44)},
        {"S-F1 xterm", "\x1b[1;2P", Ext(0x54)},
        {"S-F1 old xterm", "\x1bO2P", Ext(0x54)},
        {"S-F1 rxvt", "\x1b[23~", Ext(0x54)},
        {"S-F1 linux", "\x1b[25~", Ext(0x54)},
        {"S-Tab", "\x1b[Z", Ext(0x0F)},
        {"Up", "\x1b[A", Ext(0x48)},
        {"Left app mode", "\x1bOD", Ext(0x4B)},
        {"Home xterm", "\x1b[H", Ext(0x47)},
        {"Home tmux", "\x1b[1~", Ext(0x47)},
        {"Home rxvt", "\x1b[7~", Ext(0x47)},
        {"End", "\x1b[4~", Ext(0x4F)},
        {"End xterm", "\x1b[F", Ext(0x4F)},
        {"Ins", "\x1b[2~", Ext(0x52)},
        {"Del", "\x1b[3~", Ext(0x53)},
        {"PgUp", "\x1b[5~", Ext(0x49)},
        {"PgDn", "\x1b[6~", Ext(0x51)},
        // plain keys
        {"Enter CR", "\r", "\r"},
        {"Enter LF", "\n", "\r"},
        {"Backspace DEL", "\x7f", "\b"},
        {"Backspace BS", "\b", "\b"},
        {"Tab", "\t", "\t"},
        {"letters", "ab", "ab"},
        {"CP437 from UTF-8", "\xc3\xa9", "\x82"},
        {"a character CP437 lacks", "\xe2\x82\xac", ""},
        {"Ctrl-Space would fake an extended key", std::string(1, '\0'), ""},
        // Esc on its own, Esc + digit, Esc + other
        {"lone Esc", "\x1b", "\x1b"},
        {"Esc 1 = F1", "\x1b" "1", Ext(0x3B)},
        {"Esc 9 = F9", "\x1b" "9", Ext(0x43)},
        {"Esc 0 = F10", "\x1b" "0", Ext(0x44)},
        {"Esc Esc", "\x1b\x1b", "\x1b\x1b"},
        {"Esc then a letter", "\x1bx", "\x1bx"},
        // unknown sequences leave nothing behind, and what follows is intact
        {"Ctrl-Up ignored", "\x1b[1;5A" "a", "a"},
        {"focus report ignored", "\x1b[I", ""},
        {"unknown SS3", "\x1bOz", ""},
        {"unfinished sequence dropped", "\x1b[1;", ""},
        {"sequence cut by a control byte", "\x1b[1\r", "\r"},
        {"keys in a row", "\x1bOP\x1b[B\r", Ext(0x3B) + Ext(0x50) + "\r"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(platform::DecodeKeyBytes(c.bytes), c.expected) << c.what;
    }
}

TEST(KeyDecoder, LoneEscWaitsOnlyForTheTimeout) {
    platform::KeyDecoder d;
    std::string out;
    d.Feed(0x1b, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.Pending());  // could still be the start of F1
    d.Timeout(out);
    EXPECT_EQ(out, "\x1b");
    EXPECT_FALSE(d.Pending());
    // After the time-out a digit is a digit, not a function key.
    d.Feed('1', out);
    EXPECT_EQ(out, "\x1b" "1");
}

TEST(KeyDecoder, OverlongSequenceIsDroppedNotKept) {
    std::string bytes = "\x1b[";
    bytes += std::string(100, '1');
    bytes += "~x";
    // The decoder gives up on the sequence; the junk digits and 'x' come
    // through as typed, and nothing is held back.
    const std::string out = platform::DecodeKeyBytes(bytes);
    EXPECT_EQ(out.back(), 'x');
    EXPECT_EQ(out.find('\0'), std::string::npos);
}

}  // namespace
