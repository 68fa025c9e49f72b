// Radio commands and bus services.
#include "serial/radio_services.h"

#include <cstring>
#include <string>

#include "platform/exit_guard.h"
#include "serial/bus_observer.h"
#include "serial/radio_identity.h"
#include "serial/radio_memory.h"

namespace serial {

BusServices services;

void ResetBusServices() {
    services = BusServices{};
}

namespace {

uint16_t& Status() { return services.busStatus; }

// A command of the mode table: no address, data 0x00 + parameter when it
// carries one.
void ModeCommand(uint8_t command) {
    BusTransaction(0, command, 0, 0, services.busBuffer, Status());
    Observer().ServiceStatus(Status());
}

void ParameterCommand(uint8_t command, uint8_t parameter) {
    services.busBuffer[1] = parameter;
    BusTransaction(2, command, 2, 0, services.busBuffer, Status());
    Observer().ServiceStatus(Status());
}

void WriteByte(uint8_t command, uint8_t value, uint16_t address) {
    Status() = 0;
    services.busBuffer[1] = value;
    BusTransaction(2, command, 2, address, services.busBuffer, Status());
    Observer().ServiceStatus(Status());
}

}  // namespace

void SetSlowRate() {
    SetSerialLine(kSlowBus.baud, kSlowBus.lineControl);
    Observer().ServiceStatus(0);
}

void SetFastRate() {
    if (!busState.FastRateEnabled) return;
    SetSerialLine(kFastBus.baud, kFastBus.lineControl);
    Observer().ServiceStatus(0);
}

void StopRadio() {
    Status() = 0;
    busState.StopFlag = true;
    ModeCommand(cmd::Stop);
}

void ResetRadio() {
    Status() = 0;
    busState.FastModeFlag = busState.StopFlag = busState.TuneFlag = false;
    busState.RxTestFlag = busState.Cmd33Flag = false;
    BusExchange(0, cmd::Reset, 0, 0, services.busBuffer, Status(), kRequestStart);
    Observer().ServiceStatus(Status());
}

void EnterFastMode() {
    if (!busState.FastRateEnabled) return;
    Status() = 0;
    busState.FastModeFlag = true;
    ParameterCommand(cmd::ChangeRate, kFastRateParameter);
}

void TuneRadio() {
    Status() = 0;
    busState.TuneFlag = true;
    busState.Cmd33Flag = false;
    ModeCommand(cmd::Tune);
}

void SelectTestMode(int group, int index) {
    Status() = 0;
    uint8_t parameter = static_cast<uint8_t>(index);
    if (group == 1) parameter = static_cast<uint8_t>(index + kTestModeGroup1);
    if (group == 2) {
        parameter = static_cast<uint8_t>(index + kTestModeGroup2);
        busState.RxTestFlag = true;
    }
    const auto& model = serial::identity.currentModel;
    if (group == 0 && model.size() >= 3 && model[2] == '4' && serial::identity.currentBandCode != 7 &&
        (index == 7 || index == 8)) {
        // These two settings of the upper UHF ranges are made in working
        // memory instead of by a test mode.
        WriteWorkingByte(0x28, 0x0086);
        WriteWorkingByte(0xF3, 0x0087);
        return;
    }
    ParameterCommand(cmd::TestMode, parameter);
}

void Command33() {
    Status() = 0;
    busState.Cmd33Flag = true;
    ModeCommand(cmd::Cmd33);
}

void Command3E() {
    Status() = 0;
    ModeCommand(cmd::Cmd3E);
}

void Command40() {
    Status() = 0;
    ModeCommand(cmd::Cmd40);
}

void ConnectBus() {
    // The radio's change of rate and the line's go together: an end asked
    // for between them would send the reset at a rate the radio no longer
    // listens at.
    platform::TerminationHold hold;
    // Each step runs even after a failed one; the last outcome stays.
    SetSlowRate();
    StopRadio();
    EnterFastMode();
    SetFastRate();
}

void DisconnectBus() {
    platform::TerminationHold hold;
    const uint16_t earlier = Status();
    ResetRadio();
    SetSlowRate();
    Status() = earlier;
}

void ReadRadioByte(uint8_t& value, uint16_t address) {
    Status() = 0;
    BusTransaction(0, cmd::ReadMemory, 2, address, services.busBuffer, Status());
    Observer().ServiceStatus(Status());
    value = services.busBuffer[0];
}

void WriteCodeplugByte(uint8_t value, uint16_t address) { WriteByte(cmd::WriteCodeplug, value, address); }

void WriteWorkingByte(uint8_t value, uint16_t address) { WriteByte(cmd::WriteWorking, value, address); }

void ReadRadioBlock(uint8_t* destination, int length, uint16_t address) {
    Status() = 0;
    auto& buf = services.secondBusBuffer;
    int done = 0;
    while (done < length) {
        const int chunk = length - done >= kReadChunk ? kReadChunk : length - done;
        BusTransaction(0, cmd::ReadMemory, static_cast<uint8_t>(chunk + 1),
                       static_cast<uint16_t>(address + done), buf, Status());
        Observer().ServiceStatus(Status());
        if (Status() != 0) return;
        std::memcpy(destination + done, buf.data(), static_cast<size_t>(chunk));
        done += chunk;
    }
}

void WriteRadioBlock(const uint8_t* source, int length, uint16_t address) {
    Status() = 0;
    auto& buf = services.secondBusBuffer;
    int done = 0;
    while (done < length) {
        const int chunk = length - done >= kWriteChunk ? kWriteChunk : length - done;
        std::memcpy(buf.data() + 1, source + done, static_cast<size_t>(chunk));
        BusTransaction(chunk + 1, cmd::WriteCodeplug, static_cast<uint8_t>(chunk + 1),
                       static_cast<uint16_t>(address + done), buf, Status());
        if (Status() != 0) return;
        done += chunk;
    }
}

void ReadCodeplugBytes(int offset, int count) {
    Status() = 0;
    BusTransaction(0, cmd::ReadMemory, static_cast<uint8_t>(count + 1), OffsetToRadioAddress(offset),
                   services.busBuffer, Status());
}

void WriteCodeplugBytes(int offset, int count) {
    // The block service works in the second buffer, so the source (the
    // first one) is not overwritten while it is sent.
    uint8_t source[kBusBufferSize];
    const int n = count < 0 ? 0 : (count > kBusBufferSize ? kBusBufferSize : count);
    std::memcpy(source, services.busBuffer.data(), static_cast<size_t>(n));
    WriteRadioBlock(source, n, OffsetToRadioAddress(offset));
}

void ReadRadioSerial(PString<12>& serialNumber) {
    SetSlowRate();
    StopRadio();
    uint8_t text[kSerialLength] = {};
    // A radio that did not take the stop is asked nothing more: the stop's
    // "Serial Bus Error:" stays on the status line and its code in the bus
    // status, where a read that happened to get through would have hidden
    // it.  Filled in even after a failure: the chunks that arrived, zero
    // bytes for the rest.
    if (Status() == 0) ReadRadioBlock(text, kSerialLength, kSerialRadioAddress);
    serialNumber.Assign(std::string_view(reinterpret_cast<const char*>(text), kSerialLength));
    if (Status() == 0) identity.answeredSerial = serialNumber;
}

void ReadRadioModel(Str17& model) {
    SetSlowRate();
    StopRadio();
    // As for the serial number: a failed stop is the outcome, and its error
    // stays on the status line.  A failed read leaves no model text and
    // does not touch the band code: its buffer holds no model code byte.
    if (Status() != 0) {
        model.Clear();
        return;
    }
    BusTransaction(0, cmd::ReadMemory, 2, kModelCodeRadioAddress, services.busBuffer, Status());
    if (Status() != 0) {
        model.Clear();
        return;
    }
    const uint8_t code = services.busBuffer[0];
    if (code == kErasedModelCode) {
        model = "          ";
        return;
    }
    Str17 found;
    uint8_t band = serial::identity.currentBandCode;
    if (LookUpModelCode(code, found, band)) {
        model = found;
        serial::identity.currentBandCode = band;
    } else {
        model = "INVALID";
    }
}

int RadioCodeplugSize() {
    Str17 unused;
    ReadRadioModel(unused);
    return kImageSize;
}

int CodeplugSize() { return kImageSize; }

bool CheckRadioSerial() {
    SetSlowRate();
    StopRadio();
    PString<12> serialNumber;
    ReadRadioSerial(serialNumber);
    if (Status() != 0 || !(serialNumber == serial::identity.currentSerial)) {
        DisconnectBus();
        return false;
    }
    return true;
}

void SetTransmitterKey(int state) {
    uint8_t value = 0;
    ReadRadioByte(value, kKeyedAddress);
    if (Status() != 0) return;
    const int keyed = (value & 0x80) ? 1 : 0;
    if (keyed == (state ? 1 : 0)) return;
    services.busBuffer[1] = 0x01;
    BusTransaction(2, cmd::ToggleKey, 2, 0, services.busBuffer, Status());
    Observer().ServiceStatus(Status());
}

}  // namespace serial
