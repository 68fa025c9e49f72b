// qx71-codeplug: look into, compare and batch-edit codeplug images at the
// command line (tools/codeplug_tool).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/codeplug_tool/codeplug_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = cptool::kExitBadInput;
    try {
        status = cptool::RunCodeplugTool(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "qx71-codeplug: " << e.what() << "\n";
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "qx71-codeplug: cannot write the output\n";
        return cptool::kExitBadInput;
    }
    return status;
}
