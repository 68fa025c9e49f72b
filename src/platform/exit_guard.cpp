#include "platform/exit_guard.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace platform {

SignalBusEnd signalBusEnd;

void PrepareSignalReset(const uint8_t* frame, int length) {
    if (length < 0 || length > kSignalFrameMax) length = 0;
    // A handler that comes while the frame changes finds no frame rather
    // than half of one: the length goes last, after the bytes.
    signalBusEnd.length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (int i = 0; i < length; ++i) signalBusEnd.frame[i] = frame[i];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    signalBusEnd.length = length;
}

namespace {

void (*restoreFn)() = nullptr;
void (*finishFn)() = nullptr;
volatile sig_atomic_t handling = 0;
volatile sig_atomic_t held = 0;   // holds on, counted
volatile sig_atomic_t asked = 0;  // the signal that asked for the end while held
volatile sig_atomic_t ending = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Sent from outside, so they can wait for the end of a transaction; the
// others come from a fault of the program itself and cannot.
bool AsksToEnd(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT; }

void GuardedSet(sigset_t& set) {
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
}

[[noreturn]] void DieOf(int sig) {
    // Die of the same signal, so the parent sees what happened (TERM as
    // 143 from a shell, QUIT and the faults with a core where the system
    // makes one).  The signal is blocked here (in its handler, or by
    // EndIfAsked): raised, it waits until it is let through below, and
    // the default action ends the program there.
    signal(sig, SIG_DFL);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + sig);
}

void OnSignal(int sig) {
    // Every guarded signal is blocked while this runs (sa_mask): a second
    // one waits, and the first ends the program once the radio is reset.
    if (AsksToEnd(sig) && held > 0 && !ending) {
        if (!asked) asked = sig;
        return;  // ended at the holder's next safe point
    }
    if (!handling) {
        handling = 1;
        if (restoreFn) restoreFn();
    }
    DieOf(sig);
}

void AtExit() {
    if (restoreFn) restoreFn();
}

}  // namespace

void InstallExitGuards(void (*restore)()) {
    static bool atexitDone = false;
    restoreFn = restore;
    if (!atexitDone) {
        std::atexit(AtExit);
        atexitDone = true;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    GuardedSet(sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}

void RemoveExitGuards() {
    for (int s : kSignals) signal(s, SIG_DFL);
    restoreFn = nullptr;
}

void HoldTermination(bool hold) {
    if (hold) {
        held = held + 1;
        return;
    }
    if (held > 0) held = held - 1;
    // A request that came while held, once nothing holds it any more.
    if (held == 0) EndIfAsked();
}

bool TerminationPending() { return asked != 0 && !ending; }

void EndIfAsked() {
    if (!asked || ending) return;
    // From here on no handler runs: a second signal would otherwise reset
    // the radio from the handler while `finish` talks to it.  The first
    // ends the program below.
    sigset_t guarded;
    GuardedSet(guarded);
    pthread_sigmask(SIG_BLOCK, &guarded, nullptr);
    ending = 1;
    const int sig = asked;
    if (finishFn) finishFn();
    handling = 1;
    if (restoreFn) restoreFn();
    DieOf(sig);
}

void BlockGuardedSignals(bool block) {
    sigset_t guarded;
    GuardedSet(guarded);
    pthread_sigmask(block ? SIG_BLOCK : SIG_UNBLOCK, &guarded, nullptr);
}

void SetTerminationFinish(void (*finish)()) { finishFn = finish; }

}  // namespace platform
