// Archive data files: names, paths, reading one back and writing one safely.
#include "archive/data_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/dbf_index.h"
#include "codeplug/image.h"
#include "codeplug/read_codeplug.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace archive {

namespace {

constexpr int kReadingFromArchive = 25;  // "Reading Codeplug From Archive Disk."
constexpr int kSavingToArchive = 26;     // "Saving Data To Archive Disk."
constexpr int kPleaseWait = 10;
constexpr int kNoCaptions = 5;  // the GET/SAVE label set without captions
// How long a save waits for another bench that is replacing files in the
// same folder.
constexpr int kLockWaitMilliseconds = 10000;

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool ForbiddenInName(uint8_t c) {
    if (c < 0x20 || c == 0x7F) return true;
    return std::string_view("\"*+,/:;<=>?[\\]|").find(static_cast<char>(c)) != std::string_view::npos;
}

void WriteAt(int col, int row, std::string_view text) {
    ui::GoTo(col, row);
    ui::Write(text);
}

void WriteTwoDigits(int col, int row, int value) {
    WriteAt(col, row, ui::NumberText(value, 2, '0').view());
}

platform::DosFs* Fs() { return platform::Pc().fs.get(); }

// The folder of a full data file path (up to its last "\" or the drive's
// ":") and the bare name after it.
void SplitPath(std::string_view path, std::string_view& folder, std::string_view& name) {
    const auto cut = path.find_last_of("\\:");
    if (cut == std::string_view::npos) {
        folder = {};
        name = path;
    } else {
        folder = path.substr(0, cut + 1);
        name = path.substr(cut + 1);
    }
}

std::string Joined(std::string_view folder, std::string_view name) {
    std::string s(folder);
    s += name;
    return s;
}

// Holds the advisory lock of the folder's index while files are replaced.
// A folder without an index (or one that cannot be opened for writing) has
// nothing to share, so nothing is locked.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder) {
        platform::DosFs* fs = Fs();
        if (!fs) return;
        const std::string index = Joined(folder, kIndexFileName);
        if (!fs->FileExists(index)) return;
        handle_ = fs->Open(index, platform::DosFs::Mode::ReadWrite);
        if (handle_ < 0) return;
        if (fs->Lock(handle_, 0, kIndexLockLength, kLockWaitMilliseconds) != 0) {
            fs->Close(handle_);
            handle_ = -1;
            busy_ = true;
        }
    }
    ~FolderLock() {
        if (handle_ >= 0) {
            Fs()->Unlock(handle_, 0, kIndexLockLength);
            Fs()->Close(handle_);
        }
    }
    bool Busy() const { return busy_; }

private:
    int handle_ = -1;
    bool busy_ = false;
};

}  // namespace

FileName DataFileName(std::string_view serial) {
    std::string padded(serial.substr(0, 10));
    padded.resize(10, ' ');
    for (char& c : padded)
        if (c == '.' || ForbiddenInName(static_cast<uint8_t>(c))) c = '_';
    std::string name = "A";
    name += padded.substr(0, 7);
    name += '.';
    name += padded.substr(7, 3);
    return FileName(name);
}

bool IsPlainDosName(std::string_view name) {
    name = TrimRight(name);
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (base.front() == ' ') return false;
    for (std::string_view part : {base, ext})
        for (char c : part)
            if (c == '.' || ForbiddenInName(static_cast<uint8_t>(c))) return false;
    return true;
}

PathText FolderPart(std::string_view folder) {
    folder = TrimRight(folder);
    PathText out(folder);
    if (!out.empty() && out[out.size() - 1] != '\\') out.Append('\\');
    return out;
}

PathText DataFilePath(std::string_view folder, std::string_view fileName) {
    PathText out = FolderPart(folder);
    out.Append(fileName);
    return PathText(TrimRight(out.view()));
}

int ReadDataFile(const PathText& path, uint8_t* image, long& fileSize) {
    fileSize = 0;
    ui::SelectWindow(ui::win::Work);
    ui::ClearWindow();
    ui::DrawKeyLabels(kNoCaptions);
    WriteAt(21, 2, "GET CODEPLUG DATA FROM ARCHIVE FILE");
    ui::GoTo(21, 3);
    for (int k = 0; k < 34; ++k) ui::WriteChar(0xC4);
    ui::ShowStatus(kReadingFromArchive);
    ui::ShowPrompt(kPleaseWait);

    platform::DosFs* fs = Fs();
    const std::string_view name = TrimRight(path.view());
    if (!fs) return readresult::kNotOpened;
    const int handle = fs->Open(name, platform::DosFs::Mode::Read);
    if (handle < 0) return readresult::kNotOpened;
    fileSize = std::max(0L, fs->Size(handle));
    // The buffer holds one image: what a longer file has beyond it is not
    // read at all.
    const long toRead = std::min<long>(fileSize, codeplug::kImageSize);
    const int total = static_cast<int>(toRead / kDataBlockSize);

    codeplug::InitTransferProgress();
    WriteAt(22, 8, "Getting Data File Block  xx of   .");
    WriteTwoDigits(53, 8, total);
    long offset = 0;
    while (offset < toRead) {
        const int block = static_cast<int>(offset / kDataBlockSize) + 1;
        WriteTwoDigits(47, 8, block);
        codeplug::ShowTransferProgress(block, total);
        const int want = static_cast<int>(std::min<long>(kDataBlockSize, toRead - offset));
        const int got = fs->Read(handle, image + offset, want);
        if (got <= 0) break;  // the file shrank under us: what was read stays
        offset += got;
    }
    codeplug::ShowTransferProgress(total, total);
    fs->Close(handle);
    return readresult::kRead;
}

void RetirePreviousGenerationIn(std::string_view folder, const FileName& fileName) {
    platform::DosFs* fs = Fs();
    if (!fs) return;
    const std::string_view current = TrimRight(fileName.view());
    if (current.empty() || !IsPlainDosName(current)) return;
    std::string previous(current);
    previous[0] = 'B';
    const PathText dir = FolderPart(folder);
    fs->Delete(Joined(dir.view(), previous));                            // none yet: ignored
    fs->Rename(Joined(dir.view(), current), Joined(dir.view(), previous));  // first save: ignored
}

void RetirePreviousGeneration(const FileName& fileName) {
    RetirePreviousGenerationIn(shell::settings.archivePath.view(), fileName);
}

int WriteDataFile(const uint8_t* image, const PathText& path, uint16_t count, bool retirePrevious) {
    platform::DosFs* fs = Fs();
    if (!fs) return writeresult::kNotCreated;
    std::string_view folder, name;
    SplitPath(TrimRight(path.view()), folder, name);
    if (!IsPlainDosName(name)) return writeresult::kNotCreated;

    FolderLock lock(folder);
    if (lock.Busy()) return writeresult::kBusy;

    std::string temporary(name);
    temporary[0] = '~';
    const std::string tempPath = Joined(folder, temporary);
    const std::string finalPath = Joined(folder, name);
    const int handle = fs->Create(tempPath);
    if (handle < 0) return writeresult::kNotCreated;

    ui::DrawKeyLabels(kNoCaptions);
    codeplug::InitTransferProgress();
    const int total = count / kDataBlockSize;
    WriteAt(22, 11, "Saving Data File Block  xx of   .");
    WriteTwoDigits(52, 11, total);
    ui::ShowStatus(kSavingToArchive);

    bool failed = false;
    int offset = 0;
    while (offset < count) {
        const int block = offset / kDataBlockSize + 1;
        WriteTwoDigits(46, 11, block);
        codeplug::ShowTransferProgress(block, total);
        const int want = std::min<int>(kDataBlockSize, count - offset);
        if (fs->Write(handle, image + offset, want) != want) {
            failed = true;
            break;
        }
        offset += want;
    }
    if (!failed && fs->Commit(handle) != 0) failed = true;
    if (fs->Close(handle) != 0) failed = true;
    if (failed) {
        fs->Delete(tempPath);
        return writeresult::kWriteFailed;
    }

    // The new image is complete on disk: now the generations move.  The
    // present file becomes the "B" generation as a copy, written beside and
    // renamed like any other file, and the new one then takes the "A" name
    // in one step: whenever the program stops, the "A" file is there, old
    // or new, and the "B" file is whole.
    if (retirePrevious && fs->FileExists(finalPath)) {
        std::string previous(name);
        previous[0] = 'B';
        std::vector<uint8_t> present;
        if (fs->ReadWholeFile(finalPath, present) != 0 ||
            fs->WriteFileAtomic(Joined(folder, previous), present) != 0) {
            fs->Delete(tempPath);
            return writeresult::kWriteFailed;
        }
    }
    if (fs->Replace(tempPath, finalPath) != 0) {
        fs->Delete(tempPath);
        return writeresult::kWriteFailed;
    }
    return writeresult::kWritten;
}

}  // namespace archive
