// The radio in hand as the bus services learn it: its model number, serial
// number and band code (ReadRadioModel, ReadRadioSerial, IdentifyRadio, and
// a codeplug accepted from the radio or the archive), and the two further
// identification fields the printed pages and the program information show.
// Program-wide; the modules read and change it too.
#pragma once
#include <cstdint>

#include "base/pstring.h"

namespace serial {

struct RadioIdentity {
    PString<12> currentSerial;
    Str17 currentModel;
    uint8_t currentBandCode = 0;
    // Printed after "Software: " in the page header; the reports that read
    // the radio or the codeplug set it.
    PString<5> radioSoftware;
    // The second further identification field; the flows that learn it fill
    // it.
    PString<12> secondIdentity;
    // The serial number the radio on the bus last answered with (every
    // ReadRadioSerial that got through), so that a refusal can name both
    // radios: the codeplug's and the one in hand.
    PString<12> answeredSerial;
};
extern RadioIdentity identity;

// Empties the current model number, serial number and both further fields
// (the band code stays).
void ClearCurrentRadio();

}  // namespace serial
