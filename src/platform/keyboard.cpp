#include "platform/keyboard.h"

#include "platform/bus_priority.h"
#include "platform/clock.h"

namespace platform {

bool Keyboard::WaitForKey(int timeoutMs) {
    for (int waited = 10;; waited += 10) {
        if (KeyReady()) return true;
        if (timeoutMs >= 0 && waited >= timeoutMs) return false;
    }
}

bool QueueKeyboard::KeyReady() {
    if (!ahead_.empty()) return true;
    if (!typed_.empty()) return true;
    if (starved_) starved_();
    if (!typed_.empty()) return true;
    EndBusWork();
    if (clock_) clock_->SleepMicros(10000);
    return !typed_.empty();
}

uint8_t QueueKeyboard::ReadChar() {
    if (!ahead_.empty()) {
        uint8_t ch = ahead_.front();
        ahead_.pop_front();
        return ch;
    }
    while (typed_.empty()) KeyReady();
    uint8_t ch = typed_.front();
    typed_.pop_front();
    return ch;
}

bool QueueKeyboard::DiscardKey() {
    // Keys queued with PushChar are typed when the program next waits for
    // a key, so a flush never swallows them; type-ahead keys are dropped.
    if (ahead_.empty()) return false;
    ahead_.pop_front();
    return true;
}

}  // namespace platform
