// What differs between two codeplugs, field by field, as the technician
// reads the fields: the codeplug as it was read or got and the one in
// memory now, or any two others.
#pragma once
#include <string>
#include <vector>

#include "codeplug/records.h"

namespace codeplug {

struct FieldChange {
    std::string where;  // "MODE 02", "SCAN LIST 01", "RADIO"
    std::string what;   // "RX MHZ"
    std::string before, after;  // "" for blank or none
};

// Every field that differs, modes in order first, then the scan lists, then
// the radio-wide values.
std::vector<FieldChange> ListChanges(const Codeplug& before, const Codeplug& after);

}  // namespace codeplug
