/*
 * Runs the key reader, its countdown and the timing helpers against a simulated machine and checks
 * codes, beeps and elapsed time. Keys are queued through the probe first; ui::ReadKey then takes
 * them under a mode number and writes a code into the variable passed to it. Waits are measured as
 * the difference of two readings of the machine's clock. Refusals show up as beeps, and the timed
 * mode needs ui::StartKeyCountdown before the read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/screen_probe.h"
#include "ui/keyboard.h"
#include "ui/keys.h"

namespace {

namespace k = ui::key;

class Keyboard : public ::testing::Test {
protected:
    // The tests compare absolute beep counts, so they rely on this reset putting the count back to
    // zero.
    void SetUp() override { probe::ResetMachine(); }
    uint64_t now() { return platform::Pc().clock->NowMicros(); }
};

// For each key mode, what a key gives: a code, or nullopt when the mode
// refuses it (beep, keep waiting).
struct KeyCase {
    int mode;
    const char* key;
    std::optional<int> code;
};

// The same key can differ by mode: "8" is Up in mode 1, refused in mode 2 and k::Eight in mode 7.
const std::vector<KeyCase> kKeyCases = {
    // Mode 1: arrows, Esc and the digit pad as arrows.
    {1, "Up", k::Up}, {1, "Down", k::Down}, {1, "Right", k::Right}, {1, "Left", k::Left},
    {1, "Esc", k::Esc}, {1, "8", k::Up}, {1, "2", k::Down}, {1, "6", k::Right},
    {1, "4", k::Left}, {1, "F1", std::nullopt}, {1, "N", std::nullopt}, {1, "Enter", std::nullopt},
    // Modes 2-5: arrows and N (either case).
    {2, "Up", k::Up}, {2, "N", k::N}, {2, "n", k::N}, {2, "Esc", std::nullopt},
    {2, "8", std::nullopt}, {3, "Left", k::Left}, {3, "n", k::N}, {4, "Right", k::Right},
    {4, "F10", std::nullopt}, {5, "Down", k::Down}, {5, "N", k::N}, {5, "Home", std::nullopt},
    // Mode 6: only F1, F10 and N.
    {6, "F1", k::F1}, {6, "F10", k::F10}, {6, "n", k::N}, {6, "F2", std::nullopt},
    {6, "Up", std::nullopt}, {6, "Esc", std::nullopt},
    // Mode 7: the menu keys.
    {7, "F1", k::F1}, {7, "F2", k::F2}, {7, "F5", k::F5}, {7, "F10", k::F10},
    {7, "S-F1", k::ShiftF1}, {7, "S-Tab", k::ShiftTab}, {7, "Tab", k::Tab},
    {7, "Enter", k::Enter}, {7, "Esc", k::Esc}, {7, "8", k::Eight}, {7, "2", k::Two},
    {7, "Home", k::Home}, {7, "PgUp", k::PgUp}, {7, "PgDn", k::PgDn}, {7, "Up", k::Up},
    {7, "Down", k::Down}, {7, "Left", k::Left}, {7, "Right", k::Right},
    {7, "n", std::nullopt}, {7, "N", std::nullopt}, {7, "a", std::nullopt},
    {7, "Del", std::nullopt}, {7, "Ins", std::nullopt}, {7, "Bksp", std::nullopt},
    {7, "6", std::nullopt},
    // Mode 8 takes the same keys as 7.
    {8, "F3", k::F3}, {8, "Esc", k::Esc}, {8, "2", k::Two}, {8, "n", std::nullopt},
};

// A key each mode surely takes, pushed after a refused one.
const char* AcceptedKeyFor(int mode) {
    // The key must be one the mode takes, or the read would go on waiting. Mode 6 refuses both Up
    // and F2, hence its own F1.
    switch (mode) {
        case 6: return "F1";
        case 7:
        case 8: return "F2";
        default: return "Up";
    }
}

TEST_F(Keyboard, EveryModeTakesItsKeysAndBeepsAtOthers) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " key " + c.key);
        probe::ResetMachine();
        // Mode 8 gives k::TimeOut once the countdown is used up; 100000 hundredths, or 1000 s,
        // keep that out of the way.
        if (c.mode == 8) ui::StartKeyCountdown(100000);
        probe::PushKey(c.key);
        const char* fallback = AcceptedKeyFor(c.mode);
        // A refused key leaves the reader waiting, so a second one must be queued for it to
        // return.
        if (!c.code) probe::PushKey(fallback);

        uint8_t result = 0xEE;
        ui::ReadKey(result, c.mode);
        if (c.code) {
            EXPECT_EQ(result, *c.code);
            EXPECT_EQ(probe::Beeps(), 0u);
        } else {
            // Starts unlike result's 0xEE, so a reader that wrote to neither would fail the
            // comparison.
            uint8_t expected = 0;
            probe::ResetMachine();  // learn the fallback's code on a clean machine
            if (c.mode == 8) ui::StartKeyCountdown(100000);
            probe::PushKey(fallback);
            ui::ReadKey(expected, c.mode);
            EXPECT_EQ(result, expected) << "the refused key is skipped";
        }
    }
}

TEST_F(Keyboard, RefusedKeysBeepOnceEach) {
    probe::PushKeys({"n", "Del", "x", "Enter"});
    uint8_t result = 0;
    ui::ReadKey(result, ui::keymode::Menu);
    EXPECT_EQ(result, k::Enter);
    EXPECT_EQ(probe::Beeps(), 3u);
}

TEST_F(Keyboard, TypeAheadIsDiscarded) {
    auto& kb = probe::Keys();
    // The zero and the scan code after it are one key, so both entries have to go.
    kb.TypeAhead(0);
    kb.TypeAhead(0x44);  // F10 pressed while busy
    kb.TypeAhead('8');
    probe::PushKey("F3");
    uint8_t result = 0;
    ui::ReadKey(result, ui::keymode::Menu);
    EXPECT_EQ(result, k::F3);
    // No beeps means the leftovers were dropped silently, not refused one by one.
    EXPECT_EQ(probe::Beeps(), 0u);
}

TEST_F(Keyboard, ModeEightTimesOutOnTheClock) {
    const uint64_t start = now();
    ui::StartKeyCountdown(150);  // 1.5 s, no key
    uint8_t result = 0;
    ui::ReadKey(result, ui::keymode::MenuTimed);
    EXPECT_EQ(result, k::TimeOut);
    const uint64_t waited = now() - start;
    // 150 hundredths are 1,500,000 microseconds; the range allows one hundredth less and three
    // more.
    EXPECT_GE(waited, 1490000u);
    EXPECT_LE(waited, 1530000u);
    // A step can take off several hundredths at once, so the count may end below zero.
    EXPECT_LT(ui::keyTimer.countdown, 1);

    // An exhausted countdown ends the next read at once, even with a key there.
    probe::PushKey("F2");
    ui::ReadKey(result, ui::keymode::MenuTimed);
    EXPECT_EQ(result, k::TimeOut);

    // A key within the time wins; the countdown keeps what is left.
    probe::ResetMachine();
    ui::StartKeyCountdown(500);
    probe::PushKey("F2");
    ui::ReadKey(result, ui::keymode::MenuTimed);
    EXPECT_EQ(result, k::F2);
    EXPECT_GT(ui::keyTimer.countdown, 400);
}

TEST_F(Keyboard, CountdownCountsAcrossTheHundredthsWrap) {
    // The cast is unchecked: it depends on the reset machine having a VirtualClock, which is
    // needed here for Advance.
    auto* clock = static_cast<platform::VirtualClock*>(platform::Pc().clock.get());
    clock->Advance(950000);  // hundredths field now 95
    ui::StartKeyCountdown(20);
    EXPECT_EQ(ui::keyTimer.lastHundredths, 95);
    clock->Advance(100000);  // 95 -> 05: ten hundredths, not -90
    EXPECT_FALSE(ui::StepKeyCountdown());
    // 20 less the ten hundredths that passed across the wrap.
    EXPECT_EQ(ui::keyTimer.countdown, 10);
    EXPECT_EQ(ui::keyTimer.lastHundredths, 5);
    clock->Advance(100000);
    EXPECT_TRUE(ui::StepKeyCountdown());
}

TEST_F(Keyboard, DelayAndBeepSleepOnTheClock) {
    // Delay works in whole hundredths and drops the rest: 9 ms gives no wait, 1234 ms gives 123
    // hundredths, or 1,230,000 microseconds.
    struct Case {
        int ms;
        uint64_t atLeast, atMost;
    } cases[] = {{0, 0, 0}, {9, 0, 0}, {10, 10000, 20000}, {2000, 2000000, 2010000},
                 {1234, 1230000, 1240000}};
    for (const Case& c : cases) {
        const uint64_t start = now();
        ui::Delay(c.ms);
        EXPECT_GE(now() - start, c.atLeast) << c.ms << " ms";
        EXPECT_LE(now() - start, c.atMost) << c.ms << " ms";
    }
    const uint64_t start = now();
    ui::Beep();
    EXPECT_EQ(probe::Beeps(), 1u);
    EXPECT_GE(now() - start, 50000u);
    EXPECT_LE(now() - start, 200000u);
}

TEST_F(Keyboard, UpperCaseOnlyChangesLetters) {
    EXPECT_EQ(ui::UpperCase('a'), 'A');
    EXPECT_EQ(ui::UpperCase('z'), 'Z');
    EXPECT_EQ(ui::UpperCase('A'), 'A');
    // '{' follows 'z' and '`' precedes 'a' in ASCII, so these two catch a range that is one too
    // wide.
    EXPECT_EQ(ui::UpperCase('{'), '{');
    EXPECT_EQ(ui::UpperCase('`'), '`');
    EXPECT_EQ(ui::UpperCase(0xE4), 0xE4);
}

}  // namespace
