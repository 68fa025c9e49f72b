// Testing and decoding a codeplug image in one pass, area by area.  Most
// checks only warn (a message box answered with F2, then the pass goes on);
// only an unknown model code byte rejects the image (error word 100).  The
// caller clears the records first and runs the external area only when the
// internal one left the error word at 0.
#pragma once
#include <array>
#include <cstdint>

#include "codeplug/radio_error.h"  // kErrUnknownModel
#include "ui/pstring.h"

namespace codeplug {

// True when the area's identification text differs from the maker's: the 18
// bytes from areaStart and the 0x00 after them.
bool CheckIdentificationText(const uint8_t* image, int areaStart);

// A warning the pass raised: the two lines of its message box.
struct ValidationWarning {
    Str41 line1;
    Str41 line2;
};
// Warnings collected instead of shown (tests, tools, fuzzing).  A pass
// raises at most 6 + 99 of them.
struct WarningList {
    std::array<ValidationWarning, 112> items{};
    int count = 0;
    void Add(const Str41& l1, const Str41& l2) {
        if (count < static_cast<int>(items.size())) items[count++] = {l1, l2};
    }
};

// Checks and decodes offsets 0x000-0x1FF into the records and globals.
// Each warning is shown as a type 0 box restoring label set 10.
void ValidateInternalArea(const uint8_t* image, uint16_t& errorWord);
// Checks and decodes 0x200-0x9FF, using the slot count the internal pass
// decoded.
void ValidateExternalArea(const uint8_t* image, uint16_t& errorWord);

// The same passes with the warnings put into *warnings instead of shown.
void ValidateInternalArea(const uint8_t* image, uint16_t& errorWord, WarningList* warnings);
void ValidateExternalArea(const uint8_t* image, uint16_t& errorWord, WarningList* warnings);

}  // namespace codeplug
