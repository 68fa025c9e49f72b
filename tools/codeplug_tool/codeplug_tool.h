// qx71-codeplug: the codeplug at the command line.  The whole tool behind
// main(), so that the tests run it in-process on their fixtures.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace cptool {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitDiffer = 1;    // diff: the images differ; archive --check: problems found
constexpr int kExitUsage = 2;     // bad command line
constexpr int kExitBadInput = 3;  // unreadable file, not an image, refused image, bad CSV row, unwritable output

// args without the program name.
int RunCodeplugTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cptool
