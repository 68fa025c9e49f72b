#include "platform/options.h"

namespace platform {

MachineOptions machineOptions;

}  // namespace platform
