// LPT1 as the BIOS printer service offers it: print a byte, read the status.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// BIOS printer status bits the program tests.
namespace prn {
constexpr uint8_t TimeOut = 0x01, IoError = 0x08, Selected = 0x10, OutOfPaper = 0x20;
constexpr uint8_t Ack = 0x40, NotBusy = 0x80;
constexpr uint8_t Ready = Selected | NotBusy;  // 0x90
}  // namespace prn

class Printer {
public:
    virtual ~Printer() = default;
    // Print one byte; the status after it.
    virtual uint8_t PrintByte(uint8_t ch) = 0;
    virtual uint8_t Status() = 0;
    // The program's print job is over (a `cmd:` printer ends its job here).
    virtual void EndJob() {}
};

// Test backend: keeps the bytes; the status can be scripted (e.g. out of
// paper after N bytes).
class CapturePrinter : public Printer {
public:
    uint8_t PrintByte(uint8_t ch) override;
    uint8_t Status() override;
    void EndJob() override { ++jobs; }

    std::vector<uint8_t> bytes;
    uint8_t status = prn::Ready;
    // When >= 0: after this many bytes the status becomes failStatus.
    long failAfter = -1;
    uint8_t failStatus = prn::OutOfPaper;
    int jobs = 0;
};

}  // namespace platform
