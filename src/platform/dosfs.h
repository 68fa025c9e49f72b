// DOS files on host folders: drive letters mapped to host folders, DOS paths
// with '\', each path component matched without regard to case, new names
// created as given.  A path never leaves its drive's folder.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS error codes the file operations give back (negated as results).
namespace doserr {
constexpr int FileNotFound = 2, PathNotFound = 3, TooManyOpen = 4, AccessDenied = 5;
constexpr int InvalidHandle = 6, InvalidDrive = 15, WriteFault = 29, ReadFault = 30;
constexpr int LockViolation = 33;
constexpr int FileExists = 80;
constexpr int DiskFull = 39;  // not a DOS 2 code; used for a full disk on write
// Not a DOS code: the name is a symbolic link, which an open that refuses
// links does not follow.
constexpr int IsLink = 0x100;
}  // namespace doserr

class DosFs {
public:
    DosFs();
    ~DosFs();

    void MapDrive(char letter, std::string hostDir, bool removable = false);
    // 0 = A:, 1 = B:, 2 = C:, ...
    int CurrentDrive() const { return currentDrive_; }
    void SetCurrentDrive(int drive) { currentDrive_ = drive; }

    // The host path of a DOS path ("C:\QX71\X.DAT", "X.DAT", "\DIR"); relative
    // paths start at the drive's root (the program's current directory).
    // Existing components are matched without regard to case; missing ones
    // are taken as given.  nullopt: unknown drive, or the path leaves the
    // drive's folder.
    std::optional<std::string> HostPath(std::string_view dosPath) const;

    enum class Mode { Read, Write, ReadWrite };
    // Links::Refuse: a name that is a symbolic link is not followed; the
    // operation gives -IsLink and touches neither the link nor what it
    // points at (the archive's files: in a shared folder a link could lead
    // a save to copy or overwrite a file of the bench user's elsewhere).
    // Nor is anything but a plain file opened then (a pipe or a device in
    // its place gives -AccessDenied at once instead of holding the program).
    enum class Links { Follow, Refuse };
    // Handles >= 0, or a negative DOS error code.
    int Open(std::string_view dosPath, Mode mode, Links links = Links::Follow);
    int Create(std::string_view dosPath, Links links = Links::Follow);  // truncates
    int Read(int handle, void* buf, int n);          // bytes read or -error
    int Write(int handle, const void* buf, int n);   // bytes written or -error
    long Seek(int handle, long offset, int whence);  // SEEK_SET/CUR/END; new position or -error
    long Size(int handle);
    int Close(int handle);
    int Rename(std::string_view from, std::string_view to);
    // Rename that takes the place of an existing `to` in one step (the host
    // rename): a reader sees the old file or the new one, never neither.
    int Replace(std::string_view from, std::string_view to);
    // DOS commit file: what was written reaches the disk.  0 or -error.
    int Commit(int handle);
    // DOS lock and unlock of a byte range of an open file, an advisory lock
    // that every program sharing the folder sees (a network drive passes it
    // on to the file server).  As DOS does, a range another program holds
    // is refused at once with -LockViolation: the caller waits on the
    // program's clock and tries again.  The handle must be open for
    // writing.  Closing the handle releases its locks.
    int Lock(int handle, long offset, long length);
    int Unlock(int handle, long offset, long length);
    int Delete(std::string_view dosPath);
    bool FileExists(std::string_view dosPath) const;
    bool DirectoryExists(std::string_view dosPath) const;
    int MakeDirectory(std::string_view dosPath);

    // Whole-file helpers: 0 or a negative DOS error code.  WriteFileAtomic writes a new file beside the old,
    // flushes it and renames it over, so a crash never leaves half a file.
    // The new file of WriteFileAtomic is never written through a link of
    // its temporary name; the rename then takes the place of the name
    // itself, a link too, never of what a link points at.
    int ReadWholeFile(std::string_view dosPath, std::vector<uint8_t>& out, Links links = Links::Follow) const;
    int WriteFileAtomic(std::string_view dosPath, const std::vector<uint8_t>& bytes);
    // A new file with these bytes, only where no file of that name exists:
    // written and flushed beside it, then linked into place, so another
    // program sees no file or the whole one.  -FileExists when there is
    // one already (it is left as it is).  The look for an existing file and
    // the link that puts the new one in place are apart; between them a
    // Create fault's `watch` runs (a test makes the other bench's file
    // there): the link then fails and that file stays as the other made it.
    int CreateFileExclusive(std::string_view dosPath, const std::vector<uint8_t>& bytes);
    // The names of the plain files in a DOS folder ("" = the drive's root).
    std::vector<std::string> FileNames(std::string_view dosFolder) const;
    // Host files that WriteFileAtomic and CreateFileExclusive leave beside
    // their target when the program is stopped in the middle: true for
    // such a name.
    static bool IsLeftoverTemporary(std::string_view hostName);

    // Faults for tests, in the file layer itself: the next `skip`+1-th
    // operation of the kind on a file whose name (the last component, any
    // case) is `name` fails with the DOS error, or, for a write, puts only
    // `shortBy` bytes fewer than asked and reports that count, as DOS does
    // on a full disk.  FreeSpace faults name the drive letter ("C"): the
    // drive is not ready (error set) or has `freeBytes` free.  `watch`, when
    // given, runs as the operation starts (a test looks at the screen at
    // that moment); an Open, Create or Write with neither an error nor a
    // short count then goes on as usual.
    struct Fault {
        enum class Op { Open, Create, Write, FreeSpace } op = Op::Open;
        std::string name;
        int error = 0;
        int shortBy = 0;
        int skip = 0;
        uint64_t freeBytes = 0;
        std::function<void()> watch = nullptr;
    };
    void InjectFault(Fault fault);

    // Free space on a drive (0 = default drive, 1 = A:, ...), from the host.
    std::optional<uint64_t> FreeBytes(int drive) const;
    // 0xF8 fixed, 0xF0 for a drive declared removable; nullopt: no drive.
    std::optional<uint8_t> MediaDescriptor(int drive) const;

    // Program files (the help file, the module files) that a read looks for
    // in these host folders when the current drive does not have them: the
    // installed program folder.
    void SetProgramFolders(std::vector<std::string> folders);
    // The host folder of a bare program-file name: the drive's own copy when
    // it has one, else the first program folder that has it; nullopt if none.
    std::optional<std::string> FindProgramFile(std::string_view name) const;
    // A folder this DosFs made for itself (the test drive): removed with it.
    void RemoveOnDestroy(std::string hostDir);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int currentDrive_ = 2;
};

}  // namespace platform
