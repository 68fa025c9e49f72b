// The launcher: machine options -> virtual PC -> program.
#include "platform/launcher.h"
#include "serial/lines.h"
#include "shell/program.h"
#include "sim/sim_line_factory.h"

int main(int argc, char** argv) {
    platform::LauncherHooks hooks;
    hooks.program = shell::RunProgram;
    hooks.openLine = serial::OpenLine;
    hooks.checkPort = serial::CheckPort;
    return platform::RunLauncher(argc, argv, hooks);
}
