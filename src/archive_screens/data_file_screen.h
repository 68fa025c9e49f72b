// The data files as the GET and SAVE screens read and write them.
#pragma once
#include <cstdint>
#include <string>

#include "archive/data_file.h"

namespace archive {

// The same on the GET and SAVE screens: the title, the block counter and
// the progress bar (data_file_screen.cpp).
int ReadDataFile(const PathText& path, uint8_t* image, long& fileSize);
int WriteDataFile(const uint8_t* image, const PathText& path, uint16_t count, bool retirePrevious,
                  LockNotice notice = nullptr, std::string* keptAside = nullptr);

}  // namespace archive
