// The reports' test machine: virtual time, a key script, the virtual radio
// on COM1 (the in-process line), and the captured printer bytes read back
// as lines, with hand-written expected pages to compare them with.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "print/printer_output.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "services/modules.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"
#include "support/screen_probe.h"
#include "support/test_machine.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace reports_test {

// The screen as text, one string per row (CP437 bytes).
inline std::vector<std::string> ScreenRows() { return probe::Cp437Rows(); }

// Keys from a script.  Looking for a key while printing finds none, as it
// should; a key read that finds the script empty means the test went wrong:
// it fails once and then gives F2 and Esc until the program is out.
class ScriptKeyboard : public platform::Keyboard {
public:
    explicit ScriptKeyboard(platform::Clock* clock) : queue_(clock) {}
    bool KeyReady() override {
        Snapshot();
        if (onKeyWait) onKeyWait();
        if (queue_.KeyReady()) {
            emptyPolls_ = 0;
            return true;
        }
        // A screen that polls for a key the script never gives would poll
        // for ever: after an hour of program time without one, as above.
        if (++emptyPolls_ > 360000) Starve();
        return queue_.KeyReady();
    }
    uint8_t ReadChar() override {
        Snapshot();
        if (!queue_.KeyReady()) Starve();
        return queue_.ReadChar();
    }
    bool DiscardKey() override { return queue_.DiscardKey(); }
    void Snapshot() {
        const auto& video = platform::Pc().video;
        if (video.Generation() == generation_) return;
        generation_ = video.Generation();
        screens.push_back(ScreenRows());
    }
    void PushFunctionKey(int n) { queue_.PushExtended(static_cast<uint8_t>(0x3B + n - 1)); }
    void PushChar(uint8_t ch) { queue_.PushChar(ch); }

    std::function<void()> onKeyWait;  // whenever the program looks for a key
    std::vector<std::vector<std::string>> screens;  // every screen it showed

private:
    void Starve() {
        if (!starved_)
            ADD_FAILURE() << "the program waited for a key the test did not give:\n" << probe::Cp437Screen();
        starved_ = true;
        emptyPolls_ = 0;
        if (++starvedTimes_ > 2000) return;  // give up rather than loop for ever
        queue_.PushExtended(0x3C);  // F2
        queue_.PushChar(27);        // Esc
    }
    platform::QueueKeyboard queue_;
    uint64_t generation_ = 0;
    bool starved_ = false;
    long emptyPolls_ = 0;
    int starvedTimes_ = 0;
};

enum Key : int { F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Esc = 100 };

class ReportFixture : public ::testing::Test {
public:
    static constexpr uint8_t kModelCode = 2;  // K71R5WJN1C
    static constexpr const char* kSerial = "SIM0000001";

protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());  // 4 July 1990, 12:00
        auto keyboard = std::make_unique<ScriptKeyboard>(platform::Pc().clock.get());
        keys_ = keyboard.get();
        platform::Pc().keyboard = std::move(keyboard);
        if (!platform::Pc().memory) platform::Pc().memory = std::make_unique<platform::MemoryPool>();
        ScriptKeyboard* k = keys_;
        platform::Pc().clock->AddTimeListener([k] { k->Snapshot(); });
        ui::ResetUi();
        codeplug::ResetCodeplugGlobals();
        print::printState.Reset();
        serial::ResetDriverState();
        serial::ResetBusState();
        serial::ResetBusServices();
        services::modules.Reset();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
        radio_ = std::make_shared<sim::VirtualRadio>();
        ASSERT_EQ(radio_->LoadFactory(kModelCode, kSerial), 0);
        platform::Pc().com[0].SetLine(std::make_unique<sim::SimLine>(radio_));
        ASSERT_NE(dynamic_cast<platform::CapturePrinter*>(platform::Pc().printer.get()), nullptr);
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
    ScriptKeyboard& Keys() { return *keys_; }
    sim::VirtualRadio& Radio() { return *radio_; }
    std::vector<uint8_t> RadioImage() const {
        std::vector<uint8_t> image(sim::kImageSize);
        radio_->StoreCodeplug(image.data());
        return image;
    }
    uint64_t Beeps() const { return probe::Beeps(); }
    // Whether any screen the program showed held the text.
    bool Saw(const std::string& text) const {
        for (const auto& screen : keys_->screens)
            for (const auto& row : screen)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }
    static bool ScreenHas(const std::string& text) { return probe::ScreenHasCp437(text); }
    // Screen coordinates from 1.
    static std::string ScreenText(int col, int row, int length) { return probe::Cp437At(col, row, length); }
    // The status line (screen row 4, from column 42) as it stands.
    static std::string StatusLine() { return probe::StatusLine(); }

    static platform::CapturePrinter& Printer() {
        return static_cast<platform::CapturePrinter&>(*platform::Pc().printer);
    }
    static std::string Bytes() {
        const auto& b = Printer().bytes;
        return std::string(b.begin(), b.end());
    }
    // The printed text split at CR LF; a form feed stands in its own line
    // after the last line end of a page.
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const std::string all = Bytes();
        std::string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
                lines.push_back(cur);
                cur.clear();
                ++i;
            } else {
                cur += all[i];
            }
        }
        lines.push_back(cur);
        return lines;
    }
    // An expected page from tests/unit/reports/data: one printed line per
    // file line, each ended by "|" so that trailing blanks show; "<FF>" is
    // the form feed.
    static std::vector<std::string> ExpectedPage(const std::string& name) {
        std::ifstream in(std::string(QX71_SOURCE_DIR) + "/tests/unit/reports/data/" + name);
        EXPECT_TRUE(in) << name;
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_FALSE(line.empty() || line.back() != '|') << name << ": " << line;
            if (!line.empty() && line.back() == '|') line.pop_back();
            lines.push_back(line == "<FF>" ? "\x0C" : line);
        }
        return lines;
    }
    static void ExpectPage(const std::vector<std::string>& got,
                           const std::vector<std::string>& want) {
        for (std::size_t k = 0; k < std::max(got.size(), want.size()); ++k) {
            const std::string g = k < got.size() ? got[k] : "<missing>";
            const std::string w = k < want.size() ? want[k] : "<missing>";
            EXPECT_EQ(g, w) << "printed line " << k + 1;
        }
    }

private:
    ScriptKeyboard* keys_ = nullptr;
    std::shared_ptr<sim::VirtualRadio> radio_;
};

}  // namespace reports_test
