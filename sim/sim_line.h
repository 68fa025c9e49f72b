// The in-process simulated line: a discrete-event model of the bus on the
// platform clock.  Every character takes its time at the sender's rate and
// format, every character sent comes back as an echo, a character sent at
// one rate and received at another arrives garbled with a framing error.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/uart.h"
#include "sim/virtual_radio.h"

namespace sim {

// Microseconds one character takes at a divisor and line control byte
// (start bit, data bits, parity, stop bits).
uint64_t CharacterMicros(uint16_t divisor, uint8_t lcr);

class SimLine : public platform::SerialLine {
public:
    explicit SimLine(std::shared_ptr<VirtualRadio> radio);
    ~SimLine() override;

    bool Present() override { return true; }
    void Configure(uint16_t divisor, uint8_t lcr) override;
    void Transmit(uint8_t ch) override;
    bool Receive(uint8_t& ch, uint8_t& errors) override;
    uint64_t LastArrivalMicros() const override { return lastArrival_; }
    bool WaitForInput(uint64_t deadlineMicros) override;
    void Restore() override;
    // A reset that could not save the radio's image file.
    std::string Problem() override { return radio_->SaveProblem(); }
    std::string BenchReading() override;  // the service monitor's line

    VirtualRadio& Radio() { return *radio_; }
    std::shared_ptr<VirtualRadio> SharedRadio() { return radio_; }

private:
    struct Arrival {
        uint64_t time;
        uint8_t ch;
        uint8_t errors;
        uint16_t divisor;  // sender's format
        uint8_t lcr;
    };
    void Insert(const Arrival& a);
    void MakeNoise(uint64_t upTo);
    uint64_t Now() const;

    std::shared_ptr<VirtualRadio> radio_;
    std::deque<Arrival> toPc_;
    uint16_t divisor_ = 12;
    uint8_t lcr_ = 0x03;
    uint64_t pcFreeAt_ = 0, radioFreeAt_ = 0;
    uint64_t nextNoise_ = 0;
    uint64_t lastArrival_ = 0;
    bool noiseRunning_ = false;
};

// The radio of the in-process line on COM1 or COM2, for tests and the
// launcher (nullptr when that port has none).
VirtualRadio* InProcessRadio(int port);

}  // namespace sim
