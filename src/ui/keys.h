// The program's internal key codes and the shared last key code that every
// key read writes and every screen loop dispatches on.
#pragma once
#include <cstdint>

namespace ui {

namespace key {
constexpr uint8_t Up = 0, Down = 1, Right = 2, Left = 3;
constexpr uint8_t Leave = 6;  // not a key: leave the current screen
constexpr uint8_t Enter = 7;
constexpr uint8_t N = 9;
constexpr uint8_t TimeOut = 11;  // not a key: key mode 8 ran out
constexpr uint8_t ShiftF1 = 12;
constexpr uint8_t F1 = 14, F2 = 15, F3 = 16, F4 = 17, F5 = 18;
constexpr uint8_t F6 = 19, F7 = 20, F8 = 21, F9 = 22, F10 = 23;
constexpr uint8_t Eight = 24, Two = 25;
constexpr uint8_t Neutral = 26;  // stored after an activity returns
constexpr uint8_t Tab = 27, ShiftTab = 28, Esc = 29, Home = 30, PgUp = 31, PgDn = 32;
}  // namespace key

// The last key code (shared with the modules).
extern uint8_t lastKeyCode;

}  // namespace ui
