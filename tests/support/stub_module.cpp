// A module file for the loader's tests: a valid entry table of module 1
// with no entries, and nothing else it needs from the program, so that any
// test program can load it.  Built a second time with QX71_STUB_OTHER_STAMP:
// a module file made for another build of the program.
#include "services/module_entries.h"

namespace {
#ifdef QX71_STUB_OTHER_STAMP
constexpr uint64_t kStamp = services::kInterfaceStamp ^ 0x5a5a5a5au;
#else
constexpr uint64_t kStamp = services::kInterfaceStamp;
#endif
constexpr services::ModuleTableHeader Header() {
    services::ModuleTableHeader h = services::ModuleHeader(1, sizeof(services::ServiceModuleEntries));
    h.stamp = kStamp;
    return h;
}
const services::ServiceModuleEntries kTable{Header(), nullptr, nullptr, nullptr, nullptr, nullptr};
}  // namespace

extern "C" const void* qx71_module_entries() { return &kTable; }
