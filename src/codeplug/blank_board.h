// Blank board initialization: the ":DFLT MODEL" screen that gives an erased
// logic board its model number, frequency range and serial number, builds a
// default codeplug in the decoded records and programs it into the radio.
#pragma once
#include <cstdint>
#include <string_view>

#include "ui/pstring.h"

namespace codeplug {

// What the screen reaches in the layers above it.
struct BlankBoardHooks {
    // Module 2's band limits entry: both limits in 0.1 MHz for a band code.
    void (*bandLimits)(uint16_t* lower, uint16_t* upper, uint8_t rangeIndex) = nullptr;
    // The help viewer (topic, label set to restore).
    void (*showHelp)(int topic, int labelSet) = nullptr;
};

// The screen.  labelSet is the caller's, drawn again on the way out; the
// caller's activity comes back too.  On success the radio has been
// programmed and the codeplug in memory is the new radio's, read back from
// the image that was programmed (codeplug state 2).  Otherwise the codeplug
// in memory, the current serial and the current model are as they were.
void BlankBoardInit(int labelSet, const BlankBoardHooks& hooks);

// The serial number rule: exactly ten characters, "776" or "176", then
// seven digits or capital letters.
bool SerialNumberIsValid(std::string_view text);

// "136.0 - 150.8": both limits (0.1 MHz) in MHz with one decimal.
Str17 RangeText(uint16_t lower, uint16_t upper);

}  // namespace codeplug
