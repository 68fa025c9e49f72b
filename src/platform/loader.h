// Loads module n from its file QX71OVL<n>.OVL, looked up in the current
// directory and then in the installed program folder.  The files are shared
// objects exporting the C function `qx71_module_entries`, which returns the
// module's entry table.
#pragma once
#include <string>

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
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    void SetCurrentFolder(std::string folder) { currentFolder_ = std::move(folder); }

private:
    void* handles_[3] = {nullptr, nullptr, nullptr};
    const void* entries_[3] = {nullptr, nullptr, nullptr};
    std::string programFolder_;
    std::string currentFolder_ = ".";
};

}  // namespace platform
