// Opening the archive index of a folder the technician typed: the path
// checked and the outcome shown on the status line, for the archive's
// screens (the index itself is dbf_index.cpp's, and shows nothing).
#include <string>

#include "archive_screens/open_archive.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "ui/status_line.h"

namespace archive {

int OpenArchive(const PString<64>& folder, std::string_view indexName, int32_t& lastRecord,
                PString<80>& indexPath) {
    lastRecord = -1;
    std::string dir(folder.view());
    while (!dir.empty() && dir.back() == ' ') dir.pop_back();
    indexPath.Clear();
    if (dir.find('/') != std::string::npos) return indexstatus::kBadPath;
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    if (dir.size() >= 2 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
    if (!dir.empty() && dir != "\\") {
        platform::DosFs* fs = platform::Pc().fs.get();
        if (!fs || !fs->DirectoryExists(dir)) {
            ui::ShowStatus(ui::status::kPathDoesNotExist);
            return indexstatus::kBadPath;
        }
    }
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    dir += indexName;
    indexPath = dir;
    uint32_t count = 0;
    const int status = OpenIndex(indexPath.view(), count);
    lastRecord = static_cast<int32_t>(count) - 1;
    if (status == indexstatus::kNotOpened) {
        ui::ShowStatusText("Archive File Not Found", indexState.reason);
        return status;
    }
    if (status == indexstatus::kInvalid) {
        ui::ShowStatusText("Invalid Archive File", "Consult User's Manual");
        return status;
    }
    return count == 0 ? indexstatus::kEmpty : indexstatus::kOpen;
}

}  // namespace archive
