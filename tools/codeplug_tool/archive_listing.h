// `qx71-codeplug archive DIR [--check]`: the archive index of a folder, read
// by the program's own archive code on a drive C: that is the folder.
#pragma once
#include <ostream>
#include <string>

namespace cptool {

// Lists the index; with check, reads every record's data file and reports
// the records whose file is missing or not a valid image of that radio.
// Returns an exit status (codeplug_tool.h).
int ListArchive(const std::string& folder, bool check, std::ostream& out, std::ostream& err);

}  // namespace cptool
