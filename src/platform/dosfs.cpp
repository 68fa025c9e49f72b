#include "platform/dosfs.h"

namespace platform {

// Placeholder until the drive mapping is written.
struct DosFs::Impl {};
DosFs::DosFs() : impl_(new Impl) {}
DosFs::~DosFs() { delete impl_; }

}  // namespace platform
