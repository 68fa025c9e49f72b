// Loads the program's module files.
#pragma once
namespace platform {
class Loader {
public:
    virtual ~Loader() = default;
};
}  // namespace platform
