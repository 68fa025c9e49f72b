// Loads module n from its file QX71OVL<n>.OVL, looked up in the current
// directory and then in the installed program folder.  The files are shared
// objects exporting the C function `qx71_module_entries`, which returns the
// module's entry table.
#pragma once
#include <string>
#include <vector>

namespace platform {

class Loader {
public:
    ~Loader();
    // 0 on success; 1 file missing, 2 or 4 read errors, 3 a file shorter
    // than its own headers say, 5 not a usable module.
    int Load(int module);
    // The entry table of a loaded module (what qx71_module_entries gave).
    const void* Entries(int module) const;
    // Folder of the installed program, searched after the current one.
    void SetProgramFolder(std::string folder) { programFolders_ = {std::move(folder)}; }
    void SetProgramFolders(std::vector<std::string> folders) { programFolders_ = std::move(folders); }
    void SetCurrentFolder(std::string folder) { currentFolder_ = std::move(folder); }
    // Close every module (tests, and the launcher at exit).
    void UnloadAll();
    // The file name of module n: QX71OVL<n>.OVL.
    static std::string FileName(int module);
    // Checks a module file without loading it: 0, or the code Load gives.
    static int CheckFile(const std::string& path);

private:
    void* handles_[3] = {nullptr, nullptr, nullptr};
    const void* entries_[3] = {nullptr, nullptr, nullptr};
    std::vector<std::string> programFolders_;
    std::string currentFolder_ = ".";
};

}  // namespace platform
