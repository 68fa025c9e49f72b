// The launcher: machine options -> virtual PC -> program.  Kept out of
// main() so the tests can run it whole, with a program of their own.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/options.h"
#include "platform/uart.h"

namespace platform {

struct LaunchOptions {
    MachineOptions machine;
    std::vector<std::pair<char, std::string>> drives;  // --drive L=DIR, in order
    std::vector<char> removable;                       // --removable L
    std::string checkPort;                             // --check-port DEV
    bool lpt1Given = false;                            // --lpt1 on the command line
    bool help = false;
    bool version = false;
};

// 0: run; 1: --help or --version asked (nothing else to do); 2: bad option,
// with one line of `error`.
int ParseLaunchOptions(int argc, char** argv, LaunchOptions& options, std::string& error);

// What the launcher starts, from the layers above the virtual PC.
struct LauncherHooks {
    int (*program)() = nullptr;
    std::unique_ptr<SerialLine> (*openLine)(const std::string& dev, std::string& error) = nullptr;
    // --check-port: the report's lines (printed by the launcher) and the
    // exit status.
    std::vector<std::string> (*checkPort)(const std::string& dev, int& status) = nullptr;
};

// The whole launcher; returns the process exit status.
int RunLauncher(int argc, char** argv, const LauncherHooks& hooks);

// Folders of the installed program (the executable's own, and
// <prefix>/lib/qx71 and <prefix>/share/qx71 beside its bin folder).
std::vector<std::string> ProgramFolders();

extern const char kUsage[];

}  // namespace platform
