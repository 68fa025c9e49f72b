#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dosfs.h"
#include "platform/loader.h"
#include "platform/memory.h"
#include "platform/printer.h"

namespace platform {

namespace {
std::unique_ptr<Machine>& Slot() {
    static std::unique_ptr<Machine> machine;
    return machine;
}
}  // namespace

Machine::Machine() = default;
Machine::~Machine() = default;

Machine& Pc() {
    auto& m = Slot();
    // The launcher installs the PC before the program runs, and every test
    // its own; anything else is a fault of the caller, not a reason to
    // invent a machine.
    if (!m) {
        std::fputs("qx71: no virtual PC installed (platform::InstallMachine)\n", stderr);
        std::abort();
    }
    return *m;
}

void InstallMachine(std::unique_ptr<Machine> machine) { Slot() = std::move(machine); }

}  // namespace platform
