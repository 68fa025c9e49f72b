// A fresh test machine with the toolkit reset, and helpers to type keys and
// read the screen back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace fieldstest {

class FieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());
        settings::settings = settings::Settings{};
        ui::colours = ui::kColourDefaults;
        ui::ResetUi();
        ui::fieldEditor.Reset();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
        // A test that forgets its ending key must fail, not hang: after a
        // long wait without keys, Esc is typed and the test is marked.
        Keys().SetStarvedHook([this] {
            if (++starved_ > 100000) {
                starvedOut_ = true;
                Keys().PushChar(27);
            }
        });
    }
    void TearDown() override { EXPECT_FALSE(starvedOut_) << "the code waited for a key forever"; }

    static platform::QueueKeyboard& Keys() { return probe::Keys(); }
    static void Type(std::string_view s) { probe::TypeText(s); }
    static void Ext(uint8_t scan) { Keys().PushExtended(scan); }
    static uint64_t Beeps() { return probe::Beeps(); }

    // Text on the screen at work-area position (column, row), 1-based.
    static std::string WorkText(int column, int row, int length) {
        return probe::WorkCp437At(column, row, length);
    }
    static uint8_t WorkAttr(int column, int row) { return probe::WorkAttrAt(column, row); }
    // Screen text at 1-based screen column and row.
    static std::string ScreenText(int column, int row, int length) {
        return probe::Cp437At(column, row, length);
    }

    long starved_ = 0;
    bool starvedOut_ = false;
};

}  // namespace fieldstest
