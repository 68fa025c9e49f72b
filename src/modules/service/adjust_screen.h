// The adjustment screen (key labels 4): one group of alignment values, one
// at a time, adjusted live in the radio with the transmitter keyed on the
// value's test frequency, and programmed into its tuning block with F8.
#pragma once
#include "modules/service/alignment_values.h"

namespace service {

// Work-area row of the TRANSMITTER ON / OFF line.
constexpr int kKeyRow = 12;

// Runs the screen until it is left; the radio is de-keyed on the way out
// and runs again with its programmed values.
void AdjustmentScreen(const AlignmentGroup& group, int labelSet);

}  // namespace service
