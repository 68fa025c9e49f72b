// The user's settings as the program keeps them in memory: default paths
// and serial ports.  A small record below the bus layer and every activity:
// the bus takes the radio's port from here, the setup screens edit it, and
// the configuration file (services/config_file.h) stores it in QX71.CFG
// together with the screen colours (ui/colours.h).
#pragma once
#include <cstdint>

#include "base/pstring.h"

namespace settings {

// The longest path the user can type (archive, backup and data paths); the
// records hold one more, as every path of the program.
constexpr int kPathLength = 64;

struct Settings {
    Str65 psdbPath;
    Str65 archivePath;
    Str65 backupPath;
    Str65 fourthPath;  // in memory only; never written to the file
    uint16_t radioPort = 1;
    uint16_t secondPort = 2;
    // Kept in QX71OPT.CFG (services/options_file.h), not in QX71.CFG.
    bool verifyAfterProgram = true;  // read PROGRAM's and CLONE's blocks back
};

// The program-wide settings (shared with the modules).
extern Settings settings;

}  // namespace settings
