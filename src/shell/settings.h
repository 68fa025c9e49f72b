// The user's settings as the program keeps them in memory: screen colours,
// default paths and serial ports.  Stored in QX71.CFG (config_file.h).
#pragma once
#include <cstdint>

#include "ui/pstring.h"

namespace shell {

struct Settings {
    uint8_t statusLineColour = 15;
    uint8_t screenOutlineColour = 12;
    uint8_t textColour = 14;
    uint8_t storedColour = 11;  // kept in the file; no screen uses it
    uint8_t messageLineColour = 11;
    uint8_t highlightColour = 15;
    uint8_t popupOutlineColour = 15;
    uint8_t backgroundColour = 1;
    Str65 psdbPath;
    Str65 archivePath;
    Str65 backupPath;
    Str65 fourthPath;  // in memory only; never written to the file
    uint16_t radioPort = 1;
    uint16_t secondPort = 2;
};

// The program-wide settings (shared with the modules).
extern Settings settings;

}  // namespace shell
