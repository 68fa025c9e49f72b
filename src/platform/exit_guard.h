// Everything the program changed on the host is put back on every way out:
// normal exit, SIGTERM, SIGHUP (terminal closed) and fatal signals.
#pragma once

namespace platform {

// `restore` must be safe to call from a signal handler and more than once.
void InstallExitGuards(void (*restore)());
void RemoveExitGuards();

}  // namespace platform
