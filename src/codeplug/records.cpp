#include "codeplug/records.h"
#include <cstring>
#include <type_traits>

#include "serial/radio_identity.h"

namespace codeplug {

static_assert(std::is_trivially_copyable_v<Codeplug>);

CodeplugState memory;

bool SameBytes(const Codeplug& a, const Codeplug& b) {
    return std::memcmp(&a, &b, sizeof(Codeplug)) == 0;
}

// The records are static storage that lives until exit, so there is
// nothing left to refuse; the call keeps the start-up order and zeroes them.
int AllocateDecodedRecords() {
    ClearDecodedRecords();
    return 0;
}

void ClearDecodedRecords() { memory.codeplug = Codeplug{}; }

void ResetCodeplugGlobals() {
    memory = CodeplugState{};
    serial::identity = serial::RadioIdentity{};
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
