// The bench's service monitor: the stated model, value by value, for a
// factory radio.  Expected readings are the model's arithmetic done by hand.
#include <gtest/gtest.h>

#include "sim/service_monitor.h"
#include "sim/virtual_radio.h"

namespace {

constexpr uint16_t kTuning = 0xB63B;  // codeplug tuning block
constexpr uint16_t kLive = 0x0020;    // live copy in tuning mode
constexpr uint16_t kKey = 0x0014;

struct Bench {
    sim::VirtualRadio radio;
    explicit Bench(uint8_t modelCode) { EXPECT_EQ(radio.LoadFactory(modelCode, "MON0000001"), 0); }
    void Key(bool on) { radio.Poke(kKey, on ? 0x80 : 0x00); }
    sim::MonitorReading Read() const { return sim::ReadMonitor(radio); }
};

TEST(ServiceMonitor, NothingIsMeasuredUnkeyed) {
    Bench b(2);
    EXPECT_EQ(sim::MonitorText(b.Read()), "TX off");
    b.radio.PowerOff();
    EXPECT_EQ(sim::MonitorText(b.Read()), "radio off");
}

TEST(ServiceMonitor, ReadingsFollowEachValue) {
    struct Case {
        uint8_t modelCode;
        int index;       // tuning byte changed (-1 none)
        uint8_t value;
        const char* text;
    };
    const Case cases[] = {
        // Code 2 (K71R5WJN1C, 100 W): P 90, D 30, warp 102.
        {2, -1, 0, "TX 72.0 W  3.00 kHz  +140 Hz"},
        {2, 3, 50, "TX 40.0 W  3.00 kHz  +140 Hz"},
        {2, 3, 125, "TX 100.0 W  3.00 kHz  +140 Hz"},
        {2, 35, 45, "TX 72.0 W  4.50 kHz  +140 Hz"},
        {2, 34, 95, "TX 72.0 W  3.00 kHz  +0 Hz"},
        {2, 34, 0, "TX 72.0 W  3.00 kHz  -1900 Hz"},
        // Code 24 (K64R5WJN1C, not 100 W): P 70 of 50 W full scale.
        {24, -1, 0, "TX 28.0 W  3.00 kHz  +140 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bench b(c.modelCode);
        if (c.index >= 0) b.radio.Poke(static_cast<uint16_t>(kTuning + c.index), c.value);
        b.Key(true);
        EXPECT_EQ(sim::MonitorText(b.Read()), c.text);
    }
}

// Drives the radio's own command decoding: tuning mode (0x30) and test
// mode (0x31) arrive as frames.
void Command(sim::VirtualRadio& radio, uint8_t command, std::vector<uint8_t> data) {
    std::vector<uint8_t> body = {0x00, command, static_cast<uint8_t>(data.size()), 0x00, 0x00};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t x : body) sum += x;
    body.push_back(static_cast<uint8_t>(-sum & 0xFF));
    radio.OnCharacter(0x04, sim::kSlowDivisor, sim::kBusFormat);
    for (uint8_t x : body) {
        radio.OnCharacter(static_cast<uint8_t>(0x30 + (x >> 4)), sim::kSlowDivisor, sim::kBusFormat);
        radio.OnCharacter(static_cast<uint8_t>(0x30 + (x & 0x0F)), sim::kSlowDivisor, sim::kBusFormat);
    }
}

TEST(ServiceMonitor, TuningModeRunsOnTheLiveCopy) {
    Bench b(2);
    Command(b.radio, 0x30, {});
    ASSERT_TRUE(b.radio.Tuning());
    EXPECT_EQ(b.radio.Peek(kLive + 3), 90);  // the copy was taken
    b.Key(true);
    b.radio.Poke(kLive + 3, 50);             // a live adjustment
    EXPECT_EQ(sim::MonitorText(b.Read()), "TX 40.0 W  3.00 kHz  +140 Hz");
    EXPECT_EQ(b.radio.Peek(kTuning + 3), 90);  // the codeplug is untouched
    // A second 0x30 (a recovery) keeps the live values.
    Command(b.radio, 0x30, {});
    EXPECT_EQ(b.radio.Peek(kLive + 3), 50);
    // The reset ends tuning mode and de-keys: the codeplug counts again.
    Command(b.radio, 0x23, {});
    EXPECT_FALSE(b.radio.Tuning());
    b.Key(true);
    EXPECT_EQ(sim::MonitorText(b.Read()), "TX 72.0 W  3.00 kHz  +140 Hz");
}

TEST(ServiceMonitor, TestModesSelectPointsAndTones) {
    Bench b(2);
    b.radio.Poke(kTuning + 36 + 2 * 4, 10);  // power offset of point 5
    b.radio.Poke(kTuning + 37 + 2 * 4, 6);   // deviation offset of point 5
    b.radio.Poke(kTuning + 1, 0x3C);         // KT bits 3 (KT 12), DKT bits 12 (DKT 3)
    b.Key(true);
    struct Case {
        uint8_t parameter;
        const char* text;
    };
    const Case cases[] = {
        {0x40 + 5, "TX 80.0 W  3.60 kHz  +140 Hz, point 5"},
        {0x40 + 4, "TX 72.0 W  3.00 kHz  +140 Hz, point 4"},
        {0x40 + 17, "TX 72.0 W  0.85 kHz  +140 Hz"},  // 0.05 x (12 + 5)
        {0x40 + 18, "TX 72.0 W  0.40 kHz  +140 Hz"},  // 0.05 x (3 + 5)
        {0x40, "TX 72.0 W  3.00 kHz  +140 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Command(b.radio, 0x31, {0x00, c.parameter});
        EXPECT_EQ(sim::MonitorText(b.Read()), c.text);
    }
}

}  // namespace
