// Module 1 (QX71OVL1.OVL): SERVICE, radio alignment, and the entries the
// clone flow, the transmitter test and the alignment summary call.
#include "modules/service/alignment_data.h"
#include "modules/service/service_entries.h"
#include "services/module_entries.h"

namespace {

const shell::ServiceModuleEntries kEntries = {
    shell::ModuleHeader(1, sizeof(shell::ServiceModuleEntries)),
    service::Service,
    service::ClonePreparation,
    service::TestFrequency,
    service::ReadAlignmentData,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* qx71_module_entries() {
    return &kEntries;
}
