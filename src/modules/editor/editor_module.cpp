// Module 2 (QX71OVL2.OVL): the CHANGE/VIEW/Create codeplug editor and the
// band limits the create path asks for.
#include <cstdint>

#include "codeplug/band_limits.h"
#include "modules/editor/editor_screens.h"
#include "services/module_entries.h"
#include "services/not_in_release.h"
#include "ui/menu.h"

namespace editor {

void ChangeView(int labelSet, int) { ChangeViewMenu(labelSet); }

// The create path passes the band code of a model table entry as the range
// index; the limits are the program's own band limits, in 0.1 MHz.
void BandLimits(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex) {
    const codeplug::BandLimit limit = codeplug::BandLimitsOf(rangeIndex);
    if (lowerLimit) *lowerLimit = limit.lower;
    if (upperLimit) *upperLimit = limit.upper;
}

// The module's two further entries.  Nothing in the program calls them:
// the entry table keeps their places, and a call shows that the utility is
// not part of this release.
void AuxiliaryA() { shell::NotInReleaseBox("EDITOR UTILITY", ui::context.labelSet); }
void AuxiliaryB() { shell::NotInReleaseBox("EDITOR UTILITY", ui::context.labelSet); }

}  // namespace editor

namespace {

const shell::EditorModuleEntries kEntries = {
    {shell::kModuleTableMagic, shell::kModuleTableVersion, 2,
     static_cast<uint32_t>(sizeof(shell::EditorModuleEntries))},
    editor::ChangeView,
    editor::BandLimits,
    editor::AuxiliaryA,
    editor::AuxiliaryB,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* qx71_module_entries() {
    return &kEntries;
}
