// The DOS console as the program sees it: a character is ready or not; a read
// gives one byte, extended keys coming as 0 followed by the PC scan code.
#pragma once
#include <cstdint>

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // DOS "character ready".  A poll that finds nothing shows the screen and
    // waits (real time: up to 10 ms for input; virtual time: 10 ms pass), so
    // that a polling loop uses no CPU.
    virtual bool KeyReady() = 0;
    // Waits until a key is ready or timeoutMs have passed (negative: for as
    // long as it takes) and says whether one is ready.  A program waiting
    // for a key this way sleeps until the key comes: no wake-up while idle.
    // This form polls KeyReady (10 ms a poll); the terminal sleeps on it.
    virtual bool WaitForKey(int timeoutMs);
    // DOS "read character without echo": waits for a key when none is ready.
    virtual uint8_t ReadChar() = 0;
    // Drop one key already typed, if there is one (BIOS keyboard buffer).
    // Returns whether one was dropped.
    virtual bool DiscardKey() = 0;
};

// PC scan codes of the extended keys the program knows.
namespace scan {
constexpr uint8_t F1 = 0x3B, F10 = 0x44, ShiftF1 = 0x54, ShiftTab = 0x0F, AltEsc = 0x01;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D;
constexpr uint8_t End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
// Three more codes the menus know: an extended 0x1B (taken as Esc) and two
// enhanced-keyboard codes taken as Up and Down.
constexpr uint8_t ExtendedEsc = 0x1B, EnhancedUp = 0xA0, EnhancedDown = 0xA4;
}  // namespace scan

}  // namespace platform

#include <deque>
#include <functional>

namespace platform {

class Clock;

// Test backend: keys pushed by the test (or a script) as DOS console bytes.
// An empty poll lets 10 ms of clock time pass; when the queue stays empty
// the starved hook is called so a test can push more keys or give up.
class QueueKeyboard : public Keyboard {
public:
    explicit QueueKeyboard(Clock* clock) : clock_(clock) {}
    void PushChar(uint8_t ch) { typed_.push_back(ch); }
    void PushExtended(uint8_t scanCode) {
        typed_.push_back(0);
        typed_.push_back(scanCode);
    }
    // A key pressed while the program was busy: it sits in the BIOS buffer
    // and the next flush drops it.
    void TypeAhead(uint8_t ch) { ahead_.push_back(ch); }
    bool Empty() const { return typed_.empty() && ahead_.empty(); }
    void SetStarvedHook(std::function<void()> hook) { starved_ = std::move(hook); }

    bool KeyReady() override;
    uint8_t ReadChar() override;
    bool DiscardKey() override;

private:
    Clock* clock_;
    std::deque<uint8_t> typed_;
    std::deque<uint8_t> ahead_;
    std::function<void()> starved_;
};

}  // namespace platform
