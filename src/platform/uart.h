// The 8250 UART of COM1 (0x3F8) and COM2 (0x2F8) as the program programs it:
// registers in, registers out.  Below the registers sits a line backend: a
// host serial device, the in-process simulated line, or nothing (no UART).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

namespace uart_reg {
constexpr int RBR = 0, THR = 0, DLL = 0;  // DLL while LCR bit 7 set
constexpr int IER = 1, DLM = 1;           // DLM while LCR bit 7 set
constexpr int IIR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6, SCR = 7;
}  // namespace uart_reg

namespace lsr {
constexpr uint8_t DataReady = 0x01, Overrun = 0x02, ParityError = 0x04, FramingError = 0x08;
constexpr uint8_t BreakInterrupt = 0x10, THREmpty = 0x20, TxEmpty = 0x40;
}  // namespace lsr

// What lies below the UART's registers.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Whether a UART is there at all (a missing device: reads give 0xFF).
    virtual bool Present() = 0;
    // The divisor latch and line control byte as the program set them.
    virtual void Configure(uint16_t divisor, uint8_t lcr) = 0;
    virtual void Transmit(uint8_t ch) = 0;
    // Take one received character if there is one; errors are LSR bits.
    virtual bool Receive(uint8_t& ch, uint8_t& errors) = 0;
    // When the character last taken by Receive arrived on the line, on the
    // platform clock; 0 when the line cannot tell (then the moment it was
    // taken counts, which is never earlier).
    virtual uint64_t LastArrivalMicros() const { return 0; }
    // Wait until a character can be received or the monotonic deadline of
    // the platform clock passes.  True when a character is there.
    virtual bool WaitForInput(uint64_t deadlineMicros) = 0;
    // Put the line back as it was found (host device: original termios).
    virtual void Restore() {}
    // The same from a signal handler, async-signal-safe: no allocation, no
    // locks, only system calls on what was prepared earlier.  `frame`, when
    // given, goes out first (the bus layer's reset, written in advance), and
    // the radio's answer is waited for, at most `waitMillis`.  A line that
    // cannot do this safely (the in-process virtual radio) does nothing.
    virtual void EndForSignal(const uint8_t* frame, int length, int waitMillis) {
        (void)frame;
        (void)length;
        (void)waitMillis;
    }
    // Why the line cannot carry the bus as configured (a rate the driver
    // cannot make, a device that went away); empty when all is well.
    virtual std::string Problem() { return {}; }
    // The device is another program's (its lock, its exclusive use): the
    // port stays away from it.
    virtual bool InUse() const { return false; }
    // What the instruments on the bench read for the radio at the other
    // end (the built-in virtual radio's service monitor); empty for a line
    // to real hardware, which the program cannot look at.
    virtual std::string BenchReading() { return {}; }
};

class Uart {
public:
    explicit Uart(uint16_t base) : base_(base) {}
    uint16_t Base() const { return base_; }

    void SetLine(std::unique_ptr<SerialLine> line);
    SerialLine* Line() const { return line_.get(); }

    // Port I/O at base + offset.
    uint8_t In(int offset);
    void Out(int offset, uint8_t value);

    // Wait on the line for a received character (see SerialLine).
    bool WaitForData(uint64_t deadlineMicros);

    // When the last character received arrived on the line (the timing
    // trace of the bus).
    uint64_t LastArrival() const { return lastArrival_; }

    uint16_t Divisor() const { return divisor_; }
    uint8_t LineControl() const { return lcr_; }
    uint8_t InterruptEnable() const { return ier_; }

private:
    void PullReceived();

    uint16_t base_;
    std::unique_ptr<SerialLine> line_;
    uint16_t divisor_ = 12;
    uint8_t lcr_ = 0x03, ier_ = 0, mcr_ = 0, scr_ = 0;
    bool haveChar_ = false;
    uint8_t rbr_ = 0, lsrErrors_ = 0;
    uint64_t lastArrival_ = 0;
};

}  // namespace platform
