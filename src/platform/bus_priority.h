// Bus frames at a raised priority.  On a busy PC the frame's waits (the
// quiet bus, each echo, the answer) end late when the process has to wait
// for a processor after its data arrived; a frame run at real-time priority
// (SCHED_FIFO) is woken at once.  Where the process may not have it
// (RLIMIT_RTPRIO 0 and no CAP_SYS_NICE), a raised nice value is tried, and
// otherwise frames run as before.  The bus work alone runs raised: the
// priority is held from a frame's start while frames follow each other (a
// transfer's turn-around between two frames must not wait for a processor
// either) and dropped when the program next waits for a key; a child
// process never inherits it.  For the same time the program asks the
// kernel to keep idle processors awake (where this user may write the
// processor latency device), so that no frame waits for one to wake.
#pragma once
#include <string>

namespace platform {

// Around one bus frame (its attempts).  Nesting is counted; a clock that is
// virtual (scripted sessions) leaves the priority alone.  The end of a
// frame keeps the priority for the next one.
void RaiseBusPriority();
void DropBusPriority();
// The bus work is over (the program waits for a key): normal priority
// again.  Nothing when no frame raised it, or inside a frame.
void EndBusWork();

// How bus frames run, learnt the first time a frame raises (or this asks):
// "real-time priority (SCHED_FIFO 10)", "raised priority (nice -10)" or
// empty when the process may not raise it.
std::string BusPriorityGranted();

// One line for --check-port: "ok   ..." when frames run raised, "n/a  ..."
// with the reason and what to do otherwise.
std::string BusPriorityCheckLine();

// Whether the wake-up latency request is held now (bus work under way).
bool WakeLatencyHeld();
// One line for --check-port about keeping idle processors awake: "ok   ..."
// or "n/a  ..." with the reason and what to do.
std::string WakeLatencyCheckLine();

// For tests: forget what was learnt, so the next raise tries again.
void ResetBusPriorityForTest();

}  // namespace platform
