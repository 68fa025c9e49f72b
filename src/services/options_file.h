// QX71OPT.CFG: settings that came after QX71.CFG's 212-byte record, which
// older copies of the program read and write as it is.  A text file beside
// it, one NAME=VALUE a line; blank lines and lines that begin with ';' or
// '#' are comments; names and values in any case:
//
//   VERIFY=ON     PROGRAM and CLONE read every block back (the default)
//   VERIFY=OFF    they trust the radio's answer to each write
//
// No file: every setting has its default.  Read once at start-up.
#pragma once
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace services {

constexpr char kOptionsFileName[] = "QX71OPT.CFG";
// A file longer than this is not one the program wrote or documents.
constexpr int kOptionsFileLimit = 4096;

// Applies the file's text to s.  Empty when every line was understood;
// else what was wrong with the first line that was not ("Line 3: VERIFY=
// MAYBE").  A setting whose line is not understood has its default (a
// later line may still set it); the other lines apply.
std::string ApplyOptionsText(std::string_view text, settings::Settings& s);

// Reads QX71OPT.CFG from the current drive into settings::settings, defaults
// first.  Empty when there is no file or it was read whole and understood;
// else the problem, for the start-up box ("Cannot Be Read", "Longer Than
// 4096 Bytes", or ApplyOptionsText's line).
std::string ReadOptionsFile();

}  // namespace services
