/*
 * Builds a machine with a fixed virtual date and time and a queue-fed keyboard; the keyboard takes
 * the clock's pointer, so the clock comes first.
 */
#include "platform/dosfs.h"
#include "platform/loader.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"

namespace platform {

Machine::Machine() = default;
Machine::~Machine() = default;

std::unique_ptr<Machine> MakeTestMachine() {
    auto m = std::make_unique<Machine>();
    m->clock = std::make_unique<VirtualClock>(DosDate{1990, 7, 4, 3}, DosTime{12, 0, 0, 0});
    m->keyboard = std::make_unique<QueueKeyboard>(m->clock.get());
    return m;
}

}  // namespace platform
