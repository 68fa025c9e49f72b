#include "platform/key_decoder.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

struct SequenceKey {
    std::string_view bytes;  // what follows the ESC
    uint8_t scanCode;        // extended key; 0 = the plain byte below
    uint8_t plain;
};

// Every form of every key the program knows.  Sequences not listed here are
// read to their end and ignored, so a modified arrow or a focus report does
// no harm.
constexpr SequenceKey kSequences[] = {
    // F1-F4: SS3 (xterm, VTE, tmux), CSI n~ (rxvt, old xterm), Linux console CSI [A-[E.
    {"OP", scan::F1, 0},       {"OQ", 0x3C, 0},           {"OR", 0x3D, 0},
    {"OS", 0x3E, 0},           {"[11~", scan::F1, 0},     {"[12~", 0x3C, 0},
    {"[13~", 0x3D, 0},         {"[14~", 0x3E, 0},         {"[[A", scan::F1, 0},
    {"[[B", 0x3C, 0},          {"[[C", 0x3D, 0},          {"[[D", 0x3E, 0},
    {"[[E", 0x3F, 0},          {"[1P", scan::F1, 0},      {"[1Q", 0x3C, 0},
    {"[1R", 0x3D, 0},          {"[1S", 0x3E, 0},
    // F5-F10.
    {"[15~", 0x3F, 0},         {"[17~", 0x40, 0},         {"[18~", 0x41, 0},
    {"[19~", 0x42, 0},         {"[20~", 0x43, 0},         {"[21~", scan::F10, 0},
    // Shift-F1: xterm/VTE/tmux with the modifier, old xterm SS3 form, rxvt
    // (F11 code), Linux console (F13 code).
    {"[1;2P", scan::ShiftF1, 0}, {"O2P", scan::ShiftF1, 0}, {"O1;2P", scan::ShiftF1, 0},
    {"[23~", scan::ShiftF1, 0},  {"[25~", scan::ShiftF1, 0},
    {"[Z", scan::ShiftTab, 0},
    // Cursor keys, normal and application mode.
    {"[A", scan::Up, 0},       {"[B", scan::Down, 0},     {"[C", scan::Right, 0},
    {"[D", scan::Left, 0},     {"OA", scan::Up, 0},       {"OB", scan::Down, 0},
    {"OC", scan::Right, 0},    {"OD", scan::Left, 0},
    // Editing keys: CSI n~ (xterm, VTE, tmux, Linux console), rxvt 7~/8~,
    // and the H/F forms.
    {"[1~", scan::Home, 0},    {"[7~", scan::Home, 0},    {"[H", scan::Home, 0},
    {"OH", scan::Home, 0},     {"[4~", scan::End, 0},     {"[8~", scan::End, 0},
    {"[F", scan::End, 0},      {"OF", scan::End, 0},      {"[2~", scan::Ins, 0},
    {"[3~", scan::Del, 0},     {"[5~", scan::PgUp, 0},    {"[6~", scan::PgDn, 0},
    // Keypad Enter in application mode.
    {"OM", 0, 13},
};

constexpr std::size_t kLongestSequence = 32;

bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParameter(uint8_t b) { return b >= 0x20 && b <= 0x3F; }  // parameters and intermediates

void PutExtended(std::string& out, uint8_t scanCode) {
    out += '\0';
    out += static_cast<char>(scanCode);
}

}  // namespace

void KeyDecoder::FeedPlain(uint8_t b, std::string& out) {
    if (utf8Need_ > 0) {
        if ((b & 0xC0) == 0x80) {
            utf8_ += static_cast<char>(b);
            if (--utf8Need_ == 0) {
                std::string cp;
                if (Utf8ToCp437(utf8_, cp)) out += cp;  // a character CP437 lacks is dropped
                utf8_.clear();
            }
            return;
        }
        utf8_.clear();  // broken character: drop it, take this byte afresh
        utf8Need_ = 0;
    }
    if (b >= 0x80) {
        int need = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        if (need > 0) {
            utf8_.assign(1, static_cast<char>(b));
            utf8Need_ = need;
        }
        return;
    }
    switch (b) {
        case 0x00: return;  // Ctrl-Space: would read as the start of an extended key
        case 0x7F: out += '\b'; return;
        case '\n': out += '\r'; return;
        default: out += static_cast<char>(b); return;
    }
}

void KeyDecoder::FinishSequence(std::string& out) {
    const std::string_view body = std::string_view(pending_).substr(1);
    for (const SequenceKey& k : kSequences) {
        if (k.bytes == body) {
            if (k.scanCode)
                PutExtended(out, k.scanCode);
            else
                out += static_cast<char>(k.plain);
            break;
        }
    }
    pending_.clear();
}

void KeyDecoder::Feed(uint8_t b, std::string& out) {
    if (pending_.empty()) {
        if (b == 0x1B) {
            pending_.assign(1, '\x1b');
            return;
        }
        FeedPlain(b, out);
        return;
    }
    if (pending_.size() == 1) {
        if (b == '[' || b == 'O') {
            pending_ += static_cast<char>(b);
            return;
        }
        pending_.clear();
        if (b >= '1' && b <= '9') {
            PutExtended(out, static_cast<uint8_t>(scan::F1 + (b - '1')));  // Esc+1..9: F1..F9
        } else if (b == '0') {
            PutExtended(out, scan::F10);
        } else if (b == 0x1B) {
            out += '\x1b';  // Esc pressed twice: the first one is a key
            pending_.assign(1, '\x1b');
        } else {
            out += '\x1b';  // Esc, then an ordinary key typed quickly after it
            FeedPlain(b, out);
        }
        return;
    }
    const uint8_t intro = static_cast<uint8_t>(pending_[1]);
    // Linux console function keys: ESC [ [ and one letter.
    if (intro == '[' && pending_.size() == 2 && b == '[') {
        pending_ += '[';
        return;
    }
    if (intro == '[' && pending_.size() == 3 && pending_[2] == '[') {
        pending_ += static_cast<char>(b);
        FinishSequence(out);
        return;
    }
    if (IsFinal(b)) {
        pending_ += static_cast<char>(b);
        FinishSequence(out);
        return;
    }
    if (IsParameter(b) && pending_.size() < kLongestSequence) {
        pending_ += static_cast<char>(b);
        return;
    }
    // Not a sequence after all (a control byte, or far too long): drop what
    // was gathered and take this byte as typed.
    pending_.clear();
    Feed(b, out);
}

void KeyDecoder::Timeout(std::string& out) {
    if (pending_.size() == 1) out += '\x1b';
    pending_.clear();
    utf8_.clear();
    utf8Need_ = 0;
}

std::string DecodeKeyBytes(std::string_view bytes) {
    KeyDecoder d;
    std::string out;
    for (char c : bytes) d.Feed(static_cast<uint8_t>(c), out);
    d.Timeout(out);
    return out;
}

}  // namespace platform
