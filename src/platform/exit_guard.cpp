#include "platform/exit_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

void (*restoreFn)() = nullptr;
volatile sig_atomic_t handling = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

void OnSignal(int sig) {
    if (!handling) {
        handling = 1;
        if (restoreFn) restoreFn();
    }
    // Die of the same signal, so the parent sees what happened.
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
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

}  // namespace platform
