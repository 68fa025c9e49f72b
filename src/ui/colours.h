// The screen colours every toolkit drawing uses, and their two default
// sets (declared here once).  Stored in QX71.CFG with the settings; edited
// on the SETUP colour screen.
#pragma once
#include <cstdint>

namespace ui {

struct Colours {
    uint8_t statusLineColour;
    uint8_t screenOutlineColour;
    uint8_t textColour;
    uint8_t storedColour;  // kept in the file; no screen uses it
    uint8_t messageLineColour;
    uint8_t highlightColour;
    uint8_t popupOutlineColour;
    uint8_t backgroundColour;
};

// The defaults for a colour monitor and for a monochrome one.
inline constexpr Colours kColourDefaults{15, 12, 14, 11, 11, 15, 15, 1};
inline constexpr Colours kMonochromeDefaults{7, 12, 7, 15, 15, 15, 15, 0};

// The program-wide colours (shared with the modules); kColourDefaults until
// the configuration is read.
extern Colours colours;

}  // namespace ui
