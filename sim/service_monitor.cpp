/*
 * Reads a virtual radio as bench instruments would, changing nothing in it: all access is by Peek
 * and state queries on a const reference. ReadMonitor settles power and key state first and
 * returns early if the radio is not keyed, leaving the other fields at zero. The test mode then
 * decides which tuning bytes enter the sums, and MonitorText checks the same two flags before it
 * prints figures.
 */
#include "sim/service_monitor.h"

#include <cstdio>

#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "serial/radio_services.h"
#include "serial/tuning_mode.h"

namespace sim {

namespace {

constexpr int kPowerIndex = 3, kWarpIndex = 34, kVcoIndex = 35, kSquelchIndex = 1;
constexpr int kPowerPoint1 = 36, kDeviationPoint1 = 37;
constexpr int kDriveLimit75Index = 5, kDriveLimit100Index = 6;
constexpr int kDriveLimit75Test = 19, kDriveLimit100Test = 20;
constexpr double kDriveLimitWattsOver = 7.0;
constexpr int kWarpCentre = 95;
constexpr int kHzPerWarpStep = 20;
constexpr double kFullScale = 125.0;

// A code the table lacks, or a model number shorter than two characters, counts as 50 watts, so
// model[1] is read only when it exists.
double RatedWatts(const VirtualRadio& radio) {
    Str17 model;
    uint8_t band = 0;
    const uint8_t code = radio.Peek(codeplug::OffsetToRadioAddress(codeplug::off::kModelCode));
    if (!codeplug::LookUpModelCode(code, model, band) || model.size() < 2) return 50.0;
    const char c = model[1];
    return c == '7' || c == '8' ? 100.0 : 50.0;
}

}  // namespace

MonitorReading ReadMonitor(const VirtualRadio& radio) {
    MonitorReading m;
    m.powered = radio.Powered();
    m.keyed = m.powered && (radio.Peek(serial::kKeyedAddress) & 0x80) != 0;
    if (!m.keyed) return m;
    auto value = [&radio](int index) -> int {
        return radio.Tuning() ? radio.Peek(serial::LiveTuningAddress(index))
                              : radio.Peek(codeplug::OffsetToRadioAddress(codeplug::off::kTuningBlock + index));
    };
    int test = -1;
    const int mode = radio.TestMode();
    if (mode >= 0x40 && mode < 0x80) test = mode - 0x40;
    int power = value(kPowerIndex), deviation = value(kVcoIndex);
    if (test >= 1 && test <= 16) {
        // Offsets lie in pairs: test mode 0x43 is point 3, with its power offset at index 36 + 4 =
        // 40 and deviation at 41.
        m.point = test;
        power += value(kPowerPoint1 + 2 * (test - 1));
        deviation += value(kDeviationPoint1 + 2 * (test - 1));
    }
    m.watts = RatedWatts(radio) * power / kFullScale;
    if (test == kDriveLimit75Test || test == kDriveLimit100Test)
        m.watts = value(test == kDriveLimit75Test ? kDriveLimit75Index : kDriveLimit100Index) + kDriveLimitWattsOver;
    // With 0x5A here, KT is 15 - 5 = 10, giving 0.75 kHz, and DKT is 15 - 10 = 5, giving 0.50 kHz.
    const int squelch = value(kSquelchIndex);
    if (test == serial::txtest::kToneKt)
        m.deviationKHz = 0.05 * ((15 - (squelch >> 4)) + 5);
    else if (test == serial::txtest::kCodeDkt)
        m.deviationKHz = 0.05 * ((15 - (squelch & 0x0F)) + 5);
    else
        m.deviationKHz = 0.1 * deviation;
    m.errorHz = (value(kWarpIndex) - kWarpCentre) * kHzPerWarpStep;
    return m;
}

std::string MonitorText(const MonitorReading& m) {
    if (!m.powered) return "radio off";
    if (!m.keyed) return "TX off";
    char text[80];
    std::snprintf(text, sizeof text, "TX %.1f W  %.2f kHz  %+d Hz", m.watts, m.deviationKHz, m.errorHz);
    std::string s = text;
    if (m.point > 0) s += ", point " + std::to_string(m.point);
    return s;
}

}  // namespace sim
