// The one-bit options of the radio-wide record and where the image keeps
// them.  The decoder and the encoder both walk this one table.  The control
// head class (bits 0-1 of the first option byte) and the two-bit choice in
// bits 4-5 of the second have code of their own.
#pragma once
#include <array>
#include <cstdint>

#include "codeplug/image.h"
#include "codeplug/records.h"

namespace codeplug {

// When the encoder writes an option; the decoder always reads it.
enum class OptionRule : uint8_t {
    Always,
    ControlHeadClass0,  // only for a radio of control head class 0
    SignallingType1,    // only with signalling type 1
};

struct OptionBit {
    uint8_t RadioWideRecord::*field;
    int offset;
    uint8_t bit;
    bool inverted;  // the image holds the option's opposite
    OptionRule rule;
};

inline constexpr std::array<OptionBit, 17> kOptionBits{{
    {&RadioWideRecord::opt32b2, off::kOptionA, 2, false, OptionRule::ControlHeadClass0},
    {&RadioWideRecord::opt32b3, off::kOptionA, 3, false, OptionRule::Always},
    {&RadioWideRecord::opt32b4, off::kOptionA, 4, false, OptionRule::Always},
    {&RadioWideRecord::opt32b5, off::kOptionA, 5, false, OptionRule::Always},
    {&RadioWideRecord::opt32b6, off::kOptionA, 6, false, OptionRule::Always},
    {&RadioWideRecord::opt32b7, off::kOptionA, 7, false, OptionRule::Always},
    {&RadioWideRecord::opt33b0, off::kOptionB, 0, false, OptionRule::Always},
    {&RadioWideRecord::opt33b1, off::kOptionB, 1, false, OptionRule::SignallingType1},
    {&RadioWideRecord::opt33b2, off::kOptionB, 2, false, OptionRule::SignallingType1},
    {&RadioWideRecord::opt33b3, off::kOptionB, 3, true, OptionRule::Always},
    {&RadioWideRecord::opt33b6, off::kOptionB, 6, false, OptionRule::Always},
    {&RadioWideRecord::opt33b7, off::kOptionB, 7, false, OptionRule::SignallingType1},
    {&RadioWideRecord::opt34b0, off::kOptionC, 0, false, OptionRule::Always},
    {&RadioWideRecord::opt34b1, off::kOptionC, 1, false, OptionRule::Always},
    {&RadioWideRecord::opt34b2, off::kOptionC, 2, false, OptionRule::Always},
    {&RadioWideRecord::opt34b3, off::kOptionC, 3, false, OptionRule::Always},
    {&RadioWideRecord::opt34b7, off::kOptionC, 7, false, OptionRule::Always},
}};

}  // namespace codeplug
