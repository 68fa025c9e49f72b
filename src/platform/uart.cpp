// The 8250 register model over a line backend.  A port with no line, or
// whose line says it is not there, reads 0xFF at every register, as a PC
// without that UART does.
#include "platform/uart.h"

#include "platform/machine.h"

namespace platform {

namespace {
uint64_t ClockNow() { return Pc().clock ? Pc().clock->NowMicros() : 0; }
}  // namespace

void Uart::SetLine(std::unique_ptr<SerialLine> line) {
    line_ = std::move(line);
    haveChar_ = false;
    lsrErrors_ = 0;
    if (line_) line_->Configure(divisor_, static_cast<uint8_t>(lcr_ & 0x7F));
}

void Uart::PullReceived() {
    if (haveChar_ || !line_) return;
    uint8_t ch = 0, errors = 0;
    if (line_->Receive(ch, errors)) {
        haveChar_ = true;
        rbr_ = ch;
        const uint64_t arrival = line_->LastArrivalMicros();
        lastArrival_ = arrival ? arrival : ClockNow();
        lsrErrors_ = static_cast<uint8_t>(errors & (lsr::Overrun | lsr::ParityError |
                                                     lsr::FramingError | lsr::BreakInterrupt));
    }
}

uint8_t Uart::In(int offset) {
    if (!line_ || !line_->Present()) return 0xFF;
    bool dlab = (lcr_ & 0x80) != 0;
    switch (offset) {
    case uart_reg::RBR:
        if (dlab) return static_cast<uint8_t>(divisor_ & 0xFF);
        PullReceived();
        if (haveChar_) {
            haveChar_ = false;
            lsrErrors_ = 0;
        }
        return rbr_;
    case uart_reg::IER:
        return dlab ? static_cast<uint8_t>(divisor_ >> 8) : ier_;
    case uart_reg::IIR:
        return 0x01;  // no interrupt pending
    case uart_reg::LCR:
        return lcr_;
    case uart_reg::MCR:
        return mcr_;
    case uart_reg::LSR: {
        PullReceived();
        uint8_t v = lsr::THREmpty | lsr::TxEmpty;
        if (haveChar_) v = static_cast<uint8_t>(v | lsr::DataReady | lsrErrors_);
        return v;
    }
    case uart_reg::MSR:
        return 0xB0;  // CTS, DSR, DCD
    case uart_reg::SCR:
        return scr_;
    default:
        return 0xFF;
    }
}

void Uart::Out(int offset, uint8_t value) {
    if (!line_) return;
    // The registers are kept even while the device is missing, so that a
    // device plugged in later comes up with the rate and format last set.
    bool dlab = (lcr_ & 0x80) != 0;
    switch (offset) {
    case uart_reg::THR:
        if (dlab) {
            divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
        } else if (line_->Present()) {
            line_->Transmit(value);
        }
        break;
    case uart_reg::IER:
        if (dlab) {
            divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
        } else {
            ier_ = value;
        }
        break;
    case uart_reg::LCR:
        lcr_ = value;
        // The line takes the new format once the divisor latch is closed,
        // so a rate change written as LCR|0x80, DLL, DLM, LCR applies once.
        if (!(value & 0x80)) line_->Configure(divisor_, lcr_);
        break;
    case uart_reg::MCR:
        mcr_ = value;
        break;
    case uart_reg::SCR:
        scr_ = value;
        break;
    default:
        break;
    }
}

bool Uart::WaitForData(uint64_t deadlineMicros) {
    if (!line_ || !line_->Present()) return true;  // 0xFF: data ready
    if (haveChar_) return true;
    return line_->WaitForInput(deadlineMicros);
}

}  // namespace platform
