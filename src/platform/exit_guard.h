// Everything the program changed on the host is put back on every way out:
// normal exit, SIGTERM, SIGHUP (terminal closed) and fatal signals.
#pragma once

namespace platform {

// `restore` must be safe to call from a signal handler and more than once.
void InstallExitGuards(void (*restore)());
void RemoveExitGuards();

// SIGTERM, SIGHUP and SIGINT ask the program to end.  While a hold is on
// (the radio is in the middle of a frame, or stopped for servicing), the
// request waits for the next safe point of the code that holds it, so that
// a frame is never cut and the radio is not left stranded; otherwise the
// program ends at once.
void HoldTermination(bool hold);
// True when an end was asked for while held and has not begun yet.
bool TerminationPending();
// A safe point: when an end was asked for, `finish` (see below) runs, the
// terminal and the ports are put back, and the program dies of the signal
// that asked.  Nothing happens otherwise.
void EndIfAsked();
// What the program does at a safe point before it ends (the bus layer
// resets a radio in service mode).
void SetTerminationFinish(void (*finish)());

}  // namespace platform
