#include "platform/machine.h"

namespace platform {

namespace {
std::unique_ptr<Machine>& Slot() {
    static std::unique_ptr<Machine> machine;
    return machine;
}
}  // namespace

Machine& Pc() {
    auto& m = Slot();
    if (!m) m = MakeTestMachine();
    return *m;
}

void InstallMachine(std::unique_ptr<Machine> machine) { Slot() = std::move(machine); }

}  // namespace platform
