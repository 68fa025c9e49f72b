// Archive data files: names, paths, reading one back and writing one safely.
#include "archive/data_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/dbf_index.h"
#include "codeplug/image.h"
#include "codeplug/validation.h"
#include "platform/dosfs.h"
#include "platform/machine.h"

namespace archive {

namespace {

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool ForbiddenInName(uint8_t c) {
    if (c < 0x20 || c == 0x7F) return true;
    return std::string_view("\"*+,/:;<=>?[\\]|").find(static_cast<char>(c)) != std::string_view::npos;
}

platform::DosFs* Fs() { return platform::Pc().fs.get(); }

constexpr auto kNoLinks = platform::DosFs::Links::Refuse;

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
    FolderLock(std::string_view folder, LockNotice notice) {
        platform::DosFs* fs = Fs();
        if (!fs) return;
        const std::string index = Joined(folder, kIndexFileName);
        if (!fs->FileExists(index)) return;
        handle_ = fs->Open(index, platform::DosFs::Mode::ReadWrite, kNoLinks);
        if (handle_ < 0) return;
        if (WaitForLock(handle_, notice) != 0) {
            fs->Close(handle_);
            handle_ = -1;
            busy_ = true;
        }
    }
    bool Held() const { return handle_ >= 0; }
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

// What saves stopped in the middle leave in the folder: the "~" copy of a
// data file being written, and the new copies written beside their
// targets.  Only called with the folder's lock held, so no other bench is
// writing them at that moment.
void RemoveLeftoverTemporaries(std::string_view folder) {
    platform::DosFs* fs = Fs();
    for (const std::string& name : fs->FileNames(folder)) {
        std::string asData = name;
        if (!asData.empty()) asData[0] = 'A';
        const bool dataTemporary = name.size() > 1 && name[0] == '~' && IsPlainDosName(asData);
        if (dataTemporary || platform::DosFs::IsLeftoverTemporary(name)) fs->Delete(Joined(folder, name));
    }
}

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

int ReadDataImage(const PathText& path, uint8_t* image, long& fileSize, BlockProgress progress) {
    fileSize = 0;
    platform::DosFs* fs = Fs();
    const std::string_view name = TrimRight(path.view());
    if (!fs) return readresult::kNotOpened;
    const int handle = fs->Open(name, platform::DosFs::Mode::Read, kNoLinks);
    if (handle == -platform::doserr::IsLink) return readresult::kIsLink;
    if (handle < 0) return readresult::kNotOpened;
    fileSize = std::max(0L, fs->Size(handle));
    // The buffer holds one image: what a longer file has beyond it is not
    // read at all.
    const long toRead = std::min<long>(fileSize, codeplug::kImageSize);
    const int total = static_cast<int>(toRead / kDataBlockSize);
    if (progress) progress(0, total);
    long offset = 0;
    while (offset < toRead) {
        const int block = static_cast<int>(offset / kDataBlockSize) + 1;
        if (progress) progress(block, total);
        const int want = static_cast<int>(std::min<long>(kDataBlockSize, toRead - offset));
        const int got = fs->Read(handle, image + offset, want);
        if (got <= 0) break;  // the file shrank under us: what was read stays
        offset += got;
    }
    if (progress) progress(-1, total);
    fs->Close(handle);
    return readresult::kRead;
}

bool IsWholeImageOf(const std::vector<uint8_t>& present, const uint8_t* image, uint16_t count) {
    if (count != codeplug::kImageSize || present.size() != count) return false;
    const uint8_t* p = present.data();
    if (codeplug::CheckIdentificationText(p, codeplug::off::kIdText) ||
        codeplug::CheckIdentificationText(p, codeplug::off::kExtIdText))
        return false;
    for (const codeplug::ChecksumRange& r :
         {codeplug::kMobChecksumRange, codeplug::kTuning1ChecksumRange, codeplug::kTuning2ChecksumRange,
          codeplug::kPairChecksumRange, codeplug::kExtChecksumRange, codeplug::kScanChecksumRange})
        if (codeplug::ComputeImageChecksum(p, r.first, r.count) != p[r.at]) return false;
    return std::equal(p + codeplug::off::kSerial, p + codeplug::off::kSerial + codeplug::off::kSerialLength,
                      image + codeplug::off::kSerial);
}

int WriteDataImage(const uint8_t* image, const PathText& path, uint16_t count, bool retirePrevious,
                   LockNotice notice, BlockProgress progress, std::string* keptAside) {
    if (keptAside) keptAside->clear();
    platform::DosFs* fs = Fs();
    if (!fs) return writeresult::kNotCreated;
    std::string_view folder, name;
    SplitPath(TrimRight(path.view()), folder, name);
    if (!IsPlainDosName(name)) return writeresult::kNotCreated;

    FolderLock lock(folder, notice);
    if (lock.Busy()) return writeresult::kBusy;
    if (lock.Held()) RemoveLeftoverTemporaries(folder);

    std::string temporary(name);
    temporary[0] = '~';
    const std::string tempPath = Joined(folder, temporary);
    const std::string finalPath = Joined(folder, name);
    // A link under the data file's name is refused before anything is
    // written: its target is neither copied into the "B" generation nor
    // replaced.
    if (const int probe = fs->Open(finalPath, platform::DosFs::Mode::Read, kNoLinks); probe >= 0)
        fs->Close(probe);
    else if (probe == -platform::doserr::IsLink)
        return writeresult::kIsLink;
    // The temporary name is the program's own: a link left there is removed,
    // never written through.
    int handle = fs->Create(tempPath, kNoLinks);
    if (handle == -platform::doserr::IsLink && fs->Delete(tempPath) == 0) handle = fs->Create(tempPath, kNoLinks);
    if (handle < 0) return writeresult::kNotCreated;

    const int total = count / kDataBlockSize;
    if (progress) progress(0, total);
    bool failed = false;
    int offset = 0;
    while (offset < count) {
        const int block = offset / kDataBlockSize + 1;
        if (progress) progress(block, total);
        const int want = std::min<int>(kDataBlockSize, count - offset);
        // A full disk gives a short count, not an error: anything but the
        // whole block is a failed write.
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
    // or new.  Only a whole image of this radio becomes the "B" file, so the
    // "B" file is always a codeplug the radio had: a damaged present file
    // (cut short, emptied, overwritten, another radio's) is kept aside
    // under a name that says so, and the "B" file stays as it was.
    if (retirePrevious && fs->FileExists(finalPath)) {
        std::vector<uint8_t> present;
        const int read = fs->ReadWholeFile(finalPath, present, kNoLinks);
        if (read == -platform::doserr::IsLink) {
            fs->Delete(tempPath);
            return writeresult::kIsLink;
        }
        std::string previous(name);
        if (read == 0 && IsWholeImageOf(present, image, count)) {
            previous[0] = 'B';
        } else {
            previous += kDamagedSuffix;
            if (keptAside) *keptAside = previous;
        }
        if (read != 0 || fs->WriteFileAtomic(Joined(folder, previous), present) != 0) {
            if (keptAside) keptAside->clear();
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
