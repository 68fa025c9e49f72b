// A fresh test machine for the shell, and a way to drive the whole program:
// each time the program waits for a key and none is queued, the next step
// runs (it looks at the screen and pushes keys).  A wait with no step left
// fails the test instead of hanging.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "serial/bus_driver.h"
#include "services/config_file.h"
#include "services/modules.h"
#include "shell/program.h"
#include "support/screen_probe.h"

namespace shelltest {

struct Steps {
    std::deque<std::function<void()>> pending;
    int emptyPolls = 0;
};

// Writes a configuration file holding the default settings::settings, so that
// start-up does not go into the setup menu.
inline void WriteDefaultConfiguration() {
    services::ResetSettings(services::reset::All);
    ASSERT_EQ(services::WriteConfiguration(), 0);
}

inline std::string HostPath(const char* dosPath) {
    auto p = platform::Pc().fs->HostPath(dosPath);
    return p ? *p : std::string();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe::ResetMachine();
        shell::shellState.Reset();
        services::modules.Reset();
        codeplug::ResetCodeplugGlobals();
        serial::ResetDriverState();
        steps_ = std::make_shared<Steps>();
        auto steps = steps_;
        probe::Keys().SetStarvedHook([steps] {
            if (!steps->pending.empty()) {
                auto step = std::move(steps->pending.front());
                steps->pending.pop_front();
                steps->emptyPolls = 0;
                step();
                return;
            }
            // Some waits poll before they read (the title screen): allow a
            // few empty polls, then give up.
            if (++steps->emptyPolls > 1000)
                throw std::runtime_error("the program waited for a key that the test never gave");
        });
    }
    void TearDown() override {
        services::modules.Reset();
        codeplug::ResetCodeplugGlobals();
    }

    // The next key wait runs `step`.
    void Then(std::function<void()> step) { steps_->pending.push_back(std::move(step)); }
    // The next key wait presses these keys.
    void Press(std::initializer_list<std::string_view> keys) {
        std::vector<std::string> names(keys.begin(), keys.end());
        Then([names] {
            for (const auto& n : names) probe::PushKey(n);
        });
    }
    bool AllStepsRun() const { return steps_->pending.empty(); }

    std::shared_ptr<Steps> steps_;
};

}  // namespace shelltest
