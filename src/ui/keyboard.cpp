/*
 * Turns console input into internal key codes and keeps the countdown that can end a wait without
 * a key. ReadKey drops old input, sleeps in WaitForKey, reads one or two bytes and hands them to
 * TranslateKey, beeping until the mode accepts a key. The countdown and Delay both measure time by
 * the clock's hundredths field alone, so they must sample it more than once a second.
 * StartKeyCountdown has to run before a mode 8 read, because a countdown of 0 ends it at once.
 */
#include "ui/keyboard.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/keys.h"

namespace ui {

uint8_t lastKeyCode = key::Neutral;
KeyTimer keyTimer;

void ResetKeyState() {
    lastKeyCode = key::Neutral;
    keyTimer = KeyTimer{};
}

namespace {

uint8_t ClockHundredths() { return platform::Pc().clock->Time().hundredths; }

// Extended keys (scan codes) that modes 7 and 8 know.
int MenuExtended(uint8_t s) {
    // The subtraction relies on the scan codes and the internal codes of F1 to F10 both running in
    // unbroken sequence.
    if (s >= platform::scan::F1 && s <= platform::scan::F10) return key::F1 + (s - platform::scan::F1);
    namespace sc = platform::scan;
    switch (s) {
        case sc::ShiftTab: return key::ShiftTab;
        case sc::ExtendedEsc: return key::Esc;
        case sc::Home: return key::Home;
        case sc::Up: return key::Up;
        case sc::PgUp: return key::PgUp;
        case sc::Left: return key::Left;
        case sc::Right: return key::Right;
        case sc::Down: return key::Down;
        case sc::PgDn: return key::PgDn;
        case sc::ShiftF1: return key::ShiftF1;
        case sc::EnhancedUp: return key::Up;
        case sc::EnhancedDown: return key::Down;
        default: return -1;
    }
}

int ArrowExtended(uint8_t s) {
    namespace sc = platform::scan;
    switch (s) {
        case sc::Up: return key::Up;
        case sc::Down: return key::Down;
        case sc::Right: return key::Right;
        case sc::Left: return key::Left;
        default: return -1;
    }
}

}  // namespace

void StartKeyCountdown(int32_t hundredths) {
    keyTimer.countdown = hundredths;
    keyTimer.lastHundredths = ClockHundredths();
}

// With a last reading of 95 and a present one of 10, t becomes 110, 15 is taken off and 10 is
// stored. A gap of a full second or more would lose whole seconds.
bool StepKeyCountdown() {
    int t = ClockHundredths();
    if (t < keyTimer.lastHundredths) t += 100;
    keyTimer.countdown -= t - keyTimer.lastHundredths;
    keyTimer.lastHundredths = static_cast<uint8_t>(t % 100);
    return keyTimer.countdown < 1;
}

bool KeyReady() { return platform::Pc().keyboard->KeyReady(); }

bool WaitForKey(int timeoutMs) { return platform::Pc().keyboard->WaitForKey(timeoutMs); }

// Clamping comes before the conversion to milliseconds: 3 left gives 30, 500 left gives 500. The
// lower bound also keeps out negative values, which WaitForKey takes as no limit.
int KeyCountdownWaitMs() { return static_cast<int>(std::clamp<int32_t>(keyTimer.countdown, 1, 50)) * 10; }
uint8_t ReadCharacter() { return platform::Pc().keyboard->ReadChar(); }
void DiscardOneKey() { platform::Pc().keyboard->DiscardKey(); }

void FlushKeys() {
    for (int i = 0; i < 15; ++i) DiscardOneKey();
}

int TranslateKey(bool extended, uint8_t code, int keyMode) {
    if (extended) {
        if (keyMode >= 1 && keyMode <= 5) return ArrowExtended(code);
        if (keyMode == 6) {
            if (code == platform::scan::F1) return key::F1;
            if (code == platform::scan::F10) return key::F10;
            return -1;
        }
        if (keyMode == 7 || keyMode == 8) return MenuExtended(code);
        return -1;
    }
    // Lets a small n pass as N in modes 2 to 6.
    const uint8_t c = UpperCase(code);
    if (keyMode == 1) {
        switch (c) {
            case 27: return key::Esc;
            case '8': return key::Up;
            case '2': return key::Down;
            case '6': return key::Right;
            case '4': return key::Left;
            default: return -1;
        }
    }
    if (keyMode >= 2 && keyMode <= 6) return c == 'N' ? key::N : -1;
    if (keyMode == 7 || keyMode == 8) {
        switch (c) {
            case 9: return key::Tab;
            case 13: return key::Enter;
            case 27: return key::Esc;
            case '8': return key::Eight;
            case '2': return key::Two;
            default: return -1;
        }
    }
    return -1;
}

void ReadKey(uint8_t& result, int keyMode) {
    FlushKeys();  // type-ahead is never used
    for (;;) {
        // Checked before each wait, so a countdown that has already run out ends the read without
        // sleeping. Refused keys do not start it afresh.
        if (keyMode == keymode::MenuTimed && StepKeyCountdown()) {
            result = key::TimeOut;
            return;
        }
        // A timed menu wakes when its countdown is due; any other sleeps
        // until a key comes.
        if (!WaitForKey(keyMode == keymode::MenuTimed ? KeyCountdownWaitMs() : -1)) continue;
        uint8_t c = ReadCharacter();
        bool extended = false;
        // A zero byte announces an extended key whose scan code follows. A zero with nothing
        // behind it stays an ordinary code, which every mode refuses.
        if (c == 0 && KeyReady()) {
            c = ReadCharacter();
            extended = true;
        }
        int code = TranslateKey(extended, c, keyMode);
        if (code >= 0) {
            result = static_cast<uint8_t>(code);
            return;
        }
        Beep();
    }
}

uint8_t UpperCase(uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

void Beep() {
    platform::Pc().speaker.Beep();
    platform::Pc().clock->SleepMicros(100000);
}

void Delay(int milliseconds) {
    // Whole hundredths only: 25 ms becomes 2, and anything below 10 ms returns without waiting.
    const int target = milliseconds / 10;
    if (target <= 0) return;
    auto& clock = *platform::Pc().clock;
    int last = ClockHundredths();
    int sum = 0;
    while (sum < target) {
        // Sleep at most half a second per step,
        // so one wrap of the hundredths field is never missed.
        int step = std::min(target - sum, 50);
        clock.SleepMicros(static_cast<uint64_t>(step) * 10000u);
        int t = ClockHundredths();
        if (t < last) t += 100;
        // Adds the time the clock shows as passed, not the time asked for, so a short sleep is
        // made up by another turn.
        sum += t - last;
        last = t % 100;
    }
}

}  // namespace ui
