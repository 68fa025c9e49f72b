#include "platform/exit_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

SignalBusEnd signalBusEnd;

void PrepareSignalReset(const uint8_t* frame, int length) {
    if (length < 0 || length > kSignalFrameMax) length = 0;
    signalBusEnd.length = 0;
    for (int i = 0; i < length; ++i) signalBusEnd.frame[i] = frame[i];
    signalBusEnd.length = length;
}

namespace {

void (*restoreFn)() = nullptr;
void (*finishFn)() = nullptr;
volatile sig_atomic_t handling = 0;
volatile sig_atomic_t held = 0;
volatile sig_atomic_t asked = 0;  // the signal that asked for the end while held
bool ending = false;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

bool AsksToEnd(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT; }

void DieOf(int sig) {
    // Die of the same signal, so the parent sees what happened.
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
}

void OnSignal(int sig) {
    if (AsksToEnd(sig) && held && !ending) {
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
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}

void RemoveExitGuards() {
    for (int s : kSignals) signal(s, SIG_DFL);
    restoreFn = nullptr;
}

void HoldTermination(bool hold) {
    held = hold ? 1 : 0;
    // A request that came while held, once nothing holds it any more.
    if (!hold) EndIfAsked();
}

bool TerminationPending() { return asked != 0 && !ending; }

void EndIfAsked() {
    if (!asked || ending) return;
    ending = true;
    const int sig = asked;
    if (finishFn) finishFn();
    handling = 1;
    if (restoreFn) restoreFn();
    DieOf(sig);
}

void SetTerminationFinish(void (*finish)()) { finishFn = finish; }

}  // namespace platform
