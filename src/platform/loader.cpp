/*
 * Finds a module's file, checks it, maps it with dlopen and keeps the table its entry function
 * returns. Load resolves the path and compares a stamp of the file with the one stored for that
 * slot; a match ends the call at once. Otherwise the slot is emptied, the ELF headers are checked
 * twice, by path and then on the descriptor that gets mapped, and the slot is filled only after
 * the last step succeeds. Replaced modules go to the retired lists and stay mapped until
 * UnloadAll, so a reload does not pull code from under a running caller.
 */
#include "platform/loader.h"
#include "platform/program_files.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int kMissing = 1, kOpenFailed = 2, kTruncated = 3, kReadFailed = 4, kNotAModule = 5;
constexpr const char* kEntrySymbol = "qx71_module_entries";

// Reads exactly n bytes at offset; false on a read error.
bool ReadAt(int fd, void* buf, std::size_t n, off_t offset, std::size_t& got) {
    // End of file is no error: the result is true with got below n, so callers must compare got
    // themselves.
    got = 0;
    auto* p = static_cast<uint8_t*>(buf);
    while (got < n) {
        const ssize_t r = pread(fd, p + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// Divides before it multiplies, so that huge header values cannot wrap around. With offset 64,
// nine entries of 56 bytes and size 500, (500 - 64) / 56 gives 7, and 9 is refused; at size 568
// the table ends exactly at the end and fits.
bool Fits(uint64_t offset, uint64_t count, uint64_t each, uint64_t size) {
    if (count == 0) return true;
    if (offset > size) return false;
    if (each != 0 && count > (size - offset) / each) return false;
    return offset + count * each <= size;
}

// The ELF checks before dlopen: a file that its own headers say is longer
// than it is would otherwise be mapped and crash the program on first use.
int CheckElf(int fd, uint64_t size) {
    Elf64_Ehdr eh{};
    std::size_t got = 0;
    if (!ReadAt(fd, &eh, sizeof eh, 0, got)) return kReadFailed;
    // The order of tests picks the code: a 3-byte file is no module (5), while a 10-byte file with
    // the right magic is cut short (3).
    if (got < SELFMAG || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return kNotAModule;
    if (got < EI_NIDENT) return kTruncated;
    if (eh.e_ident[EI_CLASS] != ELFCLASS64) return kNotAModule;  // not for this machine
    if (got < sizeof eh) return kTruncated;
    if (eh.e_type != ET_DYN) return kNotAModule;
    // The loop below steps by sizeof(Elf64_Phdr), so another entry size would read the wrong
    // places.
    if (eh.e_phnum == 0 || eh.e_phentsize != sizeof(Elf64_Phdr)) return kNotAModule;
    if (!Fits(eh.e_phoff, eh.e_phnum, eh.e_phentsize, size)) return kTruncated;
    if (eh.e_shnum != 0 && !Fits(eh.e_shoff, eh.e_shnum, eh.e_shentsize, size)) return kTruncated;
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph{};
        if (!ReadAt(fd, &ph, sizeof ph, static_cast<off_t>(eh.e_phoff + i * sizeof ph), got))
            return kReadFailed;
        if (got < sizeof ph) return kTruncated;
        // Only PT_LOAD segments are mapped from the file, so only their file bytes must lie within
        // it.
        if (ph.p_type == PT_LOAD && !Fits(ph.p_offset, 1, ph.p_filesz, size)) return kTruncated;
    }
    return 0;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string Loader::FileName(int module) {
    return module >= 1 && module <= 2 ? kModuleFileNames[module - 1] : std::string();
}

int Loader::CheckFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return kMissing;
    // Tested before open, which would block on a FIFO that has no writer.
    if (!S_ISREG(st.st_mode)) return kNotAModule;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kOpenFailed;
    struct stat fst {};
    int rc = fstat(fd, &fst) != 0 ? kReadFailed : CheckElf(fd, static_cast<uint64_t>(fst.st_size));
    close(fd);
    return rc;
}

Loader::~Loader() { UnloadAll(); }

void Loader::UnloadAll() {
    for (int i = 0; i < 3; ++i) {
        // Unmapped before its descriptor is closed. The slot is then reset, so a second call, such
        // as the destructor's, finds nothing to close.
        if (handles_[i]) dlclose(handles_[i]);
        if (descriptors_[i] >= 0) close(descriptors_[i]);
        handles_[i] = nullptr;
        descriptors_[i] = -1;
        entries_[i] = nullptr;
        stamps_[i] = FileStamp{};
    }
    for (void* h : retired_) dlclose(h);
    retired_.clear();
    for (int fd : retiredDescriptors_) close(fd);
    retiredDescriptors_.clear();
}

// Empties the slot without unmapping anything. The descriptor stays open too, so its number, and
// with it the /proc name, cannot be reused for a later load.
void Loader::Forget(int module) {
    if (handles_[module]) retired_.push_back(handles_[module]);
    if (descriptors_[module] >= 0) retiredDescriptors_.push_back(descriptors_[module]);
    descriptors_[module] = -1;
    handles_[module] = nullptr;
    entries_[module] = nullptr;
    stamps_[module] = FileStamp{};
}

int Loader::Load(int module, const std::string& given) {
    if (module < 1 || module > 2) return kMissing;

    std::string path = given;
    if (path.empty()) {
        const std::string name = FileName(module);
        for (const std::string& folder : programFolders_) {
            // An empty folder would turn the candidate into a file in the root directory.
            if (folder.empty()) continue;
            const std::string candidate = folder + "/" + name;
            if (Exists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    if (path.empty()) {
        Forget(module);
        return kMissing;
    }

    // A path with a '/' so that dlopen never searches the library path.
    char* real = realpath(path.c_str(), nullptr);
    // Symbolic links are resolved here, so a link turned to another file changes the stamp. If
    // realpath fails, the given path goes on to the stat below.
    const std::string full = real ? real : path;
    std::free(real);

    struct stat st {};
    if (stat(full.c_str(), &st) != 0) {
        Forget(module);
        return kMissing;
    }
    const FileStamp stamp{full,
                          static_cast<unsigned long long>(st.st_dev),
                          static_cast<unsigned long long>(st.st_ino),
                          static_cast<unsigned long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec),
                          static_cast<long long>(st.st_mtim.tv_nsec)};
    if (handles_[module] && stamps_[module] == stamp) return 0;
    // From here on a failure leaves the module unloaded; the old one does not come back.
    Forget(module);

    if (int rc = CheckFile(full); rc != 0) return rc;
    // The system's loader hands back a module it already holds under the
    // same name, even when the file is a new one (a module replaced while
    // the program runs).  Opened through a descriptor of its own, kept open
    // while the module is mapped, each load has a name of its own.
    const int fd = open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kOpenFailed;
    // The file checked is the file mapped, even if it was replaced between.
    struct stat fst {};
    if (int rc = fstat(fd, &fst) != 0 ? kReadFailed : CheckElf(fd, static_cast<uint64_t>(fst.st_size));
        rc != 0) {
        close(fd);
        return rc;
    }
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    void* handle = Exists(byDescriptor) ? dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL)
                                        : dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        close(fd);
        return kNotAModule;
    }
    using EntriesFn = const void* (*)();
    auto fn = reinterpret_cast<EntriesFn>(dlsym(handle, kEntrySymbol));
    if (!fn) {
        dlclose(handle);
        close(fd);
        return kNotAModule;
    }
    const void* table = fn();
    // A null table is refused, so a null from Entries means that nothing is loaded.
    if (!table) {
        dlclose(handle);
        close(fd);
        return kNotAModule;
    }
    handles_[module] = handle;
    descriptors_[module] = fd;
    entries_[module] = table;
    // The stamp was taken before the file was opened. If the file was replaced in between, the
    // next Load sees a difference and loads again.
    stamps_[module] = stamp;
    return 0;
}

const std::string& Loader::LoadedFrom(int module) const {
    static const std::string kNone;
    if (module < 1 || module > 2) return kNone;
    // The reference is to the slot itself, so its text changes with the next reload or UnloadAll.
    return stamps_[module].path;
}

const void* Loader::Entries(int module) const {
    if (module < 1 || module > 2) return nullptr;
    return entries_[module];
}

}  // namespace platform
