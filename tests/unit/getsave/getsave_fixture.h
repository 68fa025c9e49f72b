// A test machine for the GET/SAVE flows: virtual time, a scripted keyboard
// that remembers every screen the program showed while it waited for a key,
// and screen readers in work-area and screen coordinates.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "support/screen_probe.h"
#include "support/test_machine.h"
#include "ui/screen.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "getsave/flows.h"
#include "services/module_entries.h"
#include "services/modules.h"
#include "support/table_loader.h"
#include "settings/settings.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"
#include "ui/ui_state.h"

namespace getsave_test {

// Wraps the queue keyboard: every time the program looks for a key, the
// screen as it stands is kept (when it changed), so a test can ask what a
// message box said after the box has closed.  When the script runs out of
// keys the test has gone wrong: it fails and presses F2 and Esc until the
// program gets back out.
class RecordingKeyboard : public platform::Keyboard {
public:
    explicit RecordingKeyboard(platform::Clock* clock) : queue_(clock) {
        queue_.SetStarvedHook([this] {
            if (pollsMayFindNone) return;
            if (!starved_)
                ADD_FAILURE() << "the program waited for a key the test did not give:\n" << probe::Cp437Screen();
            starved_ = true;
            if (++starvedPolls_ > 2000) return;  // give up rather than loop for ever
            queue_.PushExtended(0x3C);  // F2
            queue_.PushChar(27);        // Esc
        });
    }
    bool KeyReady() override {
        Snapshot();
        if (onKeyWait) onKeyWait();
        return queue_.KeyReady();
    }
    uint8_t ReadChar() override {
        Snapshot();
        return queue_.ReadChar();
    }
    bool DiscardKey() override { return queue_.DiscardKey(); }
    // Keeps the screen as it stands now (also called as program time passes).
    void Snapshot() {
        const auto& video = platform::Pc().video;
        if (video.Generation() == lastGeneration_) return;
        lastGeneration_ = video.Generation();
        screens.push_back(probe::Cp437Rows());
        cells.push_back(probe::Snapshot());
    }

    // Set while the program only polls for a key (a print job looking for
    // F10): an empty queue is then no mistake of the test.
    bool pollsMayFindNone = false;

    // Called whenever the program looks for a key (after the snapshot).
    std::function<void()> onKeyWait;

    void PushFunctionKey(int n) { queue_.PushExtended(static_cast<uint8_t>(0x3B + n - 1)); }
    void PushChar(uint8_t ch) { queue_.PushChar(ch); }
    bool Empty() const { return queue_.Empty(); }
    void PushExtended(uint8_t scanCode) { queue_.PushExtended(scanCode); }
    void Type(const std::string& text) {
        for (char c : text) queue_.PushChar(static_cast<uint8_t>(c));
    }
    bool Starved() const { return starved_; }

    // Every screen kept, as 25 rows of raw CP437 text each, and the cells
    // themselves.
    std::vector<std::vector<std::string>> screens;
    std::vector<std::array<platform::Cell, platform::kScreenCols * platform::kScreenRows>> cells;

private:
    platform::QueueKeyboard queue_;
    uint64_t lastGeneration_ = 0;
    bool starved_ = false;
    int starvedPolls_ = 0;
};

// Keys by name for the key scripts.
enum Key : int { F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Esc = 100 };

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());
        auto keyboard = std::make_unique<RecordingKeyboard>(platform::Pc().clock.get());
        keys_ = keyboard.get();
        platform::Pc().keyboard = std::move(keyboard);
        if (!platform::Pc().memory) platform::Pc().memory = std::make_unique<platform::MemoryPool>();
        // What stood on the screen only while a transfer ran is kept too.
        RecordingKeyboard* k = keys_;
        platform::Pc().clock->AddTimeListener([k] { k->Snapshot(); });
        ui::ResetUi();
        settings::settings = settings::Settings{};
        codeplug::ResetCodeplugGlobals();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
    }
    void TearDown() override { platform::InstallMachine(platform::MakeTestMachine()); }

    void Press(std::initializer_list<int> keys) {
        for (int k : keys) {
            if (k == Esc)
                keys_->PushChar(27);
            else
                keys_->PushFunctionKey(k);
        }
    }
    RecordingKeyboard& Keys() { return *keys_; }

    // Work area: column 1 is screen column 2, row 1 is screen row 7.
    static uint8_t WorkChar(int col, int row) { return probe::WorkCharAt(col, row); }
    static uint8_t WorkAttr(int col, int row) { return probe::WorkAttrAt(col, row); }
    static std::string WorkText(int col, int row, int length) { return probe::WorkCp437At(col, row, length); }
    // Screen coordinates from 1.
    static std::string ScreenText(int col, int row, int length) { return probe::Cp437At(col, row, length); }
    // Whether any screen the program showed while waiting for a key held
    // the text.
    bool Saw(const std::string& text) const {
        for (const auto& screen : keys_->screens)
            for (const auto& row : screen)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }
    uint64_t Beeps() const { return probe::Beeps(); }

private:
    RecordingKeyboard* keys_ = nullptr;
};

// The test machine with the virtual radio on COM1 (the in-process line):
// a factory radio of model code 2, serial SIM0000001, unless a test builds
// another one.
class RadioFixture : public Fixture {
public:
    static constexpr uint8_t kModelCode = 2;
    static constexpr const char* kSerial = "SIM0000001";

    void SetUp() override {
        Fixture::SetUp();
        serial::ResetDriverState();
        serial::ResetBusState();
        serial::ResetBusServices();
        services::modules.Reset();
        getsave::ResetProgramNotes();
        // Module 1's entries that the flows call (PROGRAM's alignment
        // question, CLONE's preparation), where the test has them built in
        // (service_table.cpp).
        if (serviceTable) {
            testsupport::TestLoader().result = [](int) { return 0; };
            testsupport::TestLoader().table = [](int module) {
                return module == 1 ? static_cast<const void*>(serviceTable) : nullptr;
            };
        }
        NewRadio();
    }
    static inline const services::ServiceModuleEntries* serviceTable = nullptr;

    // A fresh factory radio on the line, the bus layer as at start-up.
    void NewRadio(uint8_t modelCode = kModelCode, const char* serialNumber = kSerial) {
        serial::ResetBusState();
        serial::ResetBusServices();
        radio_ = std::make_shared<sim::VirtualRadio>();
        ASSERT_EQ(radio_->LoadFactory(modelCode, serialNumber), 0);
        platform::Pc().com[0].SetLine(std::make_unique<sim::SimLine>(radio_));
    }

    sim::VirtualRadio& Radio() { return *radio_; }
    std::vector<uint8_t> RadioImage() const {
        std::vector<uint8_t> image(sim::kImageSize);
        radio_->StoreCodeplug(image.data());
        return image;
    }
    int CountFrames(uint8_t command) const {
        int n = 0;
        for (const auto& f : radio_->Frames()) n += f.command == command;
        return n;
    }
    // Runs `fn` once, as soon as the radio has received the transfer of
    // codeplug block k (1..320; a read or a write of its 8 bytes), so that a
    // fault can start at block k + 1.
    void AfterBlock(int k, std::function<void()> fn) {
        const uint16_t address = codeplug::OffsetToRadioAddress(8 * (k - 1));
        auto done = std::make_shared<bool>(false);
        platform::Pc().clock->AddTimeListener([this, address, fn, done] {
            if (*done || radio_->Frames().empty()) return;
            const sim::Frame& f = radio_->Frames().back();
            if ((f.command == 0x79 || f.command == 0x59) && f.count == 9 && f.address == address) {
                *done = true;
                fn();
            }
        });
    }
    // The codeplug transfer frames (8-byte reads and writes) in order.
    std::vector<sim::Frame> BlockFrames(uint8_t command) const {
        std::vector<sim::Frame> out;
        for (const auto& f : radio_->Frames())
            if (f.command == command && f.count == 9 && (f.address & 7) == 0) out.push_back(f);
        return out;
    }
    static void Inject(sim::VirtualRadio& radio, const char* faultText) {
        sim::Fault f;
        std::string error;
        ASSERT_TRUE(sim::ParseFault(faultText, f, error)) << error;
        radio.InjectFault(f);
    }

    std::shared_ptr<sim::VirtualRadio> radio_;
};

}  // namespace getsave_test
