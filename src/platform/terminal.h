// The host terminal as the PC's screen and keyboard: a curses renderer for
// the video cell buffer and a keyboard that decodes the terminal's bytes.
// Only one terminal is open at a time.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {

class Clock;

// Opens the terminal: raw keys, no echo, colours.  Asks a terminal smaller
// than 80x25 once to resize itself.  false with `error` set when stdin or
// stdout is not a terminal.
bool StartTerminal(std::string& error);
// Puts the terminal back as it was found (idempotent).
void StopTerminal();
// Async-signal-safe part of StopTerminal, for fatal signals.
void EmergencyRestoreTerminal();
// The renderer of the open terminal (nullptr when none is open).
VideoRenderer* TerminalRenderer();
// Whether the open terminal shows colours.  One that does not is the PC's
// monochrome display: the BIOS equipment list says so, and the program
// picks its monochrome colour set.
bool TerminalHasColours();

// How the PC attribute shows: which colour pair and curses attributes.
// Kept apart from curses calls so tests can check the mapping.
struct CellStyle {
    int pair = 0;
    unsigned attrs = 0;  // bits of kStyle* below
};
constexpr unsigned kStyleBold = 1, kStyleBlink = 2, kStyleReverse = 4, kStyleUnderline = 8,
                   kStyleInvisible = 16;
enum class ColourDepth { None, Eight, Sixteen };
CellStyle StyleOfAttribute(uint8_t attr, ColourDepth depth);
// PC colour number (0-15) -> ANSI colour number (0-15).
int AnsiColourOfPc(int pc);

// The keyboard of the open terminal.
class TerminalKeyboard : public Keyboard {
public:
    TerminalKeyboard(Clock* clock, Video* video, int fd = 0);
    bool KeyReady() override;
    bool WaitForKey(int timeoutMs) override;
    uint8_t ReadChar() override;
    bool DiscardKey() override;

private:
    // Takes what the terminal sent within timeoutMs (-1: wait for it).
    void Pump(int timeoutMs);
    int EscapeWaitMs();

    Clock* clock_;
    Video* video_;
    int fd_;
    KeyDecoder decoder_;
    std::string decoded_;
    std::deque<uint8_t> keys_;
    uint64_t lastByteMicros_ = 0;
};

}  // namespace platform
