/*
 * Remembers which radio a session works on and tells later whether the one now answering is the
 * same. A hold stores serial number and model code in the shared guard; the check reads both from
 * the bus again and compares them. A mismatch latches in the guard and outlasts the release, so
 * the report texts can still be fetched until the next hold clears it.
 */
#include "serial/same_radio.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/machine.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"

namespace serial {

SameRadioGuard sameRadio;

namespace {

// Bytes outside 0x20..0x7E become '?', so the text keeps its full length whatever the radio sent.
PString<12> Printable(const uint8_t (&bytes)[kSerialLength]) {
    char text[kSerialLength];
    for (int i = 0; i < kSerialLength; ++i)
        text[i] = bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '?';
    PString<12> s;
    s.Assign(std::string_view(text, kSerialLength));
    return s;
}

// One memory read of `count` bytes (at most 8) with a plain exchange.
uint16_t ReadPlain(uint16_t address, int count, uint8_t* into) {
    // A local buffer leaves the shared service buffers untouched, since a request may be waiting
    // while the identity is asked.
    BusBuffer buffer{};
    uint16_t status = BusOk;
    BusExchange(0, cmd::ReadMemory, static_cast<uint8_t>(count + 1), address, buffer, status, kRequestStart);
    if (status != BusOk) return status;
    // Data from buffer byte 6 on; the first answers the leading 0x00.
    std::memcpy(into, buffer.data() + 7, static_cast<size_t>(count));
    return BusOk;
}

}  // namespace

// Replacing the whole guard also drops an earlier mismatch. A short serial number is padded with
// spaces and a long one cut, because the comparison covers all positions.
void HoldRadio(std::string_view serialNumber, uint8_t modelCode) {
    sameRadio = SameRadioGuard{};
    sameRadio.holding = true;
    for (int i = 0; i < kSerialLength; ++i)
        sameRadio.serialNumber[i] =
            i < static_cast<int>(serialNumber.size()) ? static_cast<uint8_t>(serialNumber[static_cast<size_t>(i)]) : ' ';
    sameRadio.modelCode = modelCode;
    sameRadio.lastAnswerMicros = platform::Pc().clock->NowMicros();
}

// The old hold is dropped before the first read, so after a failure no radio is held.
bool HoldRadioOnBus() {
    sameRadio = SameRadioGuard{};
    uint8_t serialNumber[kSerialLength] = {};
    ReadRadioBlock(serialNumber, kSerialLength, kSerialRadioAddress);
    if (services.busStatus != 0) return false;
    uint8_t code = 0;
    ReadRadioByte(code, kModelCodeRadioAddress);
    if (services.busStatus != 0) return false;
    HoldRadio(std::string_view(reinterpret_cast<const char*>(serialNumber), kSerialLength), code);
    return true;
}

void ReleaseRadio() {
    sameRadio.holding = false;
    sameRadio.linkDown = false;
}

bool OtherRadioAnswered() { return sameRadio.otherRadio; }

PString<12> HeldSerialText() { return Printable(sameRadio.serialNumber); }
PString<12> OtherSerialText() { return Printable(sameRadio.otherSerial); }

// Once latched, a mismatch is returned without any bus traffic.
uint16_t CheckSameRadio() {
    if (sameRadio.otherRadio) return BusOtherRadio;
    uint8_t serialNumber[kSerialLength] = {};
    uint16_t status = ReadPlain(kSerialRadioAddress, 8, serialNumber);
    // One read carries at most 8 bytes, so the serial number takes two: 8, then 2 from address +
    // 8.
    if (status == BusOk) status = ReadPlain(static_cast<uint16_t>(kSerialRadioAddress + 8), 2, serialNumber + 8);
    uint8_t code = 0;
    if (status == BusOk) status = ReadPlain(kModelCodeRadioAddress, 1, &code);
    // A failed read proves nothing about identity: neither the latch nor resetSinceCheck changes.
    if (status != BusOk) return status;
    sameRadio.resetSinceCheck = false;
    if (std::memcmp(serialNumber, sameRadio.serialNumber, kSerialLength) == 0 && code == sameRadio.modelCode)
        return BusOk;
    sameRadio.otherRadio = true;
    std::memcpy(sameRadio.otherSerial, serialNumber, kSerialLength);
    sameRadio.otherModelCode = code;
    return BusOtherRadio;
}

}  // namespace serial
