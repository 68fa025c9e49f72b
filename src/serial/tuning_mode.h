// What the radio does in tuning mode, as far as the alignment module and the
// virtual radio both rely on it.
//
// Command 0x30 puts the radio into tuning mode: it copies the 82-byte tuning
// block of its codeplug (0xB63B..0xB68C) into working memory from
// kLiveTuningAddress on and from then on runs with that copy, so a working
// byte written there (command 0x58) changes the radio's behaviour at once
// without touching the codeplug.  Resetting the radio (0x23), or a restart
// after it lost power, ends tuning mode: the copy is gone and the radio runs
// with its codeplug again.
//
// Transmitter tests are test mode group 1 (parameter 0x40 + index); the
// index says what the keyed transmitter sends.
#pragma once
#include <cstdint>

namespace serial {

constexpr uint16_t kLiveTuningAddress = 0x0020;  // 0x0020..0x0071
constexpr int kLiveTuningLength = 82;
constexpr uint16_t LiveTuningAddress(int tuningIndex) {
    return static_cast<uint16_t>(kLiveTuningAddress + tuningIndex);
}
static_assert(kLiveTuningAddress + kLiveTuningLength <= 0x0086,
              "the live copy must stay clear of the UHF test setting bytes at 0x0086");
static_assert(kLiveTuningAddress > 0x0014, "and clear of the key byte");

namespace txtest {
constexpr int kGroup = 1;
constexpr int kCarrier = 0;       // carrier on the test frequency, test tone on the voice path
// 1..16: calibration point p (its power and deviation offsets apply)
constexpr int kToneKt = 17;       // KT tone only
constexpr int kCodeDkt = 18;      // DKT code only
constexpr int kDriveLimit75 = 19;   // full drive, held by the 75-watt drive limit (tuning byte 5)
constexpr int kDriveLimit100 = 20;  // full drive, held by the 100-watt drive limit (tuning byte 6)
}  // namespace txtest

}  // namespace serial
