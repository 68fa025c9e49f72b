// Loads module n from its file QX71OVL<n>.OVL: the file the overlay check
// found on the program's drive, or else the one in the installed program
// folder.  The files are shared
// objects exporting the C function `qx71_module_entries`, which returns the
// module's entry table.
#pragma once
#include <string>
#include <vector>

namespace platform {

class Loader {
public:
    virtual ~Loader();
    // Loads module n from the file at `path`: the very file the overlay
    // check found on the program's drive.  An empty path looks in the
    // installed program folders (a PC whose drive has no copy).  0 on
    // success; 1 file missing, 2 or 4 read errors, 3 a file shorter than its
    // own headers say, 5 not a usable module.  A module loaded before is
    // checked again: the same file unchanged is ready at once; a file that
    // vanished, changed or moved since is judged (and loaded) anew.
    // (Virtual for the tests' own loader, which hands out tables without
    // files.)
    virtual int Load(int module, const std::string& path);
    int Load(int module) { return Load(module, std::string()); }
    // The entry table of a loaded module (what qx71_module_entries gave).
    virtual const void* Entries(int module) const;
    // The host file a loaded module came from; empty when none is loaded.
    const std::string& LoadedFrom(int module) const;
    // Folders of the installed program, searched when no path is given.
    void SetProgramFolder(std::string folder) { programFolders_ = {std::move(folder)}; }
    void SetProgramFolders(std::vector<std::string> folders) { programFolders_ = std::move(folders); }
    // Close every module (tests, and the launcher at exit).
    void UnloadAll();
    // The file name of module n (program_files.h); empty for another n.
    static std::string FileName(int module);
    // Checks a module file without loading it: 0, or the code Load gives.
    static int CheckFile(const std::string& path);

private:
    // What identifies the file a module came from.
    struct FileStamp {
        std::string path;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    void Forget(int module);

    void* handles_[3] = {nullptr, nullptr, nullptr};
    const void* entries_[3] = {nullptr, nullptr, nullptr};
    FileStamp stamps_[3];
    // Modules replaced by a newer file stay mapped until UnloadAll: their
    // code may still be running (a module runs the overlay check itself).
    std::vector<void*> retired_;
    // The descriptor each mapped module was opened through (its name to
    // the system's loader), open as long as the module is mapped.
    int descriptors_[3] = {-1, -1, -1};
    std::vector<int> retiredDescriptors_;
    std::vector<std::string> programFolders_;
};

}  // namespace platform
