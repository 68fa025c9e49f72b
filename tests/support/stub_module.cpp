// A module file for the loader's tests: a valid entry table of module 1
// with no entries, and nothing else it needs from the program, so that any
// test program can load it.
#include "services/module_entries.h"

namespace {
const shell::ServiceModuleEntries kTable{
    {shell::kModuleTableMagic, shell::kModuleTableVersion, 1,
     static_cast<uint32_t>(sizeof(shell::ServiceModuleEntries))},
    nullptr, nullptr, nullptr, nullptr};
}  // namespace

extern "C" const void* qx71_module_entries() { return &kTable; }
