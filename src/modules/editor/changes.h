// What differs between two codeplugs, field by field, as the technician
// reads the fields: the codeplug as it was read or got, and the one in
// memory now.
#pragma once
#include <string>
#include <vector>

#include "codeplug/records.h"

namespace editor {

struct FieldChange {
    std::string where;  // "MODE 02", "SCAN LIST 01", "RADIO"
    std::string what;   // "RX MHZ"
    std::string before, after;  // "" for blank or none
};

// Every field that differs, modes in order first, then the scan lists, then
// the radio-wide values.
std::vector<FieldChange> ListChanges(const codeplug::PersonalityRecord& oldP,
                                     const codeplug::RadioWideRecord& oldR, uint8_t oldSignalling,
                                     const codeplug::PersonalityRecord& newP,
                                     const codeplug::RadioWideRecord& newR, uint8_t newSignalling);

// The same for a snapshot (history.h) against the codeplug in memory.
std::vector<FieldChange> ChangesSince(const std::vector<unsigned char>& snapshot);

}  // namespace editor
