// The program itself, as the launcher starts it on the virtual PC.
#pragma once

namespace shell {

// Runs the program from start-up to exit; returns the exit status.
int RunProgram();

}  // namespace shell
