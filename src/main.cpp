// The launcher: machine options -> virtual PC -> program.
#include "platform/launcher.h"
#include "serial/lines.h"
#include "shell/program.h"
#include "sim/sim_line_factory.h"

#include <string>
#include <vector>

namespace {

// Adapts the serial check to the launcher's hook: the report's status goes out through the
// reference and its lines become the return value.
std::vector<std::string> CheckPort(const std::string& dev, int& status) {
    serial::PortReport report = serial::CheckPort(dev);
    status = report.status;
    return report.lines;
}

}  // namespace

int main(int argc, char** argv) {
    platform::LauncherHooks hooks;
    // The hooks are filled before RunLauncher gets them; its result becomes the exit code.
    hooks.program = shell::RunProgram;
    hooks.openLine = serial::OpenLine;
    hooks.checkPort = CheckPort;
    return platform::RunLauncher(argc, argv, hooks);
}
