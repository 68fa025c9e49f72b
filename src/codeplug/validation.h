// Testing and decoding a codeplug image in one pass, area by area.  The
// passes return what they find; the screens that run them show it
// (ShowValidationFindings, validation_boxes.cpp).  The caller clears the
// records first and runs the external area only when the internal one left
// the error word at 0, as DecodeImage does.
#pragma once
#include <array>
#include <cstdint>

#include "codeplug/radio_error.h"  // kErrUnknownModel
#include "base/pstring.h"
#include "codeplug/records.h"

namespace codeplug {

// True when the area's identification text differs from the maker's: the 18
// bytes from areaStart and the 0x00 after them.
bool CheckIdentificationText(const uint8_t* image, int areaStart);

// What a check found.  Most checks only warn (the flows show each finding
// as a box answered with F2, and the pass goes on); only an unknown model
// code byte rejects the image, through the error word.
enum class Finding : uint8_t {
    InternalIdentification,  // "Bad Copyright Message" / "in Internal Code Plug"
    ControlHead,             // "Control head does not" / "match model number."
    MobChecksum,             // "Bad MOB checksum"
    BandByte,                // "Band Flags do not" / "match model number."
    BandConstants,           // "Band Edges do not" / "match model number."
    ExternalIdentification,  // "Bad Copyright Message" / "in External Code Plug"
    ModeSlotChecksum,        // "Checksum error in personality" / the mode, "07"
};

// A finding with the two lines of its message box.
struct ValidationWarning {
    Finding finding{};
    int mode = 0;  // ModeSlotChecksum: the mode 1..99
    Str41 line1;
    Str41 line2;
};
// The findings of a pass, in the order the checks ran.  A pass raises at
// most 6 + 99 of them.
struct WarningList {
    std::array<ValidationWarning, 112> items{};
    int count = 0;
    void Add(Finding f, int mode, const Str41& l1, const Str41& l2) {
        if (count < static_cast<int>(items.size())) items[count++] = {f, mode, l1, l2};
    }
};

// Checks and decodes offsets 0x000-0x1FF into cp; the findings go into
// *findings (none are kept when it is null).
void ValidateInternalArea(Codeplug& cp, const uint8_t* image, uint16_t& errorWord, WarningList* findings);
// Checks and decodes 0x200-0x9FF, using the slot count the internal pass
// decoded.
void ValidateExternalArea(Codeplug& cp, const uint8_t* image, uint16_t& errorWord, WarningList* findings);

// The whole accept-step decode into cp: clears it, runs the internal pass
// and, when that leaves the error word at 0, the external one.  Returns the
// error word (0, or 100 for an unknown model code byte).
uint16_t DecodeImage(Codeplug& cp, const uint8_t* image, WarningList& findings);


}  // namespace codeplug
