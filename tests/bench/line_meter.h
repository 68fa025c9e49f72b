// What the line itself needs for the exchanges that went over it, counted on
// the wire rather than taken from the program's own constants, so that a
// wrong constant in the program (a quiet time, a unit, a frame length) shows
// as a ratio off 1 instead of moving the limit with it.
//
// The physics of the bus: before every request the line must have been quiet
// for 35 units of 525 us (18.375 ms); every character is 10 bits on the wire
// (start, 7 data bits, even parity, stop) at 115200 / divisor baud.  The
// radio echoes each character as it is sent, so the echo costs no time of
// its own: the line time is the request's characters plus the answer's.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/uart.h"

namespace bench {

constexpr double kQuietMicros = 35 * 525.0;
constexpr double kCharacterBits = 10.0;
inline double CharacterMicros(uint16_t divisor) { return kCharacterBits * divisor * 1e6 / 115200.0; }

// A serial line in front of the real one that counts what crossed it.
class MeteredLine : public platform::SerialLine {
public:
    explicit MeteredLine(std::unique_ptr<platform::SerialLine> inner) : inner_(std::move(inner)) {}

    bool Present() override { return inner_->Present(); }
    void Configure(uint16_t divisor, uint8_t lcr) override {
        divisor_ = divisor;
        inner_->Configure(divisor, lcr);
    }
    void Transmit(uint8_t ch) override {
        if (ch == 0x04) ++requests_;  // a request's start character (never a nibble character)
        ++sent_;
        inner_->Transmit(ch);
    }
    bool Receive(uint8_t& ch, uint8_t& errors) override {
        if (!inner_->Receive(ch, errors)) return false;
        ++received_;
        receivedMicros_ += CharacterMicros(divisor_);
        return true;
    }
    uint64_t LastArrivalMicros() const override { return inner_->LastArrivalMicros(); }
    bool WaitForInput(uint64_t deadline) override { return inner_->WaitForInput(deadline); }
    void Restore() override { inner_->Restore(); }
    std::string Problem() override { return inner_->Problem(); }

    void Clear() {
        requests_ = sent_ = received_ = 0;
        receivedMicros_ = 0;
    }
    long Requests() const { return requests_; }
    long RequestCharacters() const { return sent_; }
    // What came back beyond the echo of each character sent.
    long AnswerCharacters() const { return received_ - sent_; }
    // The least time the counted exchanges can take on the line.  Every
    // character received is either the echo of one sent (overlapping it) or
    // an answer character, so the wire time is the received characters' time
    // at the rate they were received at.
    double LimitMicros() const { return requests_ * kQuietMicros + receivedMicros_; }

private:
    std::unique_ptr<platform::SerialLine> inner_;
    uint16_t divisor_ = 12;
    long requests_ = 0, sent_ = 0, received_ = 0;
    double receivedMicros_ = 0;
};

// The ratio targets: at most `upper` of the line's time, and never below it
// (a flow faster than its line means a constant of the program is wrong or
// the clock does not count what it waits).  The floor leaves 0.1 % for the
// rounding of a character time to whole microseconds.
constexpr double kFloor = 0.999;

}  // namespace bench
