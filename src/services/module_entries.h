// The entry tables of the two module files.  Each module file exports
//   extern "C" const void* qx71_module_entries();
// which returns its table.  The table starts with a header that names the
// module and carries the interface stamp of the build that made it, so a
// wrong or stale file is refused instead of being called: a module binds to
// the program's records and services by their layout, and a file built for
// another program would corrupt its memory.
// Label sets are passed as the program passes them everywhere (int).
#pragma once
#include <cstdint>

#include "interface_stamp.h"  // made by the build: kInterfaceStamp
#include "base/pstring.h"

namespace codeplug {
struct Codeplug;
}  // namespace codeplug

namespace services {

constexpr uint32_t kModuleTableMagic = 0x31375851u;  // "QX71" in memory order
constexpr uint16_t kModuleTableVersion = 2;

struct ModuleTableHeader {
    uint32_t magic;
    uint16_t version;
    uint16_t module;  // 1 or 2
    uint32_t size;    // sizeof the whole table, so a shorter table is refused
    uint32_t reserved;
    uint64_t stamp;   // kInterfaceStamp of the build that made the module
};

// The header of module n's table of `size` bytes, as this build makes it.
constexpr ModuleTableHeader ModuleHeader(uint16_t module, uint32_t size) {
    return {kModuleTableMagic, kModuleTableVersion, module, size, 0, kInterfaceStamp};
}

// Module 1 (QX71OVL1.OVL): SERVICE and its auxiliary entries.
struct ServiceModuleEntries {
    ModuleTableHeader header;
    // Main menu F2.  The caller redraws itself afterwards.
    void (*service)(int labelSet);
    // Clone flow: error 0 with the stop flag clear lets the flow encode and
    // program the target; a non-zero error is reported by the flow unless
    // the reported flag is set.
    void (*clonePreparation)(uint16_t* errorCode, uint8_t* stopFlag, int labelSet,
                             uint8_t* reportedFlag);
    // Transmitter test: the text (at most 12 characters) shown after
    // "TRANSMITTER ON  ".
    void (*testFrequency)(int contextValue, Str17& text);
    // Alignment summary: fills the shared alignment area (zeroed by the caller).
    void (*alignmentData)();
    // Program flow, before a block is written: the radio's alignment (its
    // tuning block) against the one in the image about to be written.
    // Where they differ the technician chooses; keeping the radio's puts it
    // into the records (takenFromRadio := 1) for the flow to encode again.
    // errorCode: the bus status when the radio could not be read, else 0
    // (also for another radio: the programming's own serial test refuses
    // it).
    void (*programAlignment)(const uint8_t* image, uint16_t* errorCode, uint8_t* takenFromRadio,
                             int labelSet);
};

// Module 2 (QX71OVL2.OVL): the codeplug editor.
struct EditorModuleEntries {
    ModuleTableHeader header;
    // Main menu F4 (codeplug state 2 or 3); sets the state to 3 on a change.
    void (*changeView)(int labelSet, int mode);
    // Create path: both limits in units of 0.1 MHz.
    void (*bandLimits)(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex);
    // No caller in the program; reached from inside the modules, if at all.
    void (*auxiliaryA)();
    void (*auxiliaryB)();
    // Before PROGRAM (operation 0) or SAVE (1) of a modified codeplug: the
    // fields that differ from the codeplug as it was read or got are
    // offered for a look; goOn := 1 for the operation to go on, else 0.
    void (*reviewChanges)(int operation, int labelSet, uint8_t* goOn);
    // GET/SAVE F9: the codeplug decoded from the radio against the one in
    // memory, as the list of changes lists them; *differences := how many
    // fields differ (the list is shown when any).
    void (*compareWithRadio)(const codeplug::Codeplug* radio, int labelSet, int* differences);
};

}  // namespace services

extern "C" {
// What each module file exports (declared here so that both sides agree).
const void* qx71_module_entries();
}
