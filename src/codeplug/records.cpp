#include "codeplug/records.h"
#include "serial/radio_identity.h"

namespace codeplug {

CodeplugGlobals globals;
uint32_t acceptedCodeplugs = 0;
PersonalityRecord personality{};
RadioWideRecord radioWide{};

// The records are static storage that lives until exit, so there is
// nothing left to refuse; the call keeps the start-up order and zeroes them.
int AllocateDecodedRecords() {
    ClearDecodedRecords();
    return 0;
}

void ClearDecodedRecords() {
    personality = PersonalityRecord{};
    radioWide = RadioWideRecord{};
}

void ResetCodeplugGlobals() {
    globals = CodeplugGlobals{};
    serial::identity = serial::RadioIdentity{};
    ClearDecodedRecords();
}

uint8_t SignallingTypeFromTag(uint8_t tag, bool opt33b7) {
    switch (tag) {
        case 46: return 1;
        case 44: return 2;
        case 42: return 3;
        case 43: return 4;
        default: return opt33b7 ? 1 : 0;
    }
}

}  // namespace codeplug
