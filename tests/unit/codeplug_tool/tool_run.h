// qx71-codeplug run in process: its exit status and what it wrote.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "tools/codeplug_tool/codeplug_tool.h"

struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = cptool::RunCodeplugTool(args, out, err);
    return {status, out.str(), err.str()};
}
