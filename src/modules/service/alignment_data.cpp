// Module 1's alignment data entry: the radio's tuning block, as the radio
// holds it now, copied into the shared alignment area for the alignment
// summary.  The block is read straight into a buffer of its own, so a read
// that fails half-way leaves the area zero, not half filled.
#include "modules/service/alignment_data.h"

#include <algorithm>
#include <array>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "serial/radio_services.h"
#include "services/modules.h"

namespace service {

namespace {
constexpr uint16_t kTuningAddress =
    codeplug::OffsetToRadioAddress(codeplug::off::kTuningBlock);  // 0xB63B
static_assert(kTuningAddress == 0xB63B);
static_assert(codeplug::kTuningBlockSize <= services::kAlignmentAreaSize);
}  // namespace

void ReadAlignmentData() {
    std::array<uint8_t, codeplug::kTuningBlockSize> block{};
    serial::ReadRadioBlock(block.data(), codeplug::kTuningBlockSize, kTuningAddress);
    if (serial::services.busStatus != 0) return;
    std::copy(block.begin(), block.end(), services::modules.alignmentArea.begin());
}

}  // namespace service
