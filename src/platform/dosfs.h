// DOS files on host folders: drive letters, DOS paths with '\', each path
// component matched without regard to case, new names created as given.
// A path never leaves its drive's folder.
// (Interface to be completed by the platform work; see design.)
#pragma once
namespace platform {
class DosFs {
public:
    virtual ~DosFs() = default;
};
}  // namespace platform
