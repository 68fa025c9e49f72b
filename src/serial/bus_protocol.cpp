// Request/response frames, the five attempts of an exchange and the one
// recovery of a transaction.
#include "serial/bus_protocol.h"

#include <cstdio>
#include <cstring>

#include "platform/bus_priority.h"
#include "platform/clock.h"
#include "platform/exit_guard.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "serial/bus_observer.h"
#include "serial/same_radio.h"

namespace serial {

BusState busState;

void ResetBusState() {
    busState = BusState{};
    platform::SetTerminationFinish(FinishBusForSignal);
    // The reset a signal handler sends: built now, since a handler may
    // build nothing.
    uint8_t reset[RequestLength(0)];
    const int length = EncodeRequest(kRequestStart, cmd::Reset, 0, 0, nullptr, 0, reset);
    platform::PrepareSignalReset(reset, length);
    platform::SetRadioNeedsReset(false, 0);
    busState.FastRateEnabled = !platform::machineOptions.slowBus;
    busState.BusTraceSwitch = platform::machineOptions.busTrace;
}

uint8_t BodyChecksum(const uint8_t* body, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum += body[i];
    return static_cast<uint8_t>(-sum & 0xFF);
}

int EncodeRequest(uint8_t start, uint8_t command, uint8_t count, uint16_t address,
                  const uint8_t* data, int n, uint8_t* out) {
    if (n < 0 || n > kMaxRequestData) return 0;
    uint8_t body[kMaxRequestData + 6];
    body[0] = 0x00;
    body[1] = command;
    body[2] = count;
    body[3] = static_cast<uint8_t>(address >> 8);
    body[4] = static_cast<uint8_t>(address & 0xFF);
    if (n > 0) std::memcpy(body + 5, data, static_cast<size_t>(n));
    body[5 + n] = BodyChecksum(body, 5 + n);
    int k = 0;
    out[k++] = start;
    for (int i = 0; i < 6 + n; ++i) {
        out[k++] = static_cast<uint8_t>(0x30 + (body[i] >> 4));
        out[k++] = static_cast<uint8_t>(0x30 + (body[i] & 0x0F));
    }
    return k;
}

namespace {

uint64_t TraceNow() { return platform::Pc().clock->NowMicros(); }

// One attempt: idle wait, request, response.  The buffer changes only when
// the response is good.  `t`, when given, gets the time of each step.
uint16_t Attempt(const uint8_t* request, int length, BusBuffer& buffer, FrameTimes* t) {
    uint16_t s = WaitBusIdle();
    if (t) t->quiet = TraceNow();
    if (s == BusOk) s = SendEchoed(request, length);
    if (t) t->sent = TraceNow();
    if (s != BusOk) return s;
    s = WaitStartChar(kResponseStart);
    if (t) t->startChar = TraceNow();
    if (s == BusOk) s = ReceiveChars(10);
    if (s != BusOk) return s;
    const uint8_t* c = driver.receive.data();
    const int dataBytes = (c[5] & 0x0F) * 16 + (c[6] & 0x0F);
    s = ReceiveChars(2 * (dataBytes + 1));
    if (t) {
        t->answered = TraceNow();
        t->lastArrival = platform::Pc().ComAt(driver.base).LastArrival();
        t->answerChars = driver.received;
    }
    if (s != BusOk) return s;
    // Body bytes 1 .. 5 + L + 1 (the checksum last).
    uint8_t body[6 + 255];
    const int bodyLength = 6 + dataBytes;
    unsigned sum = 0;
    for (int i = 0; i < bodyLength; ++i) {
        body[i] = DecodeNibblePair(c[1 + 2 * i], c[2 + 2 * i]);
        if (i < bodyLength - 1) sum += body[i];
    }
    if (static_cast<uint8_t>(-sum & 0xFF) != body[bodyLength - 1]) return BusBadChecksum;
    if (body[1] == kNakCode) return BusNak;
    std::memcpy(buffer.data() + 1, body, 5);
    if (dataBytes > 0) std::memcpy(buffer.data() + 6, body + 5, static_cast<size_t>(dataBytes));
    return BusOk;
}

uint16_t OneAttempt(const uint8_t* request, int length, BusBuffer& buffer) {
    if (!driver.frameTrace) return Attempt(request, length, buffer, nullptr);
    FrameTimes t;
    t.command = DecodeNibblePair(request[3], request[4]);
    t.requestChars = length;
    t.begin = TraceNow();
    t.status = Attempt(request, length, buffer, &t);
    driver.frameTrace->push_back(t);
    return t.status;
}

void Realign(BusBuffer& buffer) {
    for (int i = 1; i <= 9; ++i) buffer[i - 1] = buffer[i + 6];
}

void PostProcess(BusBuffer& buffer, uint16_t& status) {
    if (status == BusOk && buffer[2] == kNoProgramCode) status = BusNoProgramAck;
    Realign(buffer);
}

BusObserver& Silent() {
    static BusObserver silent;
    return silent;
}
BusObserver* observer = nullptr;

}  // namespace

void BusExchange(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                 uint16_t& status, uint8_t start) {
    // The PC masked interrupts here so nothing could stretch the delay loop;
    // the units are timed on the monotonic clock, so nothing needs masking.
    if (n < 0 || n > kMaxRequestData) n = 0;
    uint8_t request[RequestLength(kMaxRequestData)];
    const int length = EncodeRequest(start, command, count, address, buffer.data(), n, request);
    if (command == cmd::Reset && sameRadio.holding) sameRadio.resetSinceCheck = true;
    // Nothing ends the program in the middle of a frame (SIGTERM, SIGHUP),
    // and on a busy PC the frame's waits end when its data comes, not when
    // a processor is free again: the frame runs at a raised priority where
    // the process may have one.
    platform::HoldTermination(true);
    platform::RaiseBusPriority();
    // Whether a signal must reset the radio: from the moment a command puts
    // it into a mode (its flag is set before it is sent) until a reset gets
    // through.
    const int port = driver.base == 0x2F8 ? 1 : 0;
    const bool wasNeeded = platform::signalBusEnd.needed != 0;
    platform::SetRadioNeedsReset(RadioInServiceMode() || wasNeeded, port);
    uint16_t result = BusOk;
    for (int attempt = 0; attempt < 5; ++attempt) {
        result = OneAttempt(request, length, buffer);
        if (result == BusOk || result == BusLineBusy) break;
        // Asked to end: the frame has ended, no further attempt.
        if (platform::TerminationPending()) break;
    }
    status = result;
    if (result == BusOk && sameRadio.holding) sameRadio.lastAnswerMicros = platform::Pc().clock->NowMicros();
    platform::DropBusPriority();
    platform::SetRadioNeedsReset(
        RadioInServiceMode() || (wasNeeded && !(command == cmd::Reset && result == BusOk)), port);
    // An end asked for during the frame comes now, the radio reset first;
    // between frames a signal resets it from the handler itself.
    platform::HoldTermination(false);
}

bool RadioInServiceMode() {
    return busState.FastModeFlag || busState.StopFlag || busState.TuneFlag || busState.RxTestFlag ||
           busState.Cmd33Flag;
}

void FinishBusForSignal() {
    if (RadioInServiceMode()) {
        busState.FastModeFlag = busState.StopFlag = busState.TuneFlag = false;
        busState.RxTestFlag = busState.Cmd33Flag = false;
        BusBuffer buffer{};
        uint16_t status = BusOk;
        BusExchange(0, cmd::Reset, 0, 0, buffer, status, kRequestStart);
        SetSerialLine(kSlowBus.baud, kSlowBus.lineControl);
    }
    RestoreSerialPorts();
}

void BusTransaction(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                    uint16_t& status) {
    // An end asked for meanwhile waits for the whole transaction: its
    // recovery switches the rate between frames, and a reset sent between
    // the radio's change of rate and the line's would not be heard.
    platform::TerminationHold hold;
    Observer().AccessingBus();
    if (n < 0 || n > kMaxRequestData) n = 0;
    buffer[0] = 0x00;
    uint8_t saved[kMaxRequestData + 1];
    std::memcpy(saved, buffer.data(), static_cast<size_t>(n + 1));
    if (sameRadio.holding && sameRadio.otherRadio) {
        // Another radio answers: nothing more goes to it.
        status = BusOtherRadio;
        return;
    }
    if (sameRadio.holding && !sameRadio.linkDown && !busState.FastModeFlag &&
        platform::Pc().clock->NowMicros() - sameRadio.lastAnswerMicros >= kQuietBeforeCheckMicros) {
        // Quiet for as long as a swap takes, at the rate a radio just
        // switched on listens at: the radio is asked who it is first.
        const uint16_t same = CheckSameRadio();
        if (same == BusOtherRadio) {
            status = same;
            return;
        }
        // Not answering as it did: the recovery below stops it and asks.
        if (same != BusOk) sameRadio.linkDown = true;
    }
    if (busState.BusTraceSwitch) Observer().TraceLine(TraceLine(command).view());
    if (sameRadio.holding && sameRadio.linkDown) {
        // An earlier request lost the link: before this one goes out the
        // radio is put back into its modes and asked who it is, as after a
        // failure of this one.
        RecoverBus(n, command, count, address, buffer, status, saved);
    } else {
        BusExchange(n, command, count, address, buffer, status, kRequestStart);
        PostProcess(buffer, status);
        // Asked to end: no recovery, the end comes with the hold's release.
        if (status >= 1 && status <= 8 && !platform::TerminationPending())
            RecoverBus(n, command, count, address, buffer, status, saved);
    }
    // After a reset the radio listens at the slow rate again, where a radio
    // put in its place answers at once: the first stop after it (every
    // connection begins with one) asks the radio who it is before anything
    // else is sent to it.
    if (sameRadio.holding && sameRadio.resetSinceCheck && command == cmd::Stop && status == BusOk)
        status = CheckSameRadio();
    if (sameRadio.holding) sameRadio.linkDown = status >= 1 && status <= 8;
}

namespace {

// The modes the flags say the radio was in, replayed in their fixed order,
// then the caller's request once more.
void ReplayModesAndRetry(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                         uint16_t& status, const uint8_t* savedData) {
    SetSerialLine(kSlowBus.baud, kSlowBus.lineControl);
    if (busState.FastModeFlag) {
        status = BusOk;
        buffer[0] = 0x00;
        buffer[1] = kFastRateParameter;
        BusExchange(2, cmd::ChangeRate, 2, 0, buffer, status, kRequestStart);
        SetSerialLine(kFastBus.baud, kFastBus.lineControl);
    }
    if (busState.StopFlag) {
        status = BusOk;
        BusExchange(0, cmd::Stop, 0, 0, buffer, status, kRequestStart);
    }
    // Stopped, the radio is asked who it is: a radio swapped in while the
    // link was down gets neither its other modes nor the request.
    if (sameRadio.holding) {
        const uint16_t same = CheckSameRadio();
        if (same != BusOk) {
            status = same;
            return;
        }
    }
    if (busState.TuneFlag) {
        status = BusOk;
        BusExchange(0, cmd::Tune, 0, 0, buffer, status, kRequestStart);
    }
    if (busState.RxTestFlag) {
        status = BusOk;
        buffer[0] = 0x00;
        buffer[1] = kTestModeGroup2;  // group 2, index 0
        BusExchange(2, cmd::TestMode, 2, 0, buffer, status, kRequestStart);
    }
    // The caller's request as it was before the first attempt.
    if (n < 0 || n > kMaxRequestData) n = 0;
    std::memcpy(buffer.data(), savedData, static_cast<size_t>(n + 1));
    BusExchange(n, command, count, address, buffer, status, kRequestStart);
    PostProcess(buffer, status);
}

}  // namespace

void RecoverBus(int n, uint8_t command, uint8_t count, uint16_t address, BusBuffer& buffer,
                uint16_t& status, const uint8_t* savedData) {
    Observer().RecoveryStarted();
    ReplayModesAndRetry(n, command, count, address, buffer, status, savedData);
    // Silent at the slow rate while the program thinks it talks slowly: a
    // radio left stopped at the fast rate by an earlier program (one that
    // was killed in the middle of a transfer) hears nothing else.  Before
    // giving up, a reset at the fast rate brings it back to normal
    // operation at the slow rate, and the recovery is made once more.
    if (status == BusNoAcknowledge && !busState.FastModeFlag && busState.FastRateEnabled &&
        !platform::TerminationPending()) {
        SetSerialLine(kFastBus.baud, kFastBus.lineControl);
        // It may be stopped (and keyed) at this rate: a signal from here on
        // resets it, until a reset gets through.
        platform::SetRadioNeedsReset(true, driver.base == kCom2Base ? 1 : 0);
        // Whether its transmitter was left keyed, before the reset ends it:
        // the technician is told (a radio may have transmitted unattended).
        BusBuffer key{};
        uint16_t keyStatus = BusOk;
        BusExchange(0, cmd::ReadMemory, 2, kKeyedAddress, key, keyStatus, kRequestStart);
        PostProcess(key, keyStatus);
        // Silent at the fast rate too: no reset to try (it would take as
        // long again to learn nothing).
        uint16_t reset = keyStatus;
        BusBuffer scratch{};
        if (keyStatus != BusNoAcknowledge) {
            reset = BusOk;
            BusExchange(0, cmd::Reset, 0, 0, scratch, reset, kRequestStart);
        }
        if (reset == BusOk) {
            busState.foundLeftInService = keyStatus != BusOk  ? LeftInService::Unknown
                                          : (key[0] & 0x80) ? LeftInService::Keyed
                                                            : LeftInService::Stopped;
            ReplayModesAndRetry(n, command, count, address, buffer, status, savedData);
        } else {
            SetSerialLine(kSlowBus.baud, kSlowBus.lineControl);
        }
    }
    Observer().RecoveryEnded();
}

std::string_view BusStatusText(uint16_t status) {
    static constexpr std::string_view kTexts[] = {
        "",
        " #1 - Parity Error",
        " #2 - No Acknowledge",
        " #3 - Inter-Packet Delay Violation",
        " #4 - Invalid Checksum",
        " #5 - Power Failure",
        " #6 - Multiple Collisions",
        " #7 - Invalid Opcode",
        " #8 - Negative Acknowledge",
        " #9 - No-Program Acknowledge",
        " #10 - Another Radio Answers",
    };
    return status <= BusOtherRadio ? kTexts[status] : std::string_view();
}

void SetBusObserver(BusObserver* o) { observer = o; }

BusObserver& Observer() { return observer ? *observer : Silent(); }

Str81 TraceLine(uint8_t command) {
    Str81 line;
    line.Append(busState.FastModeFlag ? "Baud=7600 " : "Baud=952  ");
    line.Append(busState.StopFlag ? " Stop=Y " : " Stop=N ");
    line.Append(busState.TuneFlag ? " Tune=Y " : " Tune=N ");
    line.Append(busState.RxTestFlag ? " RxT0=Y " : " RxT0=N ");
    char op[16];
    // Body bytes 1 and 2: the leading 0x00 and the command code.
    std::snprintf(op, sizeof op, "Op=%02X  ", static_cast<unsigned>(command));
    line.Append(op);
    return line;
}

}  // namespace serial
