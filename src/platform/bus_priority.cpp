#include "platform/bus_priority.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

#ifndef SCHED_RESET_ON_FORK
#define SCHED_RESET_ON_FORK 0x40000000
#endif

namespace platform {

namespace {

// Above the kernel's own threaded interrupt handlers (50) would be wrong:
// the serial driver's must run before us.  Low in the real-time range.
constexpr int kRealTimePriority = 10;
// The raise when real-time is not allowed but a nicer value is.
constexpr int kNiceRaise = 10;

// The kernel's processor wake-up latency request: while a process keeps
// it open with a value written, idle processors choose no idle state that
// takes longer than that to leave.  Closing it (or the process ending, by
// any signal) takes the request back.
constexpr const char* kLatencyDevice = "/dev/cpu_dma_latency";
// None at all: an idle processor polls instead of halting.  On a virtual
// machine a halted processor waits for the host to run it again, which is
// the only bound that keeps it from halting there (its halt counts as 1 us).
constexpr int32_t kWakeLatencyMicros = 0;

enum class Mode { Unknown, RealTime, Nice, None };

struct State {
    Mode mode = Mode::Unknown;
    int depth = 0;
    int rtPriority = kRealTimePriority;
    int normalNice = 0;
    bool raised = false;
    long normalSlack = -1;  // the thread's timer slack outside frames (ns)
    bool held = false;      // raised since a frame began, until EndBusWork
    int latencyFd = -1;     // the wake-up latency request, open while held
    int latencyError = -1;  // how its last open went: 0, an errno; -1 not tried
} state;

bool OnVirtualTime() {
    Machine& m = Pc();
    return m.clock && m.clock->IsVirtual();
}

int RealTimeLimit() {
    struct rlimit r {};
    if (getrlimit(RLIMIT_RTPRIO, &r) != 0) return 0;
    return r.rlim_cur == RLIM_INFINITY ? 99 : static_cast<int>(std::min<rlim_t>(r.rlim_cur, 99));
}

bool TryRealTime(int priority) {
    struct sched_param p {};
    p.sched_priority = priority;
    // The calling thread only; a child (a print command) starts at normal
    // priority again.
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &p) == 0;
}

void Normal() {
    struct sched_param p {};
    p.sched_priority = 0;
    sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &p);
}

bool TryNice(int nice) {
    errno = 0;
    return setpriority(PRIO_PROCESS, 0, nice) == 0;
}

void Learn() {
    if (state.mode != Mode::Unknown) return;
    // A limit below our priority is used as it is; without a limit, the
    // capability may still allow it.
    const int limit = RealTimeLimit();
    state.rtPriority = limit > 0 ? std::min(limit, kRealTimePriority) : kRealTimePriority;
    if (TryRealTime(state.rtPriority)) {
        Normal();
        state.mode = Mode::RealTime;
        return;
    }
    errno = 0;
    state.normalNice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && TryNice(state.normalNice - kNiceRaise)) {
        TryNice(state.normalNice);
        state.mode = Mode::Nice;
        return;
    }
    state.mode = Mode::None;
}

// Idle processors kept awake for the bus work.  A processor that halts
// when idle takes its time to wake for the radio's next character or the
// end of an answer: on an idle PC that adds about 0.5 ms to every block.
void RequestWakeLatency() {
    const int fd = open(kLatencyDevice, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        state.latencyError = errno;
        return;
    }
    const int32_t value = kWakeLatencyMicros;
    if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
        state.latencyError = errno != 0 ? errno : EIO;
        close(fd);
        return;
    }
    state.latencyError = 0;
    state.latencyFd = fd;
}

void ReleaseWakeLatency() {
    if (state.latencyFd < 0) return;
    close(state.latencyFd);
    state.latencyFd = -1;
}

}  // namespace

void RaiseBusPriority() {
    if (state.depth++ > 0 || state.held || OnVirtualTime()) return;
    state.held = true;
    // A sleep of the frame ends when it is due, not up to 50 us later as
    // the kernel may let it for normal threads; no rights needed.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack >= 0 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) state.normalSlack = slack;
    RequestWakeLatency();
    Learn();
    if (state.mode == Mode::RealTime)
        state.raised = TryRealTime(state.rtPriority);
    else if (state.mode == Mode::Nice)
        state.raised = TryNice(state.normalNice - kNiceRaise);
}

void DropBusPriority() {
    if (state.depth > 0) --state.depth;
}

void EndBusWork() {
    if (state.depth > 0 || !state.held) return;
    state.held = false;
    if (state.normalSlack >= 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(state.normalSlack), 0, 0, 0);
    state.normalSlack = -1;
    ReleaseWakeLatency();
    if (!state.raised) return;
    if (state.mode == Mode::RealTime)
        Normal();
    else if (state.mode == Mode::Nice)
        TryNice(state.normalNice);
    state.raised = false;
}

std::string BusPriorityGranted() {
    Learn();
    if (state.mode == Mode::RealTime) return "real-time priority (SCHED_FIFO " + std::to_string(state.rtPriority) + ")";
    if (state.mode == Mode::Nice) return "raised priority (nice " + std::to_string(state.normalNice - kNiceRaise) + ")";
    return {};
}

std::string BusPriorityCheckLine() {
    const std::string granted = BusPriorityGranted();
    if (!granted.empty()) return "ok   bus frames run at " + granted + " from a transfer's first frame until the program waits for a key";
    return "n/a  bus frames run at normal priority: this user may not raise it (RLIMIT_RTPRIO " +
           std::to_string(RealTimeLimit()) +
           ", no CAP_SYS_NICE); on a busy PC a transfer may then take longer - allow it with "
           "\"@dialout - rtprio 10\" in /etc/security/limits.conf";
}

bool WakeLatencyHeld() { return state.latencyFd >= 0; }

std::string WakeLatencyCheckLine() {
    // Asked here when no transfer has tried it yet: open and closed again.
    if (state.latencyError < 0 && state.latencyFd < 0) {
        RequestWakeLatency();
        ReleaseWakeLatency();
    }
    if (state.latencyError == 0)
        return "ok   idle processors stay awake from a transfer's first frame until the program waits for a key";
    if (state.latencyError == ENOENT || state.latencyError == ENODEV)
        return std::string("n/a  idle processors may sleep between bus frames: this system has no ") + kLatencyDevice;
    if (state.latencyError != EACCES && state.latencyError != EPERM)
        return std::string("n/a  idle processors may sleep between bus frames: ") + kLatencyDevice +
               " cannot be written (" + std::strerror(state.latencyError) + ")";
    return std::string("n/a  idle processors may sleep between bus frames: this user may not write ") + kLatencyDevice +
           " (" + std::strerror(state.latencyError) +
           "); on an idle PC a transfer may then take about 0.5 % longer - allow it with the udev rule "
           "KERNEL==\"cpu_dma_latency\", GROUP=\"dialout\", MODE=\"0660\"";
}

void ResetBusPriorityForTest() {
    state.depth = 0;
    EndBusWork();
    ReleaseWakeLatency();
    state = State{};
}

}  // namespace platform
