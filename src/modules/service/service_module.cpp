// Module 1 (QX71OVL1.OVL): SERVICE, radio alignment, and the entries the
// clone flow, the transmitter test and the alignment summary call.
#include "modules/service/alignment_data.h"
#include "modules/service/service_entries.h"
#include "services/module_entries.h"

namespace {

const services::ServiceModuleEntries kEntries = {
    services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
    service::Service,
    service::ClonePreparation,
    service::TestFrequency,
    service::ReadAlignmentData,
    service::ProgramAlignment,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* qx71_module_entries() {
    return &kEntries;
}
