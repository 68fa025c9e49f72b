// The radio's commands and the bus services the program and the alignment
// module call: rate and port, modes, connect/disconnect, memory reads and
// writes by radio address or codeplug offset, identity, keying.
//
// Every service sets busStatus to 0 before its first command and leaves the
// final outcome there; callers test it after the call.  Unless said
// otherwise a service tells its outcome to the bus observer (bus_observer.h),
// which the screens show on the status line.
#pragma once
#include <cstdint>
#include <string_view>

#include "serial/bus_protocol.h"
#include "base/pstring.h"

namespace serial {

// The command codes are in bus_protocol.h (the recovery resends some), and
// so is kKeyedAddress (the recovery reads it).
// Radio memory outside the codeplug.
constexpr int kReadChunk = 8;    // bytes per memory read
constexpr int kWriteChunk = 16;  // bytes per codeplug write
// The serial number's address, the model code byte's, the two codeplug
// windows and the offset-to-address mapping are the codeplug layout's
// (codeplug/image.h: kSerialRadioAddress, kModelCodeRadioAddress,
// OffsetToRadioAddress).

// The services' shared state.
struct BusServices {
    uint16_t busStatus = 0;
    BusBuffer busBuffer{};
    BusBuffer secondBusBuffer{};  // block transfers
};
extern BusServices services;
void ResetBusServices();

// Rate and port.
void SetSlowRate();
void SetFastRate();  // only when FastRateEnabled

// Modes.
void StopRadio();
void ResetRadio();     // no "Accessing Serial Bus.", no realignment, no recovery
void EnterFastMode();  // only when FastRateEnabled; does not change the UART rate
void TuneRadio();
void SelectTestMode(int group, int index);  // group 0, 1 or 2
// Three mode commands of the alignment; nothing in the program sends them.
// After Command33 the radio counts as in a service mode (Cmd33Flag) until
// the reset.
void Command33();
void Command3E();
void Command40();

// Connection.
void ConnectBus();     // slow rate, stop, fast mode, fast rate
void DisconnectBus();  // reset, slow rate; the earlier bus status survives

// Memory.
void ReadRadioByte(uint8_t& value, uint16_t address);
void WriteCodeplugByte(uint8_t value, uint16_t address);
void WriteWorkingByte(uint8_t value, uint16_t address);
void ReadRadioBlock(uint8_t* destination, int length, uint16_t address);
void WriteRadioBlock(const uint8_t* source, int length, uint16_t address);  // no status told
// count (1..8) codeplug bytes into busBuffer bytes 0..count-1; no status told.
void ReadCodeplugBytes(int offset, int count);
// busBuffer bytes 0..count-1 to the codeplug at offset.
void WriteCodeplugBytes(int offset, int count);

// Identity.
void ReadRadioSerial(PString<12>& serialNumber);  // radio left stopped
// 10 spaces for an erased model code, "INVALID" for an unknown one; a known
// one sets the current band code.  Radio left stopped.
void ReadRadioModel(Str17& model);
int RadioCodeplugSize();
int CodeplugSize();
bool CheckRadioSerial();

// Alignment.
// The transmitter keyed (state 1) or de-keyed (0): the key byte is read and
// the key toggled only when it differs.  The outcome is in busStatus; the
// screen is the caller's (services::KeyTransmitter draws the state text).
void SetTransmitterKey(int state);

}  // namespace serial
