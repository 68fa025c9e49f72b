// The virtual PC: every device the program reaches, in one place.  The
// launcher (or a test) builds it with the backends it wants; the program
// reaches it through Pc().
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/uart.h"
#include "platform/video.h"

namespace platform {

class DosFs;
class MemoryPool;
class Printer;
class Loader;

struct Machine {
    Video video;
    Speaker speaker;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Keyboard> keyboard;
    std::array<Uart, 2> com{Uart(0x3F8), Uart(0x2F8)};
    // Filled in by their own headers' owners; see dosfs.h, memory.h,
    // printer.h, loader.h.
    std::unique_ptr<DosFs> fs;
    std::unique_ptr<MemoryPool> memory;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<Loader> loader;
    // Why COM1 / COM2 cannot carry the radio bus, as the launcher found it
    // before the program started (a rate the driver cannot make); empty
    // when all is well.  The program shows it after its title screen.
    std::array<std::string, 2> portWarnings;
    // Why printing will fail ("QX71.PRN: Permission denied"), as the
    // launcher found it; said once after the title screen.
    std::string printerWarning;

    Machine();
    ~Machine();
    Uart& ComAt(uint16_t base) { return base == 0x2F8 ? com[1] : com[0]; }
};

// The machine the program runs on.
Machine& Pc();
// Replace it (launcher and tests).  The previous one is destroyed.
void InstallMachine(std::unique_ptr<Machine> machine);

// The machine the tests use is theirs: tests/support/test_machine.h.

}  // namespace platform
