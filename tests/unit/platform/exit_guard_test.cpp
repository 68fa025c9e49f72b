// The exit guards in a child process each: what a parent sees when a
// signal ends the program, and the order of the clean-up when signals come
// while a hold is on, or while the clean-up itself runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/exit_guard.h"

namespace {

int out = -1;  // the child's end of the pipe the steps are told through

void Say(char c) {
    if (write(out, &c, 1) != 1) _exit(99);
}
void Restore() { Say('R'); }
void Finish() { Say('F'); }
// A second signal in the middle of the clean-up, as a shell that sends
// TERM twice does.
void RestoreSignalledAgain() {
    kill(getpid(), SIGTERM);
    kill(getpid(), SIGQUIT);
    Say('R');
}
void FinishSignalledAgain() {
    kill(getpid(), SIGTERM);
    Say('F');
}

struct Outcome {
    std::string steps;  // what the child said, in order
    int status = 0;     // as waitpid gives it
};

// Runs `body` in a child with the guards installed (`restore`, `finish`)
// and no core file; the child ends by a signal or `_exit(0)` after it.
template <typename Body>
Outcome InChild(void (*restore)(), void (*finish)(), Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {"pipe failed", 0};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        out = fds[1];
        const struct rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        platform::SetTerminationFinish(finish);
        platform::InstallExitGuards(restore);
        body();
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) o.steps.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, &o.status, 0);
    return o;
}

std::string DiedOf(int status) {
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "?";
}
std::string Signal(int sig) { return std::string("signal ") + strsignal(sig); }

TEST(ExitGuard, EachSignalEndsTheProgramAsItselfAfterTheCleanUp) {
    // A parent (a shell: 143 for TERM) sees the signal, not an exit status
    // made of it; a fault dies as the fault, with a core where one is made.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(strsignal(sig));
        const Outcome o = InChild(Restore, Finish, [sig] { raise(sig); });
        EXPECT_EQ(o.steps, "R");
        EXPECT_EQ(DiedOf(o.status), Signal(sig));
    }
}

TEST(ExitGuard, ASecondSignalWaitsUntilTheFirstHasPutEverythingBack) {
    // Without the guarded signals blocked in the handler the second TERM
    // would end the program before the reset went out.
    const Outcome o = InChild(RestoreSignalledAgain, Finish, [] { raise(SIGTERM); });
    EXPECT_EQ(o.steps, "R");
    EXPECT_EQ(DiedOf(o.status), Signal(SIGTERM));
}

TEST(ExitGuard, AnEndAskedForWhileHeldComesWithTheLastRelease) {
    struct Case {
        const char* name;
        int sig;
        void (*finish)();
        const char* steps;  // 'h' still alive after the inner release, 'a' after the outer
        int diedOf;
    };
    const Case cases[] = {
        {"TERM waits for both holds, then finish and restore", SIGTERM, Finish, "hFR", SIGTERM},
        {"QUIT waits as TERM does", SIGQUIT, Finish, "hFR", SIGQUIT},
        {"HUP (the terminal closed)", SIGHUP, Finish, "hFR", SIGHUP},
        // A TERM during the finish must not start the handler's own reset
        // while the finish talks to the radio.
        {"a second TERM during the finish", SIGTERM, FinishSignalledAgain, "hFR", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sig = c.sig;
        const Outcome o = InChild(Restore, c.finish, [sig] {
            platform::HoldTermination(true);
            platform::HoldTermination(true);
            raise(sig);
            if (!platform::TerminationPending()) Say('!');
            platform::HoldTermination(false);
            Say('h');
            platform::HoldTermination(false);
            Say('a');
        });
        EXPECT_EQ(o.steps, c.steps);
        EXPECT_EQ(DiedOf(o.status), Signal(c.diedOf));
    }
}

TEST(ExitGuard, AFaultDoesNotWaitForTheHold) {
    for (int sig : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(strsignal(sig));
        const Outcome o = InChild(Restore, Finish, [sig] {
            platform::HoldTermination(true);
            raise(sig);
            Say('a');
        });
        EXPECT_EQ(o.steps, "R");
        EXPECT_EQ(DiedOf(o.status), Signal(sig));
    }
}

TEST(ExitGuard, NothingAskedNothingHappensAtTheSafePoint) {
    const Outcome o = InChild(Restore, Finish, [] {
        platform::HoldTermination(true);
        platform::HoldTermination(false);
        platform::EndIfAsked();
        Say('a');
        platform::RemoveExitGuards();
    });
    EXPECT_EQ(o.steps, "a");
    EXPECT_EQ(DiedOf(o.status), "exit 0");
}

}  // namespace
