// SERVICE against the in-process virtual radio, driven by keys: what the
// radio holds afterwards, byte by byte, and what the screens said.  The
// expected bytes are the factory radio's tuning block (model code 2, band
// 3: TX power 90 at 0xB63E, warp 102 at 0xB65D, VCO 30 at 0xB65E, KT/DKT
// 0x88 at 0xB63C, first checksum at 0xB67F, second at 0xB68C) changed by
// hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "serial/bus_protocol.h"
#include "support/table_loader.h"
#include "unit/getsave/getsave_fixture.h"
#include "getsave/getsave_menu.h"
#include "modules/service/alignment_data.h"
#include "modules/service/service_entries.h"
#include "modules/service/service_session.h"
#include "platform/printer.h"
#include "reports/print_menu.h"
#include "services/module_entries.h"
#include "services/modules.h"
#include "sim/service_monitor.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace {

using namespace getsave_test;

constexpr uint16_t kTuning = 0xB63B;
constexpr uint16_t kPower = kTuning + 3;
constexpr uint16_t kKtDkt = kTuning + 1;
constexpr uint16_t kWarp = kTuning + 34;
constexpr uint16_t kVco = kTuning + 35;
constexpr uint16_t kChecksum1 = kTuning + 68;
constexpr uint16_t kChecksum2 = kTuning + 81;
constexpr uint16_t kLivePower = 0x0020 + 3;

const services::ServiceModuleEntries kServiceTable = {
    services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
    service::Service,
    nullptr,
    service::TestFrequency,
    service::ReadAlignmentData,
    service::ProgramAlignment,
};

class Service : public RadioFixture {
protected:
    void SetUp() override {
        RadioFixture::SetUp();
        testsupport::TestLoader().result = [](int) { return 0; };
        testsupport::TestLoader().table = [](int) { return static_cast<const void*>(&kServiceTable); };
    }

    // Keys by name, "Down*40" for forty presses.
    void Type(const std::string& script) {
        size_t i = 0;
        while (i < script.size()) {
            size_t j = script.find(' ', i);
            if (j == std::string::npos) j = script.size();
            std::string word = script.substr(i, j - i);
            i = j + 1;
            if (word.empty()) continue;
            int times = 1;
            if (auto star = word.find('*'); star != std::string::npos) {
                times = std::stoi(word.substr(star + 1));
                word = word.substr(0, star);
            }
            for (int t = 0; t < times; ++t) PushNamed(word);
        }
    }
    void PushNamed(const std::string& name) {
        if (name == "Up") return Keys().PushExtended(0x48);
        if (name == "Down") return Keys().PushExtended(0x50);
        if (name == "PgUp") return Keys().PushExtended(0x49);
        if (name == "PgDn") return Keys().PushExtended(0x51);
        if (name == "Esc") return Keys().PushChar(27);
        if (name == "Enter") return Keys().PushChar(13);
        if (name.size() > 1 && name[0] == '"') {  // "TEXT: the characters typed
            for (char c : name.substr(1)) Keys().PushChar(static_cast<uint8_t>(c));
            return;
        }
        ASSERT_EQ(name[0], 'F') << name;
        Keys().PushFunctionKey(std::stoi(name.substr(1)));
    }
    // Runs SERVICE with the keys; `then` (if any) runs once all of them are
    // taken, and may push more.
    void RunService(const std::string& keys, std::function<void()> then = nullptr) {
        Type(keys);
        auto done = std::make_shared<bool>(false);
        Keys().onKeyWait = [this, then, done] {
            if (!*done && then && Keys().Empty()) {
                *done = true;
                then();
            }
        };
        service::Service(3);
        Keys().onKeyWait = nullptr;
    }
    // Types `start` (keys that start one print job) and `leave` once the
    // job is done: the job reads any key while it looks for F10, so the
    // keys to leave may come only then.
    void PrintThen(const std::string& start, const std::string& leave, platform::CapturePrinter& printer,
                   bool& printed) {
        Keys().pollsMayFindNone = true;
        Type(start);
        Keys().onKeyWait = [this, leave, &printer, &printed] {
            if (!printed && Keys().Empty() && printer.jobs == 1) {
                printed = true;
                Keys().pollsMayFindNone = false;
                Type(leave);
            }
        };
    }
    // Whether the screen shows the text now.
    static bool OnScreen(const std::string& text) {
        for (int row = 1; row <= 25; ++row)
            if (ScreenText(1, row, 80).find(text) != std::string::npos) return true;
        return false;
    }
    uint8_t Peek(uint16_t address) const { return radio_->Peek(address); }
    std::vector<uint8_t> Tuning() const {
        std::vector<uint8_t> t;
        for (int i = 0; i < 82; ++i) t.push_back(Peek(static_cast<uint16_t>(kTuning + i)));
        return t;
    }
    static unsigned Sum(const std::vector<uint8_t>& t, int first, int count) {
        unsigned s = 0;
        for (int i = first; i < first + count; ++i) s += t[static_cast<size_t>(i)];
        return s & 0xFF;
    }
    // Changes a tuning byte the way a radio of its own would hold it: the
    // checksum of its part of the block follows.
    void PokeTuning(uint16_t address, uint8_t value) {
        const uint16_t checksum = address < kChecksum1 ? kChecksum1 : kChecksum2;
        const uint8_t old = Peek(address);
        radio_->Poke(address, value);
        radio_->Poke(checksum, static_cast<uint8_t>(Peek(checksum) + old - value));
    }
    std::string Monitor() const { return sim::MonitorText(sim::ReadMonitor(*radio_)); }
};

TEST_F(Service, TxPowerProgrammedWithBothChecksumsRight) {
    const std::vector<uint8_t> before = Tuning();
    ASSERT_EQ(before[3], 90);
    // ALIGNMENT, TX POWER, key, 40 steps down, de-key, program; out through
    // the list of changes.
    RunService("F2 F7 F6 Down*40 F6 F8 F10 F10 F10 F10");
    EXPECT_TRUE(Saw("Operation Successful"));
    std::vector<uint8_t> after = Tuning();
    EXPECT_EQ(after[3], 50);
    // The first checksum rose by what the byte fell; nothing else moved.
    EXPECT_EQ(after[68], static_cast<uint8_t>(before[68] + 40));
    EXPECT_EQ(Sum(after, 0, 69), 0u);
    EXPECT_EQ(Sum(after, 69, 13), 0u);
    for (int i = 0; i < 82; ++i)
        if (i != 3 && i != 68) {
            EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
        }
    // Leaving SERVICE reset the radio: running, out of tuning mode, de-keyed.
    EXPECT_FALSE(Radio().Stopped());
    EXPECT_FALSE(Radio().Tuning());
    EXPECT_EQ(Peek(0x0014) & 0x80, 0);
    EXPECT_EQ(CountFrames(0x23), 2);  // after identifying it, and at the end
}

// At the slow rate, after the bus was quiet for a while, the same radio is
// asked who it is and the work goes on with it as before.
TEST_F(Service, AQuietSlowBusAsksTheSameRadioAndGoesOn) {
    serial::busState.FastRateEnabled = false;
    const std::vector<uint8_t> before = Tuning();
    size_t quietAt = 0;
    RunService("F2 F7", [&] {
        auto& clock = *platform::Pc().clock;
        clock.WaitUntil(clock.NowMicros() + 5000000u);
        quietAt = Radio().Frames().size();
        Type("F6 Down*40 F6 F8 F10 F10 F10 F10");
    });
    serial::busState.FastRateEnabled = true;
    ASSERT_GT(quietAt, 0u);
    // The first thing after the quiet: the serial number and model code.
    const auto& frames = Radio().Frames();
    ASSERT_GT(frames.size(), quietAt + 3);
    EXPECT_EQ(frames[quietAt].command, 0x79);
    EXPECT_EQ(frames[quietAt].address, 0xB613);
    EXPECT_FALSE(Saw("Another Radio Answers"));
    EXPECT_TRUE(Saw("Operation Successful"));
    EXPECT_EQ(Tuning()[3], 50);
    EXPECT_EQ(Sum(Tuning(), 0, 69), 0u);
    EXPECT_EQ(before[3], 90);
}

TEST_F(Service, NoAlignmentWithoutARadioOfAKnownModel) {
    struct Case {
        const char* what;
        bool erased;  // else switched off
        const char* keys;
        const char* box;
    };
    const Case cases[] = {
        {"an erased board", true, "F2", "Model NOT Supported."},
        {"no radio answering", false, "F10", "Radio MUST Be Connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        if (c.erased)
            Radio().Erase();
        else
            Radio().PowerOff();
        Keys().screens.clear();
        Radio().ClearFrames();
        RunService(c.keys);
        EXPECT_TRUE(Saw(c.box));
        EXPECT_FALSE(Saw("SERVICE MENU"));
        EXPECT_EQ(CountFrames(0x2E), 0) << "connected to it anyway";
        EXPECT_EQ(CountFrames(0x59), 0);
        EXPECT_EQ(ui::context.activity, 0);
    }
}

TEST_F(Service, PrintScreenPrintsTheAdjustmentScreenButNotWhileKeyed) {
    auto* printer = dynamic_cast<platform::CapturePrinter*>(platform::Pc().printer.get());
    ASSERT_NE(printer, nullptr);
    bool printed = false;
    RunService("F2 F7 F6 F5", [&] {
        EXPECT_TRUE(printer->bytes.empty());
        PrintThen("F6 F5", "F10 F10 F10", *printer, printed);
    });
    EXPECT_TRUE(printed);
    const std::string out(printer->bytes.begin(), printer->bytes.end());
    EXPECT_NE(out.find("Alignment Value  : TX POWER SET"), std::string::npos) << out;
    EXPECT_NE(out.find("SERVICE:ALIGNMENT:TX POWER"), std::string::npos);
    EXPECT_EQ(printer->jobs, 1);
}

TEST_F(Service, EscWhileKeyedDeKeysAndResetsTheRadio) {
    RunService("F2 F7 F6 Down*3", [&] {
        EXPECT_EQ(Peek(0x0014) & 0x80, 0x80);
        Type("Esc F10");  // F10: the adjusted value is put back
    });
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);  // on to the main menu
    EXPECT_EQ(Peek(0x0014) & 0x80, 0);
    EXPECT_FALSE(Radio().Tuning());
    EXPECT_FALSE(Radio().Stopped());
    EXPECT_EQ(Peek(kPower), 90);
}

TEST_F(Service, TheMonitorFollowsTheLiveValueUntilItIsProgrammed) {
    std::vector<std::string> readings;
    RunService("F2 F7 F6 Down*22", [&] {
        readings.push_back(Monitor());
        EXPECT_EQ(Peek(kLivePower), 68);
        EXPECT_EQ(Peek(kPower), 90);  // the codeplug is untouched
        // Leaving unprogrammed, the change is put back (F10 on the question):
        // the radio runs with 90 again.
        Type("F10 F10");
        Keys().onKeyWait = [&] {
            if (Keys().Empty() && readings.size() == 1) {
                readings.push_back(Monitor());
                EXPECT_EQ(Peek(kLivePower), 90);
                Type("F10 F10");
            }
        };
    });
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0], "TX 54.4 W  3.00 kHz  +140 Hz");  // 100 x 68 / 125
    EXPECT_EQ(readings[1], "TX off");
    EXPECT_EQ(Peek(kPower), 90);
    EXPECT_EQ(CountFrames(0x59), 0);  // nothing was programmed
}

// A value adjusted live and not programmed is not dropped without a word:
// leaving it (F10, Esc, PgUp / PgDn to another value) asks whether to
// program it or put the programmed value back, and the radio then holds
// what the screen says.
TEST_F(Service, LeavingAnUnprogrammedAdjustmentAsksWhatTheRadioKeeps) {
    struct Case {
        const char* what;
        const char* keys;  // TX power 90 -> 87 live, de-keyed, the leave and the answer
        int programmed;    // in the radio's codeplug afterwards
        const char* after; // a text seen after the answer
    };
    const Case cases[] = {
        {"F10, programmed", "F2 F7 F6 Down*3 F6 F10 F2 F10 F10 F10", 87, "TX POWER SET              90          87"},
        {"F10, put back", "F2 F7 F6 Down*3 F6 F10 F10 F10 F10", 90, "SERVICE MENU"},
        {"Esc, put back", "F2 F7 F6 Down*3 F6 Esc F10", 90, nullptr},
        {"PgDn, programmed", "F2 F7 F6 Down*3 F6 PgDn F2 F10 F10 F10 F10", 87, "POWER POINT 01"},
        {"PgUp, put back", "F2 F7 F6 Down*3 F6 PgUp F10 F10 F10 F10", 90, "POWER POINT 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        Keys().screens.clear();
        RunService(c.keys);
        EXPECT_TRUE(Saw("TX POWER SET Adjusted To  87"));
        EXPECT_TRUE(Saw("But NOT Programmed: The Radio Holds 90."));
        if (c.after) {
            EXPECT_TRUE(Saw(c.after));
        }
        EXPECT_EQ(Peek(kPower), c.programmed);
        EXPECT_EQ(CountFrames(0x59) > 0, c.programmed != 90);
        EXPECT_EQ(ui::context.activity, 0);
    }
    // Nothing adjusted: no question.
    NewRadio();
    Keys().screens.clear();
    RunService("F2 F7 F6 Down*3 Up*3 F6 F10 F10 F10");
    EXPECT_FALSE(Saw("Adjusted To"));
}

TEST_F(Service, EveryRangeEndRefusesAndWritesNothing) {
    struct Case {
        const char* what;
        uint16_t address;
        uint8_t value;
        const char* keys;  // to the value, keyed
        const char* push;  // the refused press
        const char* status;
    };
    const Case cases[] = {
        {"TX power 0", kPower, 0, "F2 F7 F6", "Down", "Adjustment At MINIMUM Value."},
        {"TX power 126", kPower, 126, "F2 F7 F6", "Up", "Adjustment At MAXIMUM Value."},
        {"power point 2 at its base", kPower, 90, "F2 F7 PgDn PgDn F6", "Down", "Adjustment At MINIMUM Value."},
        {"power point 16 at 126", static_cast<uint16_t>(kTuning + 36 + 30), 36, "F2 F7 PgUp F6", "Up",
         "Adjustment At MAXIMUM Value."},
        {"VCO 0", kVco, 0, "F2 F3 F6", "Down", "Adjustment At MINIMUM Value."},
        {"deviation point 1 at 63", static_cast<uint16_t>(kTuning + 37), 33, "F2 F3 PgDn PgDn PgDn F6", "Up",
         "Adjustment At MAXIMUM Value."},
        {"KT 0", kKtDkt, 0xF8, "F2 F3 PgDn F6", "Down", "Adjustment At MINIMUM Value."},
        {"DKT 15", kKtDkt, 0x80, "F2 F3 PgDn PgDn F6", "Up", "Adjustment At MAXIMUM Value."},
        {"warp 189", kWarp, 189, "F2 F5 F6", "Up", "Adjustment At MAXIMUM Value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        PokeTuning(c.address, c.value);
        Keys().screens.clear();
        const uint64_t beeps = Beeps();
        std::string push = c.push;
        RunService(c.keys, [&] {
            Radio().ClearFrames();
            Type(push + " F6 F10 F10 F10");
        });
        EXPECT_TRUE(Saw(c.status));
        EXPECT_EQ(Beeps() - beeps, 1u);
        EXPECT_EQ(CountFrames(0x58), 0) << "a refused step wrote to the radio";
        EXPECT_EQ(Peek(c.address), c.value);
    }
}

TEST_F(Service, ValuesOutOfRangeAreShownClippedAndNeverWrittenBackUnasked) {
    PokeTuning(kWarp, 200);
    PokeTuning(kVco, 70);
    RunService("F2 F5 F10 F3 F6 F6 PgDn PgUp F10 F10 F10");
    EXPECT_TRUE(Saw("Present Setting  : 189"));
    EXPECT_TRUE(Saw("Radio Holds 200, Outside The Range: Shown Clipped."));
    EXPECT_TRUE(Saw("Present Setting  :  63"));
    EXPECT_TRUE(Saw("Radio Holds 70, Outside The Range: Shown Clipped."));
    EXPECT_FALSE(Saw("ALIGNMENT CHANGES"));
    EXPECT_EQ(CountFrames(0x59), 0);
    EXPECT_EQ(CountFrames(0x58), 0);
    EXPECT_EQ(Peek(kWarp), 200);
    EXPECT_EQ(Peek(kVco), 70);
}

// Values the radio holds outside their ranges: the screen and the printed
// summary count them by one rule.  A power point whose offset would put it
// past 126 is its base on both (with a word on the screen); a warp above
// 189 is shown clipped with a word, and printed in the summary's own form
// (190).
TEST_F(Service, TheScreenAndTheSummaryAgreeOnValuesOutsideTheirRanges) {
    PokeTuning(kPower, 100);
    PokeTuning(static_cast<uint16_t>(kTuning + 36 + 8), 30);  // power point 5
    PokeTuning(kWarp, 200);
    RunService("F2 F7 PgDn*5 F10 F5 F10 F10 F10");
    // The rows of the last screen that showed the value.
    auto shown = [&](const std::string& name) {
        std::string rows;
        for (const auto& screen : Keys().screens) {
            std::string all;
            for (const auto& row : screen) all += row + "\n";
            if (all.find("Alignment Value  : " + name) != std::string::npos) rows = all;
        }
        return rows;
    };
    const std::string point = shown("POWER POINT 05");
    EXPECT_NE(point.find("Present Setting  : 100"), std::string::npos) << point;
    EXPECT_NE(point.find("Radio Holds Offset 30: Past The Top, Counted As 0."), std::string::npos);
    const std::string warpScreen = shown("REFERENCE OSC WARP");
    EXPECT_NE(warpScreen.find("Present Setting  : 189"), std::string::npos) << warpScreen;
    EXPECT_NE(warpScreen.find("Radio Holds 200, Outside The Range: Shown Clipped."), std::string::npos);
    EXPECT_EQ(CountFrames(0x59), 0);

    auto* printer = dynamic_cast<platform::CapturePrinter*>(platform::Pc().printer.get());
    ASSERT_NE(printer, nullptr);
    printer->bytes.clear();
    Keys().pollsMayFindNone = true;
    reports::PrintAlignmentSummary(3);
    Keys().pollsMayFindNone = false;
    const std::string out(printer->bytes.begin(), printer->bytes.end());
    const auto warp = out.find("REFERENCE FREQUENCY WARP:");
    ASSERT_NE(warp, std::string::npos) << out;
    EXPECT_NE(out.find("190   (0 - 189)", warp), std::string::npos) << out.substr(warp, 80);
    // Row 1 of the power grid holds points 1, 5, 9 and 13: point 5 is 100.
    const auto grid = out.find("TX POWER CALIBRATION POINTS:");
    ASSERT_NE(grid, std::string::npos);
    const auto row1 = out.find("  1", out.find("-----", grid));
    ASSERT_NE(row1, std::string::npos);
    const std::string line = out.substr(row1, out.find('\n', row1) - row1);
    EXPECT_NE(line.find("  5     100"), std::string::npos) << line;
}

// A program killed while the radio was stopped for servicing (keyed, or in
// a transfer) left it at the fast rate: the next READ or SERVICE finds it
// in its recovery, de-keys and resets it, and says what it found.
TEST_F(Service, ARadioLeftInServiceByAKilledProgramIsReportedByTheNextFlow) {
    struct Case {
        const char* what;
        bool keyed;
        bool service;      // else READ
        const char* says;  // the box's first line
    };
    const Case cases[] = {
        {"keyed, then READ", true, false, "A Transmitter Had Been Left Keyed:"},
        {"keyed, then SERVICE", true, true, "A Transmitter Had Been Left Keyed:"},
        {"stopped, then READ", false, false, "(Not Keyed).  It Is Reset Now."},
        {"stopped, then SERVICE", false, true, "(Not Keyed).  It Is Reset Now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        serial::ConnectBus();
        ASSERT_TRUE(Radio().Stopped() && Radio().Fast());
        if (c.keyed) Radio().Poke(0x0014, static_cast<uint8_t>(Peek(0x0014) | 0x80));
        // The killed program said nothing more; a new one starts.
        serial::ResetBusState();
        serial::SetSerialLine(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
        Keys().screens.clear();
        if (c.service) {
            // F2 on the box, then out of SERVICE.
            RunService("F2 F10");
        } else {
            codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
            Press({F2, F2, F10});  // READ, F2 on the box, out of the menu
            getsave::GetSaveMenu(3);
            EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        }
        EXPECT_TRUE(Saw(c.says));
        EXPECT_EQ(Saw("A Transmitter Had Been Left Keyed:"), c.keyed);
        EXPECT_EQ(Peek(0x0014) & 0x80, 0) << "still keyed";
        EXPECT_FALSE(Radio().Stopped());
        EXPECT_EQ(serial::busState.foundLeftInService, serial::LeftInService::None);
    }
}

TEST_F(Service, BadChecksumsOnEntryAreReportedAndCorrectedByTheFirstProgramming) {
    const uint8_t good1 = Peek(kChecksum1), good2 = Peek(kChecksum2);
    Radio().Poke(kChecksum1, static_cast<uint8_t>(good1 + 1));
    Radio().Poke(kChecksum2, static_cast<uint8_t>(good2 + 5));
    // F2 on the box, then the warp up by one and programmed.
    RunService("F2 F2 F5 F6 Up F6 F8 F10 F10 F10 F10");
    EXPECT_TRUE(Saw("Alignment Data Checksum Error"));
    EXPECT_TRUE(Saw("Operation Successful"));
    EXPECT_EQ(Peek(kWarp), 103);
    EXPECT_EQ(Peek(kChecksum1), static_cast<uint8_t>(good1 - 1));
    EXPECT_EQ(Peek(kChecksum2), good2);
}

// The radio stops answering while keyed.  Either it loses power (and comes
// back de-keyed, out of tuning mode) or the bus fails and it stays keyed;
// both ways the next key brings it back de-keyed with the value shown in
// its live copy, and nothing is programmed.
TEST_F(Service, ARadioThatStopsAnsweringComesBackDeKeyedWithNothingProgrammed) {
    struct Case {
        const char* what;
        const char* fault;
    };
    const Case cases[] = {{"a dropout with a restart", "noecho:12"}, {"a dead bus", "noanswer:always"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        Keys().screens.clear();
        int phase = 0;
        RunService("F2 F7 F6 Down*10", [&] {
            ASSERT_EQ(Peek(0x0014) & 0x80, 0x80);
            Inject(Radio(), c.fault);
            phase = 1;
            Type("Down");
            Keys().onKeyWait = [&] {
                if (!Keys().Empty()) return;
                if (phase == 1) {
                    EXPECT_TRUE(Saw("Serial Bus Error:"));
                    Radio().ClearFaults();  // the bus is back
                    phase = 2;
                    Type("Up");  // any key: the radio is fetched back
                } else if (phase == 2) {
                    EXPECT_TRUE(Saw("Radio Answering Again."));
                    EXPECT_EQ(Peek(0x0014) & 0x80, 0) << "still keyed";
                    EXPECT_TRUE(Radio().Tuning());
                    EXPECT_EQ(Peek(kLivePower), 80);  // as the screen shows
                    phase = 3;
                    Type("F10 F10 F10 F10");  // the adjusted 80 put back on the way out
                }
            };
        });
        EXPECT_EQ(phase, 3);
        EXPECT_EQ(Peek(kPower), 90);
        EXPECT_EQ(CountFrames(0x59), 0);
        EXPECT_FALSE(Saw("Operation Successful"));
    }
}

// Once "Radio Answering Again. Transmitter De-Keyed." is said, the screen
// takes the radio for de-keyed as it is: F8 programs the value shown (not
// "Transmitter Must Be De-Keyed"), and the first F6 keys it.
TEST_F(Service, AfterTheRadioAnswersAgainTheScreenTakesItForDeKeyed) {
    const char* const faults[] = {"noecho:12", "noanswer:always"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        NewRadio();
        Keys().screens.clear();
        int phase = 0;
        RunService("F2 F7 F6 Down*10", [&] {
            Inject(Radio(), fault);
            phase = 1;
            Type("Down");
            Keys().onKeyWait = [&] {
                if (!Keys().Empty()) return;
                if (phase == 1) {
                    Radio().ClearFaults();
                    phase = 2;
                    Type("Up");
                } else if (phase == 2) {
                    ASSERT_TRUE(Saw("Radio Answering Again."));
                    Keys().screens.clear();
                    phase = 3;
                    Type("F8");
                } else if (phase == 3) {
                    EXPECT_FALSE(Saw("Transmitter Must Be De-Keyed")) << "F8 refused as if keyed";
                    EXPECT_TRUE(Saw("Operation Successful"));
                    phase = 4;
                    Type("F6");
                } else if (phase == 4) {
                    EXPECT_EQ(Peek(0x0014) & 0x80, 0x80) << "the first F6 did not key it";
                    phase = 5;
                    Type("F6 F10 F10 F10 F10");
                }
            };
        });
        EXPECT_EQ(phase, 5);
        EXPECT_EQ(Peek(kPower), 80);  // programmed as shown after the recovery
        EXPECT_EQ(Peek(0x0014) & 0x80, 0);
    }
}

TEST_F(Service, AKeyedRadioIsDeKeyedAsSoonAsItAnswersAgainWithoutAKey) {
    int phase = 0;
    uint64_t lostAt = 0;
    RunService("F2 F7 F6 Down", [&] {
        Inject(Radio(), "noanswer:always");
        Type("Down");
        Keys().onKeyWait = [&] {
            if (!Keys().Empty()) return;
            if (phase == 0) {
                // The error stands; nobody presses a key for a minute.  The
                // screen says at once that the transmitter may be on.
                EXPECT_TRUE(Saw("Serial Bus Error:"));
                EXPECT_EQ(Peek(0x0014) & 0x80, 0x80);
                EXPECT_TRUE(OnScreen("TRANSMITTER STATE UNKNOWN"));
                EXPECT_FALSE(OnScreen("TRANSMITTER ON"));
                Keys().pollsMayFindNone = true;
                lostAt = platform::Pc().clock->NowMicros();
                phase = 1;
            } else if (phase == 1 && platform::Pc().clock->NowMicros() - lostAt > 60000000u) {
                Radio().ClearFaults();  // the radio answers again
                phase = 2;
            } else if (phase == 2 && Saw("Radio Answering Again.")) {
                EXPECT_EQ(Peek(0x0014) & 0x80, 0) << "still keyed";
                EXPECT_TRUE(OnScreen("TRANSMITTER OFF"));
                EXPECT_FALSE(OnScreen("TRANSMITTER STATE UNKNOWN"));
                EXPECT_FALSE(OnScreen("Trying To De-Key It"));
                Keys().pollsMayFindNone = false;
                phase = 3;
                Type("F10 F10 F10 F10");  // the adjusted value put back on the way out
            } else if (phase == 2 && platform::Pc().clock->NowMicros() - lostAt > 200000000u) {
                ADD_FAILURE() << "the radio was not fetched back without a key";
                Keys().pollsMayFindNone = false;
                phase = 4;
                Type("F10 F10 F10");
            }
        };
    });
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(Peek(kPower), 90);
}

// F6 finds the radio silent: the key command may have reached it, so the
// screen takes it for keyed until the radio says otherwise, and de-keys it
// as soon as it answers, without a key.
TEST_F(Service, AKeyCommandWithoutAnAnswerCountsAsKeyed) {
    int phase = 0;
    uint64_t lostAt = 0;
    RunService("F2 F7", [&] {
        Inject(Radio(), "noanswer:always");
        Type("F6");
        Keys().onKeyWait = [&] {
            if (!Keys().Empty()) return;
            if (phase == 0) {
                EXPECT_TRUE(Saw("Serial Bus Error:"));
                EXPECT_TRUE(OnScreen("TRANSMITTER STATE UNKNOWN"));
                EXPECT_FALSE(OnScreen("TRANSMITTER OFF"));
                Radio().Poke(0x0014, static_cast<uint8_t>(Peek(0x0014) | 0x80));  // it did key
                Keys().pollsMayFindNone = true;
                lostAt = platform::Pc().clock->NowMicros();
                phase = 1;
            } else if (phase == 1 && platform::Pc().clock->NowMicros() - lostAt > 10000000u) {
                Radio().ClearFaults();
                phase = 2;
            } else if (phase == 2 && Saw("Radio Answering Again.")) {
                EXPECT_EQ(Peek(0x0014) & 0x80, 0) << "still keyed";
                EXPECT_TRUE(OnScreen("TRANSMITTER OFF"));
                Keys().pollsMayFindNone = false;
                phase = 3;
                Type("F10 F10 F10");
            } else if (phase == 2 && platform::Pc().clock->NowMicros() - lostAt > 100000000u) {
                ADD_FAILURE() << "the radio was not fetched back without a key";
                Keys().pollsMayFindNone = false;
                phase = 4;
                Type("F10 F10 F10");
            }
        };
    });
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(Peek(0x0014) & 0x80, 0);
}

// The radio is switched off on the bench and another of the same model put
// in its place while SERVICE waits on a screen; then the technician goes on
// as if nothing happened.  The first request after the lost link finds the
// other radio: the box names both serial numbers, SERVICE ends back on the
// main menu, the second radio gets nothing but the recovery, the identity
// reads and the reset, and the codeplug in memory (read from the first
// radio) keeps its tuning block.
TEST_F(Service, AnotherRadioAfterALostLinkEndsSERVICEWithNothingWritten) {
    constexpr const char* kOther = "SIM0000777";
    std::vector<uint8_t> other(sim::kImageSize);
    {
        sim::VirtualRadio reference;
        ASSERT_EQ(reference.LoadFactory(kModelCode, kOther), 0);
        reference.StoreCodeplug(other.data());
    }
    struct Case {
        const char* what;
        const char* to;     // keys to the screen
        const char* after;  // keys pressed after the swap, F2 on the box last
        bool keyed;         // the first radio was keyed when it went
    };
    const Case cases[] = {
        {"TX power, about to be keyed", "F2 F7", "F6 F2", false},
        {"TX power while keyed", "F2 F7 F6 Down", "Up F2", true},
        {"crystal data programmed", "F2 F9 F2 \"120 Enter", "F8 F2", false},
        {"control head programmed", "F7", "F8 F2", false},
        {"board replacement programmed", "F6 F4", "F8 F8 F2", false},
    };
    // At the slow rate a radio swapped in answers the next request as the
    // first did (no failed frame, no recovery): a bus quiet for as long as
    // a swap takes has the radio asked who it is before anything else.
    for (const bool slowBus : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (slowBus ? ", slow bus" : ""));
        NewRadio();
        serial::busState.FastRateEnabled = !slowBus;
        codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
        Press({F2, F10});
        getsave::GetSaveMenu(3);
        ASSERT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
        const auto tuning = codeplug::memory.codeplug.radioWide.tuningBlock;
        Keys().screens.clear();
        size_t swappedAt = 0, screensAtSwap = 0;
        // While the box stands the radio swapped in is neither stopped nor
        // at the fast rate: it was reset before the box, as READ does.
        bool boxSeen = false, stoppedUnderBox = false, fastUnderBox = false;
        std::string after = c.after;
        RunService(c.to, [&] {
            Radio().PowerOff();
            ASSERT_EQ(Radio().LoadFactory(kModelCode, kOther), 0);
            Radio().PowerOn();
            auto& clock = *platform::Pc().clock;
            clock.WaitUntil(clock.NowMicros() + 5000000u);  // the swap takes a few seconds
            swappedAt = Radio().Frames().size();
            screensAtSwap = Keys().screens.size();
            // The key that finds the other radio, and F2 on the box: then
            // SERVICE has ended.
            Type(after);
            Keys().onKeyWait = [&] {
                for (int row = 1; row <= 25; ++row) {
                    if (ScreenText(1, row, 80).find("Another Radio Answers") == std::string::npos) continue;
                    boxSeen = true;
                    stoppedUnderBox = stoppedUnderBox || Radio().Stopped();
                    fastUnderBox = fastUnderBox || Radio().Fast();
                }
            };
        });
        ASSERT_GT(swappedAt, 0u);
        EXPECT_TRUE(boxSeen);
        EXPECT_FALSE(stoppedUnderBox) << "the radio swapped in stays stopped while the box stands";
        EXPECT_FALSE(fastUnderBox) << "the radio swapped in stays at the fast rate while the box stands";
        EXPECT_TRUE(Saw("Another Radio Answers: SIM0000777"));
        EXPECT_TRUE(Saw("Not The Radio Read: SIM0000001"));
        EXPECT_EQ(Saw("Switch Off The First: It Was Keyed."), c.keyed);
        const auto& frames = Radio().Frames();
        for (size_t i = swappedAt; i < frames.size(); ++i) {
            const uint8_t command = frames[i].command;
            EXPECT_TRUE(command == 0x2E || command == 0x21 || command == 0x23 ||
                        (command == 0x79 && frames[i].address >= 0xB613 && frames[i].address <= 0xB62C))
                << "frame " << i << " command " << int(command) << " address " << frames[i].address;
        }
        EXPECT_EQ(RadioImage(), other) << "the second radio was written to";
        EXPECT_EQ(Peek(0x0014) & 0x80, 0);
        EXPECT_FALSE(Radio().Stopped());
        // The screen never claimed a keyed transmitter in the second radio.
        bool claimed = false;
        for (size_t k = screensAtSwap; k < Keys().screens.size(); ++k)
            for (const auto& row : Keys().screens[k])
                claimed = claimed || row.find("TRANSMITTER ON") != std::string::npos;
        if (!c.keyed) {
            EXPECT_FALSE(claimed);
        }
        EXPECT_EQ(ui::context.activity, 0);  // back on the main menu
        EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock, tuning);
        EXPECT_EQ(codeplug::memory.codeplug.personality.serial.view(), kSerial);
    }
    serial::busState.FastRateEnabled = true;
}

// The link goes while the transmitter is keyed and the technician leaves
// the screen.  The program does not walk away from a transmitter that may
// still be on: a box says so and stays, the radio is asked to de-key every
// few seconds without a key, and the box closes by itself once the radio
// answers and is de-keyed; or the technician switches the radio off and
// says so with F2.
TEST_F(Service, LeavingWhileKeyedWithTheLinkLostWaitsUntilTheTransmitterIsOff) {
    struct Case {
        const char* what;
        const char* leave;
        bool answersAgain;  // else switched off, and F2 on the box
    };
    const Case cases[] = {
        {"F10, the radio answers again", "F10", true},
        {"Esc, the radio answers again", "Esc", true},
        {"F10, the radio switched off", "F10", false},
        {"Esc, the radio switched off", "Esc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        Keys().screens.clear();
        int phase = 0;
        uint64_t lostAt = 0;
        std::string leave = c.leave;
        RunService("F2 F7 F6 Down", [&] {
            ASSERT_EQ(Peek(0x0014) & 0x80, 0x80);
            Inject(Radio(), "noanswer:always");
            Type("Down " + leave);
            Keys().onKeyWait = [&] {
                if (!Keys().Empty()) return;
                const uint64_t now = platform::Pc().clock->NowMicros();
                if (phase == 0) {
                    // The box stands; nobody presses a key.
                    if (!Saw("May Still Be ON.  Switch The Radio")) return;
                    Keys().pollsMayFindNone = true;
                    lostAt = now;
                    phase = 1;
                } else if (phase == 1 && now - lostAt > 60000000u) {
                    EXPECT_EQ(Peek(0x0014) & 0x80, 0x80);
                    EXPECT_EQ(ui::context.activity, 2) << "SERVICE was left with the radio keyed";
                    if (c.answersAgain) {
                        Radio().ClearFaults();
                        Radio().ClearFrames();
                    } else {
                        Radio().PowerOff();
                        Keys().pollsMayFindNone = false;
                        Type("F2");
                    }
                    phase = 2;
                } else if (phase == 2 && c.answersAgain && (Peek(0x0014) & 0x80) == 0) {
                    // De-keyed with no key pressed; the adjusted value is put
                    // back (F10 on the question), and F10 leaves the menus.
                    Keys().pollsMayFindNone = false;
                    phase = 3;
                    Type(leave == "Esc" ? "F10" : "F10 F10 F10");
                } else if (phase == 2 && now - lostAt > 200000000u) {
                    ADD_FAILURE() << "the box did not close";
                    Keys().pollsMayFindNone = false;
                    phase = 9;
                    Type("F2 Esc");
                } else if (phase == 2 && !c.answersAgain) {
                    // F2 taken: out of the alignment menu and SERVICE.
                    phase = 4;
                    Type("F10 F10");
                }
            };
        });
        Keys().pollsMayFindNone = false;
        if (c.answersAgain) {
            // Nobody pressed a key after the leave: the box closed itself.
            EXPECT_EQ(phase, 3);
            EXPECT_EQ(CountFrames(0x4C), 1) << "the de-key";
            EXPECT_EQ(Peek(0x0014) & 0x80, 0);
            if (leave != "Esc") {
                EXPECT_TRUE(Saw("Transmitter De-Keyed."));
            }
        } else {
            EXPECT_EQ(phase, leave == "Esc" ? 2 : 4);
        }
        EXPECT_EQ(ui::context.activity, 0);
        EXPECT_EQ(Peek(kPower), 90);
    }
}

TEST_F(Service, ProgrammingThatTheRadioDoesNotConfirmIsNotReportedDone) {
    RunService("F2 F7 F6 Down*5 F6", [&] {
        Inject(Radio(), "noanswer:always");
        Type("F8");
        Keys().onKeyWait = [&] {
            if (!Keys().Empty()) return;
            Keys().onKeyWait = nullptr;
            Radio().ClearFaults();
            Type("F10 F10 F10 F10");
        };
    });
    EXPECT_TRUE(Saw("Serial Bus Error:"));
    EXPECT_FALSE(Saw("Operation Successful"));
    EXPECT_EQ(Peek(kPower), 90);
}

TEST_F(Service, CancelChangesPutsBackTheValuesReadOnEntry) {
    const std::vector<uint8_t> before = Tuning();
    // Warp 102 -> 99 and TX power 90 -> 92, each programmed; then CANCEL.
    RunService("F2 F5 F6 Down*3 F6 F8 F10 F7 F6 Up*2 F6 F8 F10 F10 F3 F3 F10 F10");
    EXPECT_TRUE(Saw("REFERENCE OSC WARP       102          99"));
    EXPECT_TRUE(Saw("TX POWER SET              90          92"));
    EXPECT_EQ(Tuning(), before);
}

// What rewrites the radio's alignment at once takes a second press, as
// PROGRAM does: BOARD REPLACEMENT's F8 and CANCEL CHANGES.  And a board
// walk left before its end offers the values from before the defaults.
TEST_F(Service, BoardDefaultsAndCancelChangesTakeASecondPressAndAWalkLeftEarlyOffersTheOldValues) {
    struct Case {
        const char* what;
        const char* keys;
        const char* seen;
        bool tunedBack;  // the radio holds the block from before (else what it says)
        int power;       // TX power in the radio afterwards
    };
    // The PA board's default TX power is 90: the radio's 33 shows it moved.
    const Case cases[] = {
        {"board F8 once, then F10", "F6 F4 F8 F10 F10 F10", "Press F8 AGAIN To Program Radio", true, 33},
        {"board F8 then another key disarms", "F6 F4 F8 F1 F10 F8 F10 F10 F10", "Press F8 AGAIN", true, 33},
        {"walk left with Esc, old values back", "F6 F4 F8 F8 Esc F2", "Board Replacement NOT Complete:", true, 33},
        {"walk left with F10, defaults kept", "F6 F4 F8 F8 F10 F10 F10 F10", "The Board Holds Its Defaults Now.",
         false, 90},
        {"cancel once", "F2 F7 F6 Up*2 F6 F8 F10 F10 F3 F10 F10", "Press F3 AGAIN To Cancel Changes", false, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRadio();
        PokeTuning(kPower, 33);
        const std::vector<uint8_t> before = Tuning();
        Keys().screens.clear();
        RunService(c.keys);
        EXPECT_TRUE(Saw(c.seen));
        EXPECT_EQ(Peek(kPower), c.power);
        if (c.tunedBack) {
            EXPECT_EQ(Tuning(), before);
        }
        EXPECT_EQ(ui::context.activity, 0);
    }
}

TEST_F(Service, ControlHeadChangeEndsTheWarningOnRead) {
    // Class 1 in a radio of model code 2 (class 0), with a right checksum:
    // READ warns about the control head only.
    Radio().Poke(0xB620, static_cast<uint8_t>(Peek(0xB620) | 0x01));
    Radio().Poke(0xB62E, static_cast<uint8_t>(Peek(0xB62E) - 1));
    Press({F2, F2, F10});  // READ, F2 on its warning box
    getsave::GetSaveMenu(3);
    ASSERT_TRUE(Saw("Control head does not"));
    ASSERT_FALSE(Saw("Bad MOB checksum"));

    Keys().screens.clear();
    RunService("F7 F8 F10 F10");
    EXPECT_TRUE(Saw("Control Head Class In The Radio  : 1"));
    EXPECT_TRUE(Saw("Control Head Class Of The Model  : 0"));
    EXPECT_TRUE(Saw("Operation Successful"));
    EXPECT_EQ(Peek(0xB620) & 0x03, 0);
    unsigned sum = 0;
    for (uint16_t a = 0xB600; a <= 0xB62E; ++a) sum += Peek(a);
    EXPECT_EQ(sum & 0xFF, 0u);

    Keys().screens.clear();
    Press({F2, F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Reading Codeplug Block"));
    EXPECT_FALSE(Saw("Control head does not"));
    EXPECT_FALSE(Saw("Bad MOB checksum"));
}

TEST_F(Service, BoardReplacementSetsTheBoardsValuesToTheDefaults) {
    // A PA board whose alignment was off; the deviation values (another
    // board's) are off too and must stay.
    PokeTuning(kPower, 33);
    PokeTuning(static_cast<uint16_t>(kTuning + 36 + 8), 7);  // power point 5
    PokeTuning(kVco, 41);
    RunService("F6 F4 F8 F8 F10 F10 F10 F10");
    EXPECT_EQ(Peek(kPower), 90);                                 // low band default
    EXPECT_EQ(Peek(static_cast<uint16_t>(kTuning + 36 + 8)), 0);  // offsets 0
    EXPECT_EQ(Peek(kVco), 41);
    const std::vector<uint8_t> t = Tuning();
    EXPECT_EQ(Sum(t, 0, 69), 0u);
    EXPECT_EQ(Sum(t, 69, 13), 0u);
}

TEST_F(Service, ACodeplugReadFromThisRadioFollowsItsNewAlignment) {
    Press({F2, F10});
    getsave::GetSaveMenu(3);
    ASSERT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock[3], 90);
    RunService("F2 F7 F6 Down*5 F6 F8 F10 F10 F10 F10");
    // A later PROGRAM from memory keeps the new value instead of the old one.
    EXPECT_EQ(codeplug::memory.codeplug.radioWide.tuningBlock[3], 85);
    EXPECT_EQ(Peek(kPower), 85);
}

TEST_F(Service, TheAlignmentSummaryPrintsTheNewlyProgrammedValues) {
    RunService("F2 F7 F6 Down*40 F6 F8 F10 F5 F6 Down*2 F6 F8 F10 F10 F10 F10");
    ASSERT_EQ(Peek(kPower), 50);
    ASSERT_EQ(Peek(kWarp), 100);
    auto* printer = dynamic_cast<platform::CapturePrinter*>(platform::Pc().printer.get());
    ASSERT_NE(printer, nullptr);
    printer->bytes.clear();
    Keys().screens.clear();
    Keys().pollsMayFindNone = true;  // the print job polls for F10
    reports::PrintAlignmentSummary(3);
    Keys().pollsMayFindNone = false;
    const std::string out(printer->bytes.begin(), printer->bytes.end());
    const auto power = out.find("TX POWER SET:");
    ASSERT_NE(power, std::string::npos) << out;
    EXPECT_NE(out.find("050   (0 - 126)", power), std::string::npos) << out.substr(power, 80);
    const auto warp = out.find("REFERENCE FREQUENCY WARP:");
    ASSERT_NE(warp, std::string::npos);
    EXPECT_NE(out.find("100   (0 - 189)", warp), std::string::npos) << out.substr(warp, 80);
}

}  // namespace

namespace {

TEST_F(Service, DriveLimitProgrammedIntoItsOwnByteWithTheChecksumRight) {
    const std::vector<uint8_t> before = Tuning();
    ASSERT_EQ(before[5], 83);
    ASSERT_EQ(before[6], 83);
    std::string keyed;
    // ALIGNMENT, FULL LIST, DRIVE LIMIT, 75W; key at full drive, three
    // steps down, read the monitor; de-key, SET 90 WATTS; out through the
    // list of changes.
    RunService("F2 F9 F9 F8 F5 Down*3", [&] {
        keyed = Monitor();
        Type("F5 F8 F10 F10 F10 F10 F10 F10");
    });
    EXPECT_EQ(keyed.rfind("TX 87.0 W", 0), 0u) << keyed;  // 80 + 7
    EXPECT_TRUE(Saw("Operation Successful"));
    EXPECT_TRUE(Saw("75W DRIVE LIMIT           83          80"));
    const std::vector<uint8_t> after = Tuning();
    EXPECT_EQ(after[5], 80);
    EXPECT_EQ(after[68], static_cast<uint8_t>(before[68] + 3));
    EXPECT_EQ(Sum(after, 0, 69), 0u);
    for (int i = 0; i < 82; ++i)
        if (i != 5 && i != 68) {
            EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
        }
    EXPECT_FALSE(Radio().Tuning());
    EXPECT_EQ(Peek(0x0014) & 0x80, 0);
}

TEST_F(Service, CrystalDataTypedAndProgrammedUnderTheSecondChecksum) {
    const std::vector<uint8_t> before = Tuning();
    ASSERT_EQ(before[69], 100);
    // REF XTAL DATA: 120 into the first number, 300 refused in the second,
    // then programmed.
    RunService("F2 F9 F2 \"120 Enter \"300 Enter F8 F10 F10 F10 F10 F10");
    EXPECT_TRUE(Saw("Value Out Of Range."));
    EXPECT_TRUE(Saw("Operation Successful"));
    const std::vector<uint8_t> after = Tuning();
    EXPECT_EQ(after[69], 120);
    EXPECT_EQ(after[70], before[70]);  // the refused 300 never reached the radio
    EXPECT_EQ(after[81], static_cast<uint8_t>(before[81] - 20));
    EXPECT_EQ(Sum(after, 69, 13), 0u);
    EXPECT_EQ(after[68], before[68]);
    EXPECT_EQ(CountFrames(0x58), 0) << "crystal data are no live adjustment";
}

// The last byte under the second checksum (80) is not 0 in this radio: a
// checksum that left it out would be wrong in the radio, and the next
// SERVICE would find it so.
TEST_F(Service, CrystalDataKeepTheSecondChecksumRightToItsLastByte) {
    PokeTuning(static_cast<uint16_t>(kTuning + 80), 0x37);
    const std::vector<uint8_t> before = Tuning();
    RunService("F2 F9 F2 \"120 Enter F8 F10 F10 F10 F10 F10");
    EXPECT_TRUE(Saw("Operation Successful"));
    const std::vector<uint8_t> after = Tuning();
    EXPECT_EQ(after[69], 120);
    EXPECT_EQ(after[80], 0x37);
    EXPECT_EQ(after[81], static_cast<uint8_t>(before[81] - 20));
    Keys().screens.clear();
    RunService("F10");
    EXPECT_FALSE(Saw("Alignment Data Checksum Error"));
}

TEST_F(Service, RadioInfoEditPutsTheSoftwareVersionInThePrintedHeader) {
    auto* printer = dynamic_cast<platform::CapturePrinter*>(platform::Pc().printer.get());
    ASSERT_NE(printer, nullptr);
    bool printed = false;
    // One step of TX power programmed, so that the list of changes opens;
    // there RADIO INFO EDIT, the version typed, back, PRINT SCREEN.
    RunService("F2 F7 F6 Down F6 F8 F10 F10 F6 \"r07 F10",
               [&] { PrintThen("F5", "F10 F10 F10", *printer, printed); });
    EXPECT_TRUE(printed);
    EXPECT_TRUE(Saw("RADIO INFORMATION"));
    const std::string out(printer->bytes.begin(), printer->bytes.end());
    EXPECT_NE(out.find("Software: R07"), std::string::npos) << out;
    EXPECT_NE(out.find("TX POWER SET              90          89"), std::string::npos) << out;
}

}  // namespace
