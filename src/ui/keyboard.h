// Key reading: the DOS console polled for characters, translated into the
// internal key codes of keys.h by key mode (1-8); the beep and the delay.
#pragma once
#include <cstdint>

#include "ui/keys.h"

namespace ui {

// Key modes.  Every menu and message box reads in mode 7.
namespace keymode {
constexpr int Arrows = 1;      // arrows, Esc and the digits 8/2/6/4 as arrows
constexpr int ArrowsN2 = 2;    // 2-5: arrows and N
constexpr int ArrowsN3 = 3;
constexpr int ArrowsN4 = 4;
constexpr int ArrowsN5 = 5;
constexpr int F1F10N = 6;      // F1, F10 and N
constexpr int Menu = 7;        // function keys, movement keys, Tab, Enter, Esc, 8, 2
constexpr int MenuTimed = 8;   // as 7, ending with key::TimeOut when the countdown runs out
}  // namespace keymode

// The key mode 8 countdown, shared with the field editors: hundredths of a
// second still to go, and the last DOS clock hundredths reading (0-99).
struct KeyTimer {
    int32_t countdown = 0;
    uint8_t lastHundredths = 0;
};
extern KeyTimer keyTimer;
void ResetKeyState();  // last key code 26, countdown 0

// Arms the countdown: hundredths to go, from the clock's present reading.
void StartKeyCountdown(int32_t hundredths);
// One step of the countdown against the DOS clock's hundredths field (a
// wrap past 99 counts as +100).  True when it has run out (below 1).
bool StepKeyCountdown();

bool KeyReady();           // DOS: character ready (a poll that waits up to 10 ms)
// Sleeps until a key is ready or timeoutMs pass (negative: no limit); says
// whether one is ready.  Every wait for a key goes through here, so that the
// program uses no CPU while it waits.
bool WaitForKey(int timeoutMs = -1);
// How long a timed wait for a key sleeps before the next step of the
// countdown: what is left of it, at most half a second (a step must not miss
// a wrap of the hundredths field), at least one tick.
int KeyCountdownWaitMs();
uint8_t ReadCharacter();   // DOS: read character without echo
void DiscardOneKey();      // drop one key from the BIOS buffer, if any
void FlushKeys();          // DiscardOneKey 15 times

// The internal code for a DOS key in a key mode; -1 when the mode does not
// take the key.  `extended` means ch was 0 and `code` is the scan code.
int TranslateKey(bool extended, uint8_t code, int keyMode);

// Flushes type-ahead, then waits for a key the mode accepts (beeping at any
// other) and stores its code in `result`.  Mode 8 stores key::TimeOut when
// the countdown runs out.
void ReadKey(uint8_t& result, int keyMode);

uint8_t UpperCase(uint8_t ch);  // a-z to A-Z, everything else unchanged

void Beep();             // speaker tone, about a tenth of a second
void Delay(int milliseconds);  // sleeps ms/10 hundredths of the DOS clock

}  // namespace ui
