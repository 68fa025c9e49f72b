#include <cstdlib>
#include <string>

#include "codeplug_screens/transfer_progress.h"
#include "platform/dosfs.h"
#include "platform/loader.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "support/test_machine.h"

namespace platform {

std::unique_ptr<Machine> MakeTestMachine() {
    auto m = std::make_unique<Machine>();
    // The bus and the block transfers draw what the program draws.
    codeplug::InstallTransferScreen();
    m->clock = std::make_unique<VirtualClock>(DosDate{1990, 7, 4, 3}, DosTime{12, 0, 0, 0});
    m->keyboard = std::make_unique<QueueKeyboard>(m->clock.get());
    m->fs = std::make_unique<DosFs>();
    // Drive C: is a fresh folder of its own, removed with the machine.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx71-test-XXXXXX";
    if (char* dir = mkdtemp(pattern.data())) {
        m->fs->MapDrive('C', dir);
        m->fs->RemoveOnDestroy(dir);
    }
    m->memory = std::make_unique<MemoryPool>();
    m->printer = std::make_unique<CapturePrinter>();
    m->loader = std::make_unique<Loader>();
    return m;
}

}  // namespace platform
