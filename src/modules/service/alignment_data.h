// Module 1's alignment data entry (the alignment summary calls it).
#pragma once

namespace service {

// Reads the radio's tuning block into the shared alignment area at offsets
// 0-81 (the rest stays as the caller zeroed it) and leaves the outcome in
// the bus status.  The radio has answered and is stopped.
void ReadAlignmentData();

}  // namespace service
