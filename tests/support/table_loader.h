// The tests' module loader: the result code and the entry table a module
// file would give, without a file (test support, never in the program).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/loader.h"
#include "platform/machine.h"

namespace testsupport {

class TableLoader : public platform::Loader {
public:
    std::function<int(int module)> result = [](int) { return 0; };
    std::function<const void*(int module)> table = [](int) -> const void* { return nullptr; };
    int Load(int module, const std::string&) override { return result(module); }
    const void* Entries(int module) const override { return table(module); }
};

// The installed machine's table loader, put in place of its own loader on
// first use.
inline TableLoader& TestLoader() {
    auto& loader = platform::Pc().loader;
    auto* t = dynamic_cast<TableLoader*>(loader.get());
    if (!t) {
        auto fresh = std::make_unique<TableLoader>();
        t = fresh.get();
        loader = std::move(fresh);
    }
    return *t;
}

}  // namespace testsupport
