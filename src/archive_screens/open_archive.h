// Opening the archive a user names, with the status texts of the screens.
#pragma once
#include <cstdint>
#include <string_view>

#include "archive/dbf_index.h"

namespace archive {

// Checks a folder typed by the user and opens the index in it, showing the
// status texts.  lastRecord = record count - 1; indexPath is the path it
// built (CreateIndex takes it when the index is missing).
int OpenArchive(const PString<64>& folder, std::string_view indexName, int32_t& lastRecord,
                PString<80>& indexPath);

}  // namespace archive
