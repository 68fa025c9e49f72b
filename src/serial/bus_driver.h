// The PC end of the radio bus: the 8250 UART of the selected COM port,
// programmed through its registers and polled, the bus delay unit, and the
// four link primitives the frame exchange is built on.  The bus is a shared
// half-duplex line: every character sent comes back as an echo.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace serial {

// Outcome of every bus operation.
constexpr uint16_t BusOk = 0;
constexpr uint16_t BusParityError = 1;
constexpr uint16_t BusNoAcknowledge = 2;
constexpr uint16_t BusCharTimeout = 3;
constexpr uint16_t BusBadChecksum = 4;
constexpr uint16_t BusNoEcho = 5;
constexpr uint16_t BusCollision = 6;
constexpr uint16_t BusLineBusy = 7;
constexpr uint16_t BusNak = 8;
constexpr uint16_t BusNoProgramAck = 9;

// The three line settings the program uses.
struct LineSetting {
    uint16_t baud;
    uint8_t lineControl;
};
constexpr LineSetting kIdleLine{9600, 0x03};  // 8 data bits, no parity, 1 stop
constexpr LineSetting kSlowBus{952, 0x1A};    // 7 data bits, even parity, 1 stop
constexpr LineSetting kFastBus{7680, 0x1A};
constexpr uint16_t DivisorFor(uint16_t baud) { return baud ? static_cast<uint16_t>(115200u / baud) : 0; }
static_assert(DivisorFor(952) == 121 && DivisorFor(7680) == 15 && DivisorFor(9600) == 12);

constexpr uint16_t kCom1Base = 0x3F8;
constexpr uint16_t kCom2Base = 0x2F8;

// Bus timing, in bus delay units of 525 us on the monotonic clock.
constexpr uint32_t kBusUnitMicros = 525;
namespace units {
constexpr uint32_t Quiet = 35;       // quiet time before sending
constexpr uint32_t IdleBudget = 9500;  // total wait for a quiet bus
constexpr uint32_t Echo = 23;        // echo of each sent character
constexpr uint32_t Start = 1900;     // start character of a response
constexpr uint32_t NextChar = 27;    // each further response character
}  // namespace units

// The registers of one COM port as found at start-up.
struct SerialPortState {
    uint16_t divisor = 0;
    uint8_t lineControl = 0;  // as read, bit 7 clear
    uint8_t interruptEnable = 0;
};

// The largest response: 2 x 255 + 13 characters.
constexpr int kReceiveBufferSize = 523;

// The timing of one attempt of an exchange, on the platform clock, for the
// developer's timing trace (a benchmark turns it into a per-block
// breakdown).  Each field is the time the step ended.
struct FrameTimes {
    uint8_t command = 0;
    uint16_t status = 0;      // the attempt's outcome
    uint64_t begin = 0;       // the attempt starts: the wait for a quiet bus
    uint64_t quiet = 0;       // the bus found quiet, the first character goes out
    uint64_t sent = 0;        // the echo of the request's last character checked
    uint64_t startChar = 0;   // the answer's start character taken
    uint64_t answered = 0;    // the answer's last character taken
    uint64_t lastArrival = 0; // when that last character arrived on the line
    int requestChars = 0, answerChars = 0;
};

struct DriverState {
    uint16_t base = kCom1Base;        // current UART
    uint16_t delayCount = 1;          // delay units in one BIOS tick, as calibrated (kept)
    std::array<SerialPortState, 2> saved{};  // COM1, COM2
    bool savedTaken = false;
    std::array<uint8_t, kReceiveBufferSize> receive{};
    int received = 0;                 // characters in `receive`
    std::vector<FrameTimes>* frameTrace = nullptr;  // when set, every attempt is appended
};
extern DriverState driver;
void ResetDriverState();

// Learns the number of delay units in one BIOS tick (kept for the record;
// the unit itself is timed on the monotonic clock) with one timed wait.
void CalibrateBusDelay();
// One bus delay unit.
void BusDelay();
// Current base address from settings::settings.radioPort: 2 -> COM2, else COM1.
void SelectPort();
void SetSerialLine(uint16_t baud, uint8_t lineControl);
void SaveSerialPorts(uint16_t baud, uint8_t lineControl);
void RestoreSerialPorts();

// The link primitives; each returns a bus status code.
uint16_t WaitBusIdle();                               // BusOk, BusLineBusy
uint16_t SendEchoed(const uint8_t* chars, int count);  // BusOk, BusNoEcho, BusCollision
// BusOk or BusNoAcknowledge; on success the start character is the first
// character of the receive buffer.
uint16_t WaitStartChar(uint8_t expected);
// BusOk, BusParityError, BusCharTimeout, BusCollision; characters are
// appended to the receive buffer.
uint16_t ReceiveChars(int count);

}  // namespace serial
