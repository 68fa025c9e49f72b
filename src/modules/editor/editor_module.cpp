// Module 2 (QX71OVL2.OVL): the CHANGE/VIEW/Create codeplug editor and the
// band limits the create path asks for.
#include <cstdint>

#include "modules/editor/editor_screens.h"
#include "services/module_entries.h"
#include "services/not_in_release.h"
#include "ui/menu.h"

namespace editor {

void ChangeView(int labelSet, int) { ChangeViewMenu(labelSet); }

// The module's two further entries.  Nothing in the program calls them:
// the entry table keeps their places, and a call shows that the utility is
// not part of this release.
void AuxiliaryA() { services::NotInReleaseBox("EDITOR UTILITY", ui::context.labelSet); }
void AuxiliaryB() { services::NotInReleaseBox("EDITOR UTILITY", ui::context.labelSet); }

}  // namespace editor

namespace {

const services::EditorModuleEntries kEntries = {
    services::ModuleHeader(2, sizeof(services::EditorModuleEntries)),
    editor::ChangeView,
    editor::BandLimits,
    editor::AuxiliaryA,
    editor::AuxiliaryB,
    editor::ReviewChanges,
    editor::CompareWithRadio,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* qx71_module_entries() {
    return &kEntries;
}
