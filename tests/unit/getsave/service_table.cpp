// Module 1's entries the GET/SAVE flows call, built into the test instead
// of loaded from the module file: CLONE's preparation and PROGRAM's
// alignment question.
#include "getsave_fixture.h"
#include "modules/service/service_entries.h"

namespace getsave_test {

namespace {

const services::ServiceModuleEntries kTable = {
    services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
    nullptr,
    service::ClonePreparation,
    nullptr,
    nullptr,
    service::ProgramAlignment,
};
const bool kInstalled = (RadioFixture::serviceTable = &kTable, true);

}  // namespace

}  // namespace getsave_test
