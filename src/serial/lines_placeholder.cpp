// Stand-in until the serial lines are written: every port is absent.
// Replaced by the line backends.
#include "serial/lines.h"

#include <cstdio>

namespace serial {

std::unique_ptr<platform::SerialLine> OpenLine(const std::string&, std::string&) { return nullptr; }

int CheckPort(const std::string& dev) {
    std::printf("%s: port checking is not in this release\n", dev.c_str());
    return 1;
}

}  // namespace serial
