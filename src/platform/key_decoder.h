// Terminal key bytes -> DOS console bytes.  One table of the escape
// sequences that xterm, VTE, tmux/screen, rxvt and the Linux console send,
// whatever TERM says; extended keys come out as 0 followed by the PC scan
// code, as the DOS console gives them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class KeyDecoder {
public:
    // One byte from the terminal; whatever it completes is appended to `out`.
    void Feed(uint8_t byte, std::string& out);
    // No byte came for the escape time-out: a lone Esc is the Esc key, an
    // unfinished sequence is dropped.
    void Timeout(std::string& out);
    // Something is held back waiting for more bytes (or the time-out).
    bool Pending() const { return !pending_.empty(); }
    void Reset() { pending_.clear(); utf8Need_ = 0; }

private:
    void FeedPlain(uint8_t byte, std::string& out);
    void FinishSequence(std::string& out);

    std::string pending_;  // from the ESC on
    std::string utf8_;     // a typed non-ASCII character being collected
    int utf8Need_ = 0;
};

// How long a lone Esc waits for the rest of a sequence.  Short enough to go
// unnoticed, long enough for a terminal across ssh to send a whole sequence.
constexpr uint64_t kEscapeTimeoutMicros = 35000;

// Decodes a whole byte string as if typed with a pause after it (tests).
std::string DecodeKeyBytes(std::string_view bytes);

}  // namespace platform
