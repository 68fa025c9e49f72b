// The radio a session works on.  A radio that stops answering may come back
// as another radio: swapped on the bench while it was off, or plugged into
// the interface box in its place.  While a session holds its radio here,
// the bus layer asks the radio that answers after a lost link for its serial
// number and model code again, before the request that was waiting goes
// out, and refuses a different radio: that request and every later one get
// BusOtherRadio, and nothing more reaches the radio until the session lets
// go (the reset that ends a conversation still goes out).
#pragma once
#include <cstdint>
#include <string_view>

#include "serial/bus_driver.h"
#include "serial/radio_memory.h"
#include "base/pstring.h"

namespace serial {

// Outcome of a request that was not sent because another radio answers.
constexpr uint16_t BusOtherRadio = 10;

struct SameRadioGuard {
    bool holding = false;    // a session holds its radio
    bool linkDown = false;   // the last request ended without an answer
    bool resetSinceCheck = false;  // a reset since the radio was last asked who it is
    bool otherRadio = false; // another radio answered; nothing more is sent
    uint8_t serialNumber[kSerialLength] = {};
    uint8_t modelCode = 0;
    uint8_t otherSerial[kSerialLength] = {};
    uint8_t otherModelCode = 0;
    uint64_t lastAnswerMicros = 0;  // on the program's clock: the radio last answered
};

// A bus quiet for this long may have had its radio swapped (switched off,
// unplugged, another plugged in and switched on).  At the slow rate the
// radio put in its place hears the next request as the first radio would
// have, and answers it without a failed frame: the radio is asked who it
// is before that request goes out.  At the fast rate a radio just switched
// on hears nothing, and the failed request's recovery asks.
constexpr uint64_t kQuietBeforeCheckMicros = 2000000;
extern SameRadioGuard sameRadio;

// The session's radio is the one with this serial number and model code.
void HoldRadio(std::string_view serialNumber, uint8_t modelCode);
// Reads the serial number and model code of the radio on the bus (stopped
// by the caller) and holds it.  False with the bus status set when it does
// not answer.
bool HoldRadioOnBus();
// The session ends: no more checks.  What another radio said stays until
// the next HoldRadio, for the caller's report.
void ReleaseRadio();
// Whether another radio answered since the session took its radio.
bool OtherRadioAnswered();
// The serial numbers for the report: the radio held and the one that
// answered, as printable text.
PString<12> HeldSerialText();
PString<12> OtherSerialText();

// The bus layer's part (bus_protocol.cpp): asks the radio on the bus for
// its identity with plain exchanges (no recovery) and compares.  BusOk when
// it is the held radio; its bus status when it does not answer;
// BusOtherRadio (and the guard latched) when it is another.
uint16_t CheckSameRadio();

}  // namespace serial
