// Everything the program changed on the host is put back on every way out:
// normal exit, SIGTERM, SIGHUP (terminal closed) and fatal signals.
#pragma once
#include <signal.h>

#include <cstdint>

namespace platform {

// `restore` must be safe to call from a signal handler and more than once.
void InstallExitGuards(void (*restore)());
void RemoveExitGuards();

// SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the program to end.  While a
// hold is on (a bus transaction with its rate switches is under way), the
// request waits for the end of it, so that neither a frame nor the change
// of rate the radio was just told of is cut; otherwise the program ends at
// once.  Either way a radio in a service mode is reset first (see
// SignalBusEnd), and so it is on the signals of a fault (SEGV, BUS, FPE,
// ILL, ABRT), which cannot wait.  Holds nest: the last release ends them.
// After the clean-up the program dies of the signal itself.
void HoldTermination(bool hold);
// For the span of a scope.
struct TerminationHold {
    TerminationHold() { HoldTermination(true); }
    ~TerminationHold() { HoldTermination(false); }
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
};
// True when an end was asked for while held and has not begun yet.
bool TerminationPending();
// A safe point: when an end was asked for, `finish` (see below) runs, the
// terminal and the ports are put back, and the program dies of the signal
// that asked.  Nothing happens otherwise.
void EndIfAsked();
// What the program does at a safe point before it ends (the bus layer
// resets a radio in service mode).
void SetTerminationFinish(void (*finish)());
// The guarded signals blocked (or let through again) in the calling
// thread: a thread that does not own the bus blocks them, so that a
// handler only ever runs on the thread whose bus work it interrupts.
void BlockGuardedSignals(bool block);

// What a signal handler sends the radio before the program dies: the bus
// layer prepares its reset frame in advance (it ends every service and test
// mode, a keyed transmitter with them) and says, before and after every
// frame, whether the radio needs it and on which port.  Read by the
// handler, so kept in plain static storage; the length is written after
// the bytes, with a signal fence between.
constexpr int kSignalFrameMax = 32;
struct SignalBusEnd {
    uint8_t frame[kSignalFrameMax] = {};
    volatile sig_atomic_t length = 0;
    volatile sig_atomic_t needed = 0;  // the radio is in a service mode (or may be)
    volatile sig_atomic_t port = 0;    // COM1 0, COM2 1
};
extern SignalBusEnd signalBusEnd;
void PrepareSignalReset(const uint8_t* frame, int length);
inline void SetRadioNeedsReset(bool needed, int port) {
    signalBusEnd.port = port;
    signalBusEnd.needed = needed ? 1 : 0;
}
// How long a handler waits for the radio's answer to that frame.
constexpr int kSignalResetWaitMillis = 800;
// Before the frame a handler waits for the bus to be quiet for as long as
// every frame does (35 units of 525 us), so that the reset does not follow
// a frame the program was sending, or the radio's answer, too closely for
// the radio to hear it; at most this long for a bus that never goes quiet.
constexpr int kSignalQuietMillis = 19;
constexpr int kSignalQuietBudgetMillis = 1500;

}  // namespace platform
