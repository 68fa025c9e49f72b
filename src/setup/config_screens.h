// Pieces of the two configuration screens that other code and the tests
// reach directly.  The screens themselves are in setup_screens.h.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace setup {

// Path validation results.
constexpr int kPathValid = 0;
constexpr int kPathInvalid = 2;

// Checks a path typed on the computer configuration screen and normalises
// it in place: trailing blanks go, a bare drive ("A:") gets its "\", a
// final "\" after a folder name is dropped.  A slash gives "Invalid Path."
// and a folder that does not exist status message 27, both on the status
// line.  Empty and "\" are valid.
int ValidatePath(Str65& path);

// The colour names of the colour screen: 0-15 right-aligned in 10
// characters, then "Color" and " Mono".
constexpr int kColourNameCount = 18;
constexpr int kColourNameColor = 16;
constexpr int kColourNameMono = 17;
extern const std::array<std::string_view, kColourNameCount> kColourNames;

// F8 of both screens: writes QX71.CFG.  A write that fails (a read-only
// folder, a full disk) says so on the status line, with a beep; the
// settings stay in memory for this run.
void SaveConfiguration();

// One step of a colour number: Up (+1) or down, wrapping within 0..count-1.
uint8_t StepColour(uint8_t colour, bool up, int count);

}  // namespace setup
