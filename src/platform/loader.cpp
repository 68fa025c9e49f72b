#include "platform/loader.h"

namespace platform {

// Placeholder until the module loader is written: nothing loads.
Loader::~Loader() = default;
int Loader::Load(int) { return 1; }
const void* Loader::Entries(int) const { return nullptr; }

}  // namespace platform
