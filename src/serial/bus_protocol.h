// Frames of the radio bus and the exchange with its retries and recovery.
// On the wire a frame is a raw start character followed by each body byte
// as two nibble characters (0x30 + high nibble, 0x30 + low nibble); the last
// body byte is a checksum making the body sum 0 modulo 256.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "serial/bus_driver.h"
#include "base/pstring.h"

namespace serial {

constexpr uint8_t kRequestStart = 0x04;

// Command codes (request body byte 2).
namespace cmd {
constexpr uint8_t Stop = 0x21;
constexpr uint8_t Reset = 0x23;
constexpr uint8_t ChangeRate = 0x2E;
constexpr uint8_t Tune = 0x30;
constexpr uint8_t TestMode = 0x31;
constexpr uint8_t Cmd33 = 0x33;
constexpr uint8_t Cmd3E = 0x3E;
constexpr uint8_t Cmd40 = 0x40;
constexpr uint8_t ToggleKey = 0x4C;
constexpr uint8_t WriteWorking = 0x58;
constexpr uint8_t WriteCodeplug = 0x59;
constexpr uint8_t ReadMemory = 0x79;
}  // namespace cmd
constexpr uint8_t kFastRateParameter = 0x04;  // data of ChangeRate: the fast bus rate
// Parameter of TestMode: the index plus the group's base.
constexpr uint8_t kTestModeGroup1 = 0x40;
constexpr uint8_t kTestModeGroup2 = 0x80;  // receive tests (RxTestFlag)
// Working memory: bit 7 set while the transmitter is keyed.
constexpr uint16_t kKeyedAddress = 0x0014;
constexpr uint8_t kResponseStart = 0x1C;
constexpr uint8_t kNakCode = 0x25;
constexpr uint8_t kNoProgramCode = 0x26;

// A bus buffer: request data bytes 0..n-1 going out; after an exchange the
// response body bytes 1..5 at 1..5 and the data from 6 on.
constexpr int kBusBufferSize = 261;  // 6 + 255
using BusBuffer = std::array<uint8_t, kBusBufferSize>;

// Largest request the program builds: 2 x (n + 6) + 1 characters.
constexpr int kMaxRequestData = 255;
constexpr int RequestLength(int n) { return 2 * (n + 6) + 1; }
constexpr int ResponseLength(int dataBytes) { return 2 * dataBytes + 13; }

// Body checksum: two's complement of the 8-bit sum.
uint8_t BodyChecksum(const uint8_t* body, int count);
// Builds the request's characters into `out` (room for RequestLength(n));
// returns the number written, 0 when n is outside 0..255.
int EncodeRequest(uint8_t start, uint8_t command, uint8_t count, uint16_t address,
                  const uint8_t* data, int n, uint8_t* out);
// One body byte from its two nibble characters, modulo 256.
constexpr uint8_t DecodeNibblePair(uint8_t first, uint8_t second) {
    return static_cast<uint8_t>((first - 0x30) * 16 + (second - 0x30));
}

// The program's memory of the radio's modes, and the bus settings.
namespace LeftInService {
constexpr uint8_t None = 0;
constexpr uint8_t Stopped = 1;  // stopped, not keyed
constexpr uint8_t Keyed = 2;    // stopped, and the transmitter keyed
constexpr uint8_t Unknown = 3;  // stopped; its key could not be read
}  // namespace LeftInService

struct BusState {
    bool FastModeFlag = false;
    bool StopFlag = false;
    bool TuneFlag = false;
    bool RxTestFlag = false;
    bool Cmd33Flag = false;
    bool FastRateEnabled = true;  // false: the bus stays at the slow rate
    bool BusTraceSwitch = false;  // developer's trace line on the header
    // A radio the recovery found stopped at the fast rate (left so by a
    // program that was killed) and reset: whether its transmitter was
    // keyed then.  Kept until the flow that found it has said so.
    uint8_t foundLeftInService = LeftInService::None;
};
extern BusState busState;
// Flags cleared, settings from platform::machineOptions (slowBus, busTrace).
void ResetBusState();
// Any bus mode flag set: the radio is stopped, or in another mode, for
// servicing (until the reset command).
bool RadioInServiceMode();
// The program's end after SIGTERM or SIGHUP, at a safe point between
// frames: a radio in service mode is reset (as DisconnectBus does) and the
// ports go back as found.  ResetBusState installs it.
void FinishBusForSignal();

// One request and its response, up to five attempts (BusLineBusy is not
// retried).  The status variable gets the outcome.
void BusExchange(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                 uint16_t& status, uint8_t start);
// The normal way to talk to the radio: forces data byte 0 to 0x00, delivers
// the response data realigned (bytes 0..8 := response data bytes 2..10),
// turns the no-program code into BusNoProgramAck and recovers once from
// codes 1..8.
void BusTransaction(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                    uint16_t& status);
// Puts the radio back into the modes its flags record (fast rate, stop,
// tune, receive test), then runs the caller's request once more.
void RecoverBus(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                uint16_t& status, const uint8_t* savedData);

// " #1 - Parity Error" .. " #9 - No-Program Acknowledge"; empty otherwise.
std::string_view BusStatusText(uint16_t status);
// The developer trace line text for the next request (by the mode flags).
Str81 TraceLine(uint8_t command);

}  // namespace serial
