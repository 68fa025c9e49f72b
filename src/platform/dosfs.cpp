/*
 * Carries out DOS-style file calls on mapped host folders through POSIX calls. Operations that
 * take a DOS path first resolve it with HostPath, which needs the drive to be mapped already;
 * failures come back as negated DOS codes, translated from errno where the host call set it.
 * Opened descriptors are kept in a fixed table, and the handle-based calls look theirs up with
 * Slot. The whole-file helpers use their own descriptors and take no handle; the two that write
 * fill a temporary neighbour, flush it and then put it under the final name. Faults injected by
 * tests are taken just before the host operation they stand for.
 */
#include "platform/dosfs.h"
#include "platform/program_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

namespace platform {

namespace {

constexpr int kFirstHandle = 5;  // 0-4 are the DOS standard devices
// Counts the slots, not the highest handle: with the first handle at 5, the last one is 24.
constexpr int kMaxHandles = 20;
// The host name ending of the files written beside their target.
constexpr std::string_view kTemporarySuffix = ".qx71-new";

// Files the program ships beside itself; a read finds them in the installed
// program folder when the current drive has no copy.

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are also what lets the loop index `b` by the positions of `a`.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of `component` as it stands in host folder `dir`: the exact name
// if present, else the first entry equal without regard to case.
std::optional<std::string> MatchInFolder(const std::string& dir, const std::string& component) {
    struct stat st {};
    const std::string exact = dir + "/" + component;
    // lstat, so that a link whose target is gone still counts as present. An exact hit also saves
    // reading the folder.
    if (lstat(exact.c_str(), &st) == 0) return component;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be read counts as having no match; HostPath then keeps the name as
    // given.
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (struct dirent* e = readdir(d)) {
        // The host sets the order of entries, so asking for "X.dat" where both "x.dat" and "X.DAT"
        // exist may give either.
        if (SameIgnoringCase(e->d_name, component)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// Gives a positive DOS code, which callers negate. Pass errno on before another host call can
// change it.
int DosErrorOf(int err, bool parentExists) {
    switch (err) {
        // The host has one error for both cases. Only here does `parentExists` matter: a missing
        // file in an existing folder is 2, a missing folder is 3.
        case ENOENT: return parentExists ? doserr::FileNotFound : doserr::PathNotFound;
        case ENOTDIR: return doserr::PathNotFound;
        case EMFILE:
        case ENFILE: return doserr::TooManyOpen;
        case ENOSPC:
        case EDQUOT: return doserr::DiskFull;
        case EIO: return doserr::ReadFault;
        default: return doserr::AccessDenied;
    }
}

// stat follows links, so a link to a folder counts as a folder.
bool IsDirectory(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows links too: a link to a plain file passes. Callers that refuse links therefore ask
// IsLinkHost as well.
bool IsRegularFile(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/d/SUB/X.DAT" gives "/d/SUB"; a name without a slash lies in the working directory.
std::string ParentOf(const std::string& host) {
    const auto slash = host.rfind('/');
    return slash == std::string::npos ? std::string(".") : host.substr(0, slash);
}

// The DOS error of a failed open: a link refused is named as one.
bool IsLinkHost(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int OpenErrorOf(int err, const std::string& host, DosFs::Links links) {
    // ELOOP can also come from links among the parent folders, so the name itself is looked at
    // before it is reported as a link.
    if (links == DosFs::Links::Refuse && (err == ELOOP || err == EMLINK) && IsLinkHost(host)) return doserr::IsLink;
    return DosErrorOf(err, IsDirectory(ParentOf(host)));
}

// open(2) of a host file; with Links::Refuse also only a plain file: a pipe
// or a device put in its place would hold the program at the open or the
// first read, so the open does not wait and the opened file is looked at.
int OpenHost(const std::string& host, int flags, DosFs::Links links, mode_t mode = 0) {
    if (links == DosFs::Links::Follow) return open(host.c_str(), flags, mode);
    const int fd = open(host.c_str(), flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) return fd;
    struct stat st {};
    // The check is made on the open descriptor, not the name, so it judges the very file that
    // later reads will use even if the name changes meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        // Set after close, which may itself change errno. OpenErrorOf turns it into AccessDenied.
        errno = EACCES;
        return -1;
    }
    // O_NONBLOCK was wanted for the open alone; the descriptor goes on in ordinary blocking mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

struct DosFs::Impl {
    struct Drive {
        std::string hostDir;
        bool removable = false;
    };
    // Keyed by upper-case letter. MapDrive and HostPath both convert to upper case, or lookups
    // would miss.
    std::map<char, Drive> drives;
    // -1 marks a free slot. Entry i of `fds` and of `names` describe the same handle, i + 5.
    int fds[kMaxHandles];
    std::string names[kMaxHandles];  // the last component of each open file
    std::vector<Fault> faults;
    std::vector<std::string> programFolders;
    // Empty means that the destructor removes nothing.
    std::string removeDir;

    Impl() {
        // Needed before the first Adopt or Slot: any value of 0 or more would pass for an open
        // descriptor.
        for (int& fd : fds) fd = -1;
    }
    // Gives nullptr for a number outside 5 to 24 and for a closed handle. The result points into
    // the table so that Close can free the slot through it.
    int* Slot(int handle) {
        const int i = handle - kFirstHandle;
        if (i < 0 || i >= kMaxHandles || fds[i] < 0) return nullptr;
        return &fds[i];
    }
    // Makes no range check of its own; call it only once Slot has accepted the handle, as Write
    // does.
    std::string& NameOf(int handle) { return names[handle - kFirstHandle]; }
    // The injected fault for this operation on this host file, if its turn
    // has come.
    std::optional<Fault> TakeFault(Fault::Op op, const std::string& host) {
        const auto slash = host.rfind('/');
        // Takes a full host path or a bare name. FreeBytes relies on the latter when it passes
        // just a drive letter.
        const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->op != op || !SameIgnoringCase(it->name, name)) continue;
            // With `skip` at 2, two matching operations pass and the third takes the fault. The
            // search ends at the first match, so a second fault for the same operation and name
            // does not count down until the first is used up.
            if (it->skip > 0) {
                --it->skip;
                return std::nullopt;
            }
            Fault f = *it;
            // Erased before `watch` runs, so the callback may use files or inject further faults
            // without meeting this fault again or upsetting the iterator.
            faults.erase(it);
            if (f.watch) f.watch();
            // A fault that only watches lets the operation go on. FreeSpace is excepted because
            // zero free bytes is a result in its own right.
            if (f.watch && op != Fault::Op::FreeSpace && f.error == 0 && f.shortBy == 0) return std::nullopt;
            return f;
        }
        return std::nullopt;
    }
    // Takes ownership of `fd`: it lands in the lowest free slot, or is closed here when all 20 are
    // in use, so callers return the result without any clean-up.
    int Adopt(int fd, const std::string& host = {}) {
        for (int i = 0; i < kMaxHandles; ++i) {
            if (fds[i] < 0) {
                fds[i] = fd;
                // Callers pass the full host path; TakeFault cuts it down to the last component
                // when it compares.
                names[i] = host;
                return i + kFirstHandle;
            }
        }
        close(fd);
        return -doserr::TooManyOpen;
    }
};

DosFs::DosFs() : impl_(std::make_unique<Impl>()) {}

DosFs::~DosFs() {
    // Open files are closed before their folder may be removed below.
    for (int fd : impl_->fds)
        if (fd >= 0) close(fd);
    if (!impl_->removeDir.empty()) {
        std::error_code ec;
        // The overload with an error code reports a failed removal in `ec` instead of throwing out
        // of the destructor; the result is ignored.
        std::filesystem::remove_all(impl_->removeDir, ec);
    }
}

void DosFs::RemoveOnDestroy(std::string hostDir) { impl_->removeDir = std::move(hostDir); }

void DosFs::MapDrive(char letter, std::string hostDir, bool removable) {
    const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    while (hostDir.size() > 1 && hostDir.back() == '/') hostDir.pop_back();
    if (hostDir.empty()) hostDir = ".";
    // Mapping a letter again replaces its folder. Handles already open keep their files, as they
    // hold descriptors and not paths.
    impl_->drives[l] = Impl::Drive{std::move(hostDir), removable};
}

void DosFs::SetProgramFolders(std::vector<std::string> folders) {
    impl_->programFolders = std::move(folders);
}

// With C: mapped to /d, "c:\SUB\..\X.DAT" collects SUB, drops it at "..", collects X.DAT and gives
// /d/X.DAT. Nothing needs to exist for a path to resolve.
std::optional<std::string> DosFs::HostPath(std::string_view dosPath) const {
    char letter = static_cast<char>('A' + currentDrive_);
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(dosPath[0]))) return std::nullopt;
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
        dosPath.remove_prefix(2);
    }
    auto it = impl_->drives.find(letter);
    if (it == impl_->drives.end()) return std::nullopt;

    // Components first, so that ".." is judged against the drive's root and
    // never against the host folders above it.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is inclusive: a path ending in a separator gets one last, empty component, which
    // is skipped, and `start` then passes the end.
    while (start <= dosPath.size()) {
        std::size_t end = dosPath.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = dosPath.size();
        std::string_view part = dosPath.substr(start, end - start);
        // Host calls take C strings, so a zero byte would silently cut the path short there.
        if (part.find('\0') != std::string_view::npos) return std::nullopt;
        if (part == "..") {
            // Climbing above the root is an error, not ignored: "\SUB\..\.." gives nullopt.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            // Empty components come from leading, doubled or trailing separators. Dropping them
            // makes "\X.DAT" and "X.DAT" the same path.
            parts.emplace_back(part);
        }
        start = end + 1;
    }

    std::string host = it->second.hostDir;
    bool matching = true;  // once a folder is missing, the rest is taken as given
    for (const std::string& part : parts) {
        std::string name = part;
        if (matching) {
            // Each component is matched in the host folder built so far, so the host spelling of
            // one folder is settled before the next is searched.
            if (auto m = MatchInFolder(host, part))
                name = *m;
            else
                matching = false;
        }
        host += "/";
        host += name;
    }
    return host;
}

std::optional<std::string> DosFs::FindProgramFile(std::string_view name) const {
    if (auto host = HostPath(name); host && IsRegularFile(*host)) return host;
    bool known = false;
    // The whole argument is compared with the list, so only a listed name is ever sought in the
    // program folders.
    for (std::string_view f : kProgramFiles) known = known || SameIgnoringCase(f, name);
    if (!known) return std::nullopt;
    for (const std::string& folder : impl_->programFolders) {
        if (auto m = MatchInFolder(folder, std::string(name))) {
            std::string host = folder + "/" + *m;
            // A folder or other entry of that name does not end the search; the next program
            // folder is tried.
            if (IsRegularFile(host)) return host;
        }
    }
    return std::nullopt;
}

int DosFs::Open(std::string_view dosPath, Mode mode, Links links) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    // A link refused is not looked past either: no program file stands in.
    if (mode == Mode::Read && !IsRegularFile(*host) && !(links == Links::Refuse && IsLinkHost(*host))) {
        // When no program file is found `host` stays as it was, and the open below reports the
        // error for the drive's own path.
        if (auto p = FindProgramFile(dosPath)) host = p;
    }
    // The host would let a folder be opened for reading. A refused link to a folder passes this
    // test so that OpenHost can report it as a link.
    if (IsDirectory(*host) && !(links == Links::Refuse && IsLinkHost(*host))) return -doserr::AccessDenied;
    // Taken after a program file may have stood in, so the fault is matched against the file that
    // will be opened.
    if (auto f = impl_->TakeFault(Fault::Op::Open, *host)) return -f->error;
    const int flags = mode == Mode::Read ? O_RDONLY : mode == Mode::Write ? O_WRONLY : O_RDWR;
    const int fd = OpenHost(*host, flags | O_CLOEXEC, links);
    if (fd < 0) return -OpenErrorOf(errno, *host, links);
    return impl_->Adopt(fd, *host);
}

int DosFs::Create(std::string_view dosPath, Links links) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    if (IsDirectory(*host) && !(links == Links::Refuse && IsLinkHost(*host))) return -doserr::AccessDenied;
    if (auto f = impl_->TakeFault(Fault::Op::Create, *host)) return -f->error;
    // Opened for reading and writing, so the new file can be read back through the same handle.
    // The process umask trims the 0666.
    const int fd = OpenHost(*host, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, links, 0666);
    if (fd < 0) return -OpenErrorOf(errno, *host, links);
    return impl_->Adopt(fd, *host);
}

int DosFs::Read(int handle, void* buf, int n) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    if (n <= 0) return 0;
    int total = 0;
    auto* p = static_cast<uint8_t*>(buf);
    // One host read may give fewer bytes than asked, so the loop goes on; a short result then
    // means end of file, or an error after some data.
    while (total < n) {
        const ssize_t got = read(*fd, p + total, static_cast<size_t>(n - total));
        if (got < 0) {
            if (errno == EINTR) continue;
            // Bytes already in the buffer are reported ahead of the error.
            return total > 0 ? total : -doserr::ReadFault;
        }
        if (got == 0) break;
        total += static_cast<int>(got);
    }
    return total;
}

int DosFs::Write(int handle, const void* buf, int n) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    // Writes nothing and leaves the length of the file alone. It comes before the fault lookup, so
    // an empty write does not use up a fault.
    if (n <= 0) return 0;
    if (auto f = impl_->TakeFault(Fault::Op::Write, impl_->NameOf(handle))) {
        if (f->error != 0) return -f->error;
        // A request for 100 bytes with `shortBy` 30 writes 70 and returns 70; the count never
        // falls below zero.
        n = std::max(0, n - f->shortBy);
    }
    int total = 0;
    const auto* p = static_cast<const uint8_t*>(buf);
    while (total < n) {
        const ssize_t put = write(*fd, p + total, static_cast<size_t>(n - total));
        if (put < 0) {
            if (errno == EINTR) continue;
            // DOS reports a full disk as a short write; nothing written at
            // all is an error the caller cannot miss.
            if (total > 0) return total;
            return -(errno == ENOSPC || errno == EDQUOT ? doserr::DiskFull : doserr::WriteFault);
        }
        total += static_cast<int>(put);
    }
    return total;
}

long DosFs::Seek(int handle, long offset, int whence) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    // Keeps other `whence` values that the host may know from reaching lseek.
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -doserr::AccessDenied;
    const off_t pos = lseek(*fd, static_cast<off_t>(offset), whence);
    // A position before the start of the file, for one, ends here. Going past the end is allowed
    // and does not lengthen the file until something is written there.
    if (pos < 0) return -doserr::AccessDenied;
    return static_cast<long>(pos);
}

// Asks the host about the descriptor, so the file position does not move.
long DosFs::Size(int handle) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    struct stat st {};
    if (fstat(*fd, &st) != 0) return -doserr::ReadFault;
    return static_cast<long>(st.st_size);
}

int DosFs::Close(int handle) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    // Closed once and not tried again: the slot is freed whatever the result, so a handle whose
    // close reported an error is no longer valid either.
    const int rc = close(*fd);
    *fd = -1;
    return rc == 0 ? 0 : -doserr::WriteFault;
}

int DosFs::Rename(std::string_view from, std::string_view to) {
    auto a = HostPath(from);
    // Matched without regard to case, so renaming "x.dat" to "X.DAT" finds the existing file as
    // its own target and is refused.
    auto b = HostPath(to);
    if (!a || !b) return -doserr::PathNotFound;
    struct stat st {};
    // lstat, because rename moves a link itself; one whose target is gone can still be renamed.
    if (lstat(a->c_str(), &st) != 0) return -DosErrorOf(errno, IsDirectory(ParentOf(*a)));
    // DOS never renames over an existing file.
    if (lstat(b->c_str(), &st) == 0) return -doserr::AccessDenied;
    if (!IsDirectory(ParentOf(*b))) return -doserr::PathNotFound;
    if (rename(a->c_str(), b->c_str()) != 0) return -DosErrorOf(errno, true);
    return 0;
}

int DosFs::Replace(std::string_view from, std::string_view to) {
    auto a = HostPath(from);
    // An existing target keeps its host spelling: replacing "X.DAT" where the folder holds "x.dat"
    // leaves a file named "x.dat".
    auto b = HostPath(to);
    if (!a || !b) return -doserr::PathNotFound;
    struct stat st {};
    if (lstat(a->c_str(), &st) != 0) return -DosErrorOf(errno, IsDirectory(ParentOf(*a)));
    if (IsDirectory(*b)) return -doserr::AccessDenied;
    if (rename(a->c_str(), b->c_str()) != 0) return -DosErrorOf(errno, IsDirectory(ParentOf(*b)));
    return 0;
}

int DosFs::Commit(int handle) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    // EINVAL says that this kind of file cannot be flushed, which counts as done.
    if (fsync(*fd) != 0 && errno != EINVAL) return -doserr::WriteFault;
    return 0;
}

namespace {

// Open-file-description locks: they belong to the handle, so two handles of
// one process exclude each other as two programs do, and closing the handle
// lets go.  A network file system forwards them to the server.
int SetRangeLock(int fd, short type, long offset, long length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    // The kernel demands zero here for this kind of lock.
    fl.l_pid = 0;
    // F_OFD_SETLK does not wait: a range held through another open fails at once.
    return fcntl(fd, F_OFD_SETLK, &fl);
}

// Writes every byte to the new file, flushes it to the disk and closes it:
// 0, or the DOS error of the first step that failed (a full disk is named
// so).  The handle is closed either way.
int WriteWholeNewFile(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    int error = 0;
    // The host may take only part of the data at a time; `done` carries the position on. Empty
    // content skips the loop and still gets flushed and closed.
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno == ENOSPC || errno == EDQUOT ? doserr::DiskFull : doserr::WriteFault;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (!error && fsync(fd) != 0) error = doserr::WriteFault;
    // Closes after a failed write or flush too, but the earlier error is the one kept.
    if (close(fd) != 0 && !error) error = doserr::WriteFault;
    return error;
}

// A new name in the folder lasts a power cut only once the folder is flushed.
void SyncFolder(const std::string& dir) {
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures are ignored: by now the file is in place under its name, and the callers report
    // success regardless.
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

}  // namespace

int DosFs::Lock(int handle, long offset, long length) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    // To the host a length of zero means up to the end of the file, however far it grows, so it is
    // refused like a negative one.
    if (offset < 0 || length <= 0) return -doserr::AccessDenied;
    for (;;) {
        if (SetRangeLock(*fd, F_WRLCK, offset, length) == 0) return 0;
        // Only an interrupted call is repeated. Any other failure gives LockViolation, so a handle
        // not open for writing looks the same as a range in use.
        if (errno != EINTR) return -doserr::LockViolation;
    }
}

int DosFs::Unlock(int handle, long offset, long length) {
    int* fd = impl_->Slot(handle);
    if (!fd) return -doserr::InvalidHandle;
    if (offset < 0 || length <= 0) return -doserr::AccessDenied;
    if (SetRangeLock(*fd, F_UNLCK, offset, length) != 0) return -doserr::LockViolation;
    return 0;
}

int DosFs::Delete(std::string_view dosPath) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    if (IsDirectory(*host)) return -doserr::AccessDenied;
    // unlink removes a link itself and leaves its target. The test above follows links, so a link
    // to a folder is refused.
    if (unlink(host->c_str()) != 0) return -DosErrorOf(errno, IsDirectory(ParentOf(*host)));
    return 0;
}

bool DosFs::FileExists(std::string_view dosPath) const {
    auto host = HostPath(dosPath);
    // Looks at the drive alone: a program file that Open would find in the program folders can be
    // reported here as absent.
    return host && IsRegularFile(*host);
}

bool DosFs::DirectoryExists(std::string_view dosPath) const {
    auto host = HostPath(dosPath);
    return host && IsDirectory(*host);
}

int DosFs::MakeDirectory(std::string_view dosPath) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    // Makes only the last component; a missing parent gives PathNotFound. As names match in any
    // case, "sub" is refused where "SUB" exists.
    if (mkdir(host->c_str(), 0777) != 0) {
        if (errno == EEXIST) return -doserr::AccessDenied;
        return -DosErrorOf(errno, IsDirectory(ParentOf(*host)));
    }
    return 0;
}

int DosFs::ReadWholeFile(std::string_view dosPath, std::vector<uint8_t>& out, Links links) const {
    // Emptied first, and again after a failed read, so the caller never gets partial contents
    // together with an error.
    out.clear();
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    if (!IsRegularFile(*host) && !(links == Links::Refuse && IsLinkHost(*host))) {
        if (auto p = FindProgramFile(dosPath)) host = p;
    }
    const int fd = OpenHost(*host, O_RDONLY | O_CLOEXEC, links);
    if (fd < 0) return -OpenErrorOf(errno, *host, links);
    uint8_t buf[8192];
    for (;;) {
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            close(fd);
            out.clear();
            return -doserr::ReadFault;
        }
        if (got == 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    close(fd);
    return 0;
}

int DosFs::WriteFileAtomic(std::string_view dosPath, const std::vector<uint8_t>& bytes) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    const std::string dir = ParentOf(*host);
    if (!IsDirectory(dir)) return -doserr::PathNotFound;
    if (IsDirectory(*host)) return -doserr::AccessDenied;
    // X.DAT is written as X.DAT.qx71-new in the same folder, since a rename cannot cross file
    // systems.
    const std::string temp = *host + std::string(kTemporarySuffix);
    // A link left under the temporary name is replaced, never written through.
    if (IsLinkHost(temp)) unlink(temp.c_str());
    // O_TRUNC lets a temporary file left by an earlier run be reused; O_NOFOLLOW makes the open
    // fail if a link appears there after the test above.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -DosErrorOf(errno, true);
    int error = WriteWholeNewFile(fd, bytes);
    // Comes only after the flush succeeded. Renaming first could leave the final name on a file
    // whose data never reached the disk.
    if (!error && rename(temp.c_str(), host->c_str()) != 0) error = DosErrorOf(errno, true);
    if (error) {
        unlink(temp.c_str());  // the old file stays as it was
        return -error;
    }
    SyncFolder(dir);
    return 0;
}

bool DosFs::IsLeftoverTemporary(std::string_view hostName) {
    // The name must be longer than the suffix, so the bare suffix is no leftover. Names from
    // CreateFileExclusive, such as X.DAT.123.qx71-new, end the same way and pass too.
    return hostName.size() > kTemporarySuffix.size() &&
           hostName.substr(hostName.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

int DosFs::CreateFileExclusive(std::string_view dosPath, const std::vector<uint8_t>& bytes) {
    auto host = HostPath(dosPath);
    if (!host) return -doserr::PathNotFound;
    const std::string dir = ParentOf(*host);
    if (!IsDirectory(dir)) return -doserr::PathNotFound;
    struct stat st {};
    // An early way out that saves writing the file; the link below is what decides. lstat makes a
    // link with no target count as existing.
    if (lstat(host->c_str(), &st) == 0) return -doserr::FileExists;
    if (auto f = impl_->TakeFault(Fault::Op::Create, *host)) return -f->error;
    // Each program its own temporary name, so two benches creating at once
    // never write into one file.
    const std::string temp = *host + "." + std::to_string(getpid()) + std::string(kTemporarySuffix);
    if (IsLinkHost(temp)) unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -DosErrorOf(errno, true);
    int error = WriteWholeNewFile(fd, bytes);
    // Unlike rename, link fails when the name is taken, so another program's file is never
    // replaced.
    if (!error && link(temp.c_str(), host->c_str()) != 0) {
        if (errno == EEXIST) {
            error = doserr::FileExists;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // A share without hard links: the file is made in place, still
            // only where there is none.
            const int nfd = open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (nfd < 0) {
                error = errno == EEXIST ? doserr::FileExists : DosErrorOf(errno, true);
            } else {
                error = WriteWholeNewFile(nfd, bytes);
                // Reached only when O_EXCL let this call create the file, so it never removes one
                // made by somebody else.
                if (error) unlink(host->c_str());
            }
        } else {
            error = DosErrorOf(errno, true);
        }
    }
    // After a successful link this is a second name of the same file, and dropping it leaves the
    // target whole. After a failure it clears away what was written.
    unlink(temp.c_str());
    if (error) return -error;
    SyncFolder(dir);
    return 0;
}

std::vector<std::string> DosFs::FileNames(std::string_view dosFolder) const {
    std::vector<std::string> out;
    // The empty name stands for the root of the current drive.
    auto host = HostPath(dosFolder.empty() ? std::string_view("\\") : dosFolder);
    if (!host || !IsDirectory(*host)) return out;
    DIR* d = opendir(host->c_str());
    if (!d) return out;
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Names come in host order, unsorted. Links to plain files are listed, and so are leftover
        // temporaries, which IsLeftoverTemporary can tell apart.
        if (IsRegularFile(*host + "/" + name)) out.push_back(name);
    }
    closedir(d);
    return out;
}

// Faults are tried in the order they were added.
void DosFs::InjectFault(Fault fault) { impl_->faults.push_back(std::move(fault)); }

std::optional<uint64_t> DosFs::FreeBytes(int drive) const {
    // Two numberings meet here: the argument counts from 1 for A:, `currentDrive_` from 0. So 3
    // and a current drive of 2 both mean C:.
    const int index = drive == 0 ? currentDrive_ : drive - 1;
    auto it = impl_->drives.find(static_cast<char>('A' + index));
    if (it == impl_->drives.end()) return std::nullopt;
    // The drive letter takes the place of a file name, so a fault named "C" matches drive C:.
    if (auto f = impl_->TakeFault(Fault::Op::FreeSpace, std::string(1, it->first))) {
        if (f->error != 0) return std::nullopt;
        return f->freeBytes;
    }
    struct statvfs vfs {};
    if (statvfs(it->second.hostDir.c_str(), &vfs) != 0) return std::nullopt;
    // Counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096 bytes
    // give 4096000. Both are widened before multiplying so that large disks fit.
    return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

std::optional<uint8_t> DosFs::MediaDescriptor(int drive) const {
    const int index = drive == 0 ? currentDrive_ : drive - 1;
    auto it = impl_->drives.find(static_cast<char>('A' + index));
    if (it == impl_->drives.end()) return std::nullopt;
    // Depends only on the flag given to MapDrive; the host is not asked what the medium is.
    return it->second.removable ? uint8_t{0xF0} : uint8_t{0xF8};
}

}  // namespace platform
