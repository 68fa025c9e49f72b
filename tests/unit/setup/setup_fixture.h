// A test machine with a temporary folder as drive C:, a memory pool and a
// captured printer, the toolkit and settings reset, and key helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "print/printer_output.h"
#include "services/config_file.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace setuptest {

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx71-setup-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        platform::InstallMachine(platform::MakeTestMachine());
        auto& pc = platform::Pc();
        pc.fs = std::make_unique<platform::DosFs>();
        pc.fs->MapDrive('C', folder);
        pc.memory = std::make_unique<platform::MemoryPool>();
        pc.printer = std::make_unique<platform::CapturePrinter>();
        settings::settings = settings::Settings{};
        ui::colours = ui::kColourDefaults;
        ui::ResetUi();
        ui::fieldEditor.Reset();
        codeplug::ResetCodeplugGlobals();
        print::printState.Reset();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
        Keys().SetStarvedHook([this] {
            if (++starved > 200000) {
                GiveUp();  // Esc leaves every screen
            }
        });
    }
    void TearDown() override {
        EXPECT_FALSE(starvedOut) << "the screen waited for a key that never came";
        platform::InstallMachine(platform::MakeTestMachine());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A screen that keeps waiting: empty the field (a bad archive path
    // holds the user in it) and press Esc, once; then fail the test.
    void GiveUp() {
        if (!starvedOut) {
            for (int k = 0; k < 70; ++k) Ext(platform::scan::Del);
        }
        starvedOut = true;
        Keys().PushChar(27);
    }

    // Runs a setup screen (with label set 2); each time it waits for a key
    // with none left, the next step runs (to look at the screen and type
    // the next keys).
    void RunScreen(void (*screen)(int), std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        Keys().SetStarvedHook([&, this] {
            if (next < steps.size()) {
                steps[next++]();
            } else if (++starved > 200000) {
                GiveUp();
            }
        });
        screen(2);
        EXPECT_EQ(next, steps.size()) << "the screen ended before every step ran";
    }

    static platform::QueueKeyboard& Keys() { return probe::Keys(); }
    static void Type(std::string_view s) { probe::TypeText(s); }
    static void Ext(uint8_t scan) { Keys().PushExtended(scan); }
    static void F(int n) { Ext(static_cast<uint8_t>(platform::scan::F1 + n - 1)); }
    static uint64_t Beeps() { return probe::Beeps(); }

    // Screen text at 1-based screen column and row.
    static std::string ScreenText(int column, int row, int length) {
        return probe::Cp437At(column, row, length);
    }
    static std::string WorkText(int column, int row, int length) {
        return probe::WorkCp437At(column, row, length);
    }
    static std::string StatusLine() { return probe::StatusLine(); }
    bool ConfigWritten() const { return std::filesystem::exists(folder + "/QX71.CFG"); }

    std::string folder;
    long starved = 0;
    bool starvedOut = false;
};

}  // namespace setuptest
