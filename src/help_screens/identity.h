// The program's identification texts (set once at start-up; the title
// screen shows them) and the program-information fields that help page 1901
// shows over its labels.  The radio in hand is the bus layer's
// (serial/radio_identity.h).
#pragma once
#include <string_view>

#include "base/pstring.h"

namespace help {

// 18 filler characters, the release code, a blank and the build number.
constexpr std::string_view kVersionStamp = "zxzxzxzxzxzxzxzxzxR010000 0000";
static_assert(kVersionStamp.size() == 30);
constexpr std::string_view kReleaseDate = "04-Jul-90";
constexpr std::string_view kProductName = "TALVEN QX71";

struct Identification {
    PString<9> versionText;  // "R01.00.00"
    PString<5> buildField;   // " 0000"
    PString<9> releaseDate;
    PString<20> productName;
    PString<5> radioName;
};
extern Identification identification;

// Fills identification from the version stamp and the constants.
void SetIdentificationTexts();

// "LOW BAND", "VHF", "UHF" or "" from the model number's third character.
std::string_view BandName(std::string_view modelNumber);

// Writes the identification texts and the radio in hand into the current
// window at their places (labels come from the help page under them).
void WriteProgramInformation();

}  // namespace help
