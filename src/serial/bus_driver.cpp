// The UART driver and the link primitives.  A unit is 525 us on the
// monotonic clock; the primitives wait on the line with their unit budget as
// the deadline, so a character is taken the moment it arrives, and every
// limit holds to within one unit.
#include "serial/bus_driver.h"

#include <algorithm>

#include "platform/machine.h"
#include "settings/settings.h"

namespace serial {

DriverState driver;

void ResetDriverState() { driver = DriverState{}; }

namespace {

using platform::lsr::DataReady;
using platform::lsr::FramingError;
using platform::lsr::Overrun;
using platform::lsr::ParityError;
namespace reg = platform::uart_reg;

platform::Uart& Port() { return platform::Pc().ComAt(driver.base); }
platform::Clock& Clk() { return *platform::Pc().clock; }

uint64_t Now() { return Clk().NowMicros(); }
uint64_t UnitsFrom(uint64_t t, uint32_t units) { return t + uint64_t{units} * kBusUnitMicros; }

SerialPortState CapturePort(platform::Uart& u) {
    SerialPortState s;
    s.interruptEnable = u.In(reg::IER);
    uint8_t lcr = u.In(reg::LCR);
    s.lineControl = static_cast<uint8_t>(lcr & 0x7F);
    u.Out(reg::LCR, static_cast<uint8_t>(lcr | 0x80));
    s.divisor = static_cast<uint16_t>(u.In(reg::DLL) | (u.In(reg::DLM) << 8));
    u.Out(reg::LCR, static_cast<uint8_t>(lcr & 0x7F));
    return s;
}

void PutBackPort(platform::Uart& u, const SerialPortState& s) {
    u.Out(reg::LCR, static_cast<uint8_t>(s.lineControl | 0x80));
    u.Out(reg::DLL, static_cast<uint8_t>(s.divisor & 0xFF));
    u.Out(reg::DLM, static_cast<uint8_t>(s.divisor >> 8));
    u.Out(reg::LCR, s.lineControl);
    u.Out(reg::IER, s.interruptEnable);
}

// Data ready by the deadline; `status` is the line status that showed it.
bool WaitReady(platform::Uart& u, uint64_t deadline, uint8_t& status) {
    for (;;) {
        status = u.In(reg::LSR);
        if (status & DataReady) return true;
        if (Now() >= deadline) return false;
        u.WaitForData(deadline);
    }
}

void Store(uint8_t ch) {
    if (driver.received < kReceiveBufferSize) driver.receive[driver.received++] = ch;
}

}  // namespace

void CalibrateBusDelay() {
    // The unit is timed on the monotonic clock (BusDelay), so the record
    // only keeps how many units one BIOS tick holds.  One timed wait of a
    // tick tells it, the same way on a virtual clock and on a real one, and
    // without keeping the processor busy at start-up.
    constexpr uint64_t kTickMicros = 54925;  // 65536 / 1193182 s
    const uint64_t start = Now();
    Clk().WaitUntil(start + kTickMicros);
    const uint64_t count = (Now() - start) / kBusUnitMicros;
    driver.delayCount = static_cast<uint16_t>(std::clamp<uint64_t>(count, 1, 0xFFFF));
}

void BusDelay() { Clk().WaitUntil(UnitsFrom(Now(), 1)); }

void SelectPort() { driver.base = settings::settings.radioPort == 2 ? kCom2Base : kCom1Base; }

void SetSerialLine(uint16_t baud, uint8_t lineControl) {
    SelectPort();
    auto& u = Port();
    uint16_t divisor = DivisorFor(baud);
    u.Out(reg::LCR, static_cast<uint8_t>(lineControl | 0x80));
    u.Out(reg::DLL, static_cast<uint8_t>(divisor & 0xFF));
    u.Out(reg::DLM, static_cast<uint8_t>(divisor >> 8));
    u.Out(reg::LCR, lineControl);
}

void SaveSerialPorts(uint16_t baud, uint8_t lineControl) {
    auto& pc = platform::Pc();
    driver.saved[0] = CapturePort(pc.ComAt(kCom1Base));
    driver.saved[1] = CapturePort(pc.ComAt(kCom2Base));
    driver.savedTaken = true;
    SetSerialLine(baud, lineControl);
}

void RestoreSerialPorts() {
    if (!driver.savedTaken) return;  // nothing captured: leave the ports alone
    auto& pc = platform::Pc();
    for (int i = 0; i < 2; ++i) {
        auto& u = pc.ComAt(i == 0 ? kCom1Base : kCom2Base);
        PutBackPort(u, driver.saved[i]);
        // A host device also gets its original settings back.
        if (u.Line()) u.Line()->Restore();
    }
}

// How long before the end of the quiet time the wait stops sleeping.
constexpr uint64_t kQuietTailMicros = 100;

uint16_t WaitBusIdle() {
    auto& u = Port();
    const uint64_t budgetEnd = UnitsFrom(Now(), units::IdleBudget);
    uint8_t status = 0;
    u.In(reg::RBR);
    for (;;) {
        // One unit before each look, so even a line that always shows data
        // (a missing UART) lets time pass.
        const uint64_t passStart = Now();
        BusDelay();
        if (Now() >= budgetEnd) return BusLineBusy;
        if (u.In(reg::LSR) & DataReady) {
            u.In(reg::RBR);
            continue;
        }
        // Quiet from here: with the unit above, 35 units without a character,
        // counted from the start of that unit (so the moment it ended late,
        // on a busy PC, is not added to the quiet time).  They count from
        // this pass, not from the last character heard: a character still
        // on its way, begun before, shows only when it is complete, and the
        // wait must leave room to see it.
        const uint64_t quietEnd = UnitsFrom(passStart, units::Quiet);
        const uint64_t end = std::min(quietEnd, budgetEnd);
        // On a real clock the last stretch is watched without sleeping: a
        // sleep may end late when the processor has gone idle meanwhile,
        // and every frame would pay for it.  A fifth of a unit, once a
        // frame.
        const bool watchTail = !Clk().IsVirtual() && end > kQuietTailMicros;
        if (WaitReady(u, watchTail ? end - kQuietTailMicros : end, status)) {
            u.In(reg::RBR);
            continue;
        }
        bool heard = false;
        while (watchTail && !heard && Now() < end) heard = (u.In(reg::LSR) & DataReady) != 0;
        if (heard) {
            u.In(reg::RBR);
            continue;
        }
        if (Now() >= quietEnd) return BusOk;
        return BusLineBusy;
    }
}

// Two characters are in the line at a time, as in a UART's holding and shift
// registers: the next one is handed over while the one before it is on the
// wire, so the line never stands still while the program looks at an echo.
// Every echo is still compared, in order, each within its own window of 23
// units from the moment its character went on the wire; a missing or wrong
// echo ends the frame (the one character already handed over is the last
// to go out).
constexpr int kCharactersInFlight = 2;

uint16_t SendEchoed(const uint8_t* chars, int count) {
    auto& u = Port();
    uint8_t status = 0;
    u.In(reg::RBR);
    int handedOver = 0;
    uint64_t deadline = 0;
    for (int i = 0; i < count; ++i) {
        while (handedOver < count && handedOver < i + kCharactersInFlight) u.Out(reg::THR, chars[handedOver++]);
        if (i == 0) deadline = UnitsFrom(Now(), units::Echo);
        if (!WaitReady(u, deadline, status)) return BusNoEcho;
        const bool collided = (status & (Overrun | ParityError | FramingError)) || u.In(reg::RBR) != chars[i];
        if (collided) {
            // The character already handed over still comes back: taken
            // here, so that the line is left as a collision found it.
            if (handedOver > i + 1 && WaitReady(u, UnitsFrom(Now(), units::Echo), status)) u.In(reg::RBR);
            return BusCollision;
        }
        // The next character went on the wire as this echo came back.
        deadline = UnitsFrom(Now(), units::Echo);
    }
    return BusOk;
}

uint16_t WaitStartChar(uint8_t expected) {
    auto& u = Port();
    const uint64_t deadline = UnitsFrom(Now(), units::Start);
    uint8_t status = 0;
    driver.received = 0;
    for (;;) {
        if (!WaitReady(u, deadline, status)) return BusNoAcknowledge;
        uint8_t ch = u.In(reg::RBR);
        if (ch == expected) {
            Store(ch);
            return BusOk;
        }
        // Skipped; the budget goes on.  A unit passes before the next look.
        BusDelay();
        if (Now() >= deadline) return BusNoAcknowledge;
    }
}

uint16_t ReceiveChars(int count) {
    auto& u = Port();
    uint8_t status = 0;
    for (int i = 0; i < count; ++i) {
        if (!WaitReady(u, UnitsFrom(Now(), units::NextChar), status)) return BusCharTimeout;
        if (status & ParityError) return BusParityError;
        if (status & (Overrun | FramingError)) return BusCollision;
        Store(u.In(reg::RBR));
    }
    return BusOk;
}

}  // namespace serial
