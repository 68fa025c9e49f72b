// The tests' virtual PC (test support, not part of the program): plain cell
// buffer, virtual clock at a fixed date, a scripted keyboard that is empty,
// no serial lines, a temporary folder as drive C:, a capturing printer.
#pragma once
#include <memory>

#include "platform/machine.h"

namespace platform {

std::unique_ptr<Machine> MakeTestMachine();

}  // namespace platform
