// The full alignment list (key labels 7): one key for each alignment, the
// same keys on the list opened from the alignment menu and in the walk of a
// board replacement, which asks for them in its own order.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace service {

struct FullListEntry {
    uint8_t key;                   // F2 .. F9
    std::string_view caption;      // as under the key: "TX POWER"
    std::string_view description;  // on the list: "Transmitter Power Set"
    void (*open)(int labelSet);    // its screen; returns with the caller's labels
};

// The entry of a key; nullptr for a key that is none.
const FullListEntry* FullListEntryFor(uint8_t key);

// The list from the alignment menu: every key in any order.
void FullList(int labelSet);

}  // namespace service
