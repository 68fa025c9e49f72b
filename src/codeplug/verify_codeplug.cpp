// The read-back after PROGRAM and CLONE.
#include "codeplug/verify_codeplug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/radio_error.h"
#include "codeplug/read_codeplug.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"

namespace codeplug {

namespace {

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The name of what codeplug byte `offset` belongs to.
std::string FieldAt(int offset) {
    using namespace off;
    if (offset < kSerial) return "IDENTIFICATION";
    if (offset < kChangeNumber) return "SERIAL NUMBER";
    if (offset < kValue31) return "CHANGE NUMBER";
    if (offset < kZerosAfterMobChecksum) return "RADIO OPTIONS";
    if (offset < kTuningBlock) return "INTERNAL FILL";
    if (offset < kSquelchPairs) return "ALIGNMENT";
    if (offset < kSignallingBlock) return "MKT " + std::to_string((offset - kSquelchPairs) / kSquelchPairSize + 1);
    if (offset <= kPairChecksum) return "SIGNALING";
    if (offset < kExtIdText) return "INTERNAL FILL";
    if (offset < kValue531) return "IDENTIFICATION";
    if (offset < kModeSlots) return "RADIO OPTIONS";
    if (offset < kScanBlock) return "MODE " + TwoDigits((offset - kModeSlots) / kModeSlotSize + 1);
    if (offset < kScanLists) return "SCAN LISTS";
    if (offset < kScanValueA) return "SCAN LIST " + TwoDigits((offset - kScanLists) / kScanListMembers + 1);
    if (offset < kScanEnd) return "SCAN LISTS";
    return "EXTERNAL FILL";
}

// Names joined by ", " up to `width`; "..." takes the place of those that
// do not fit.
std::string JoinFitting(const std::string& head, const std::vector<std::string>& names, std::size_t width) {
    std::string out = head;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string piece = (i == 0 ? "" : ", ") + names[i];
        const bool last = i + 1 == names.size();
        // Room must stay for ", ..." unless this is the last name.
        if (out.size() + piece.size() + (last ? 0 : 5) > width) {
            out += i == 0 ? "..." : ", ...";
            break;
        }
        out += piece;
    }
    return out;
}

bool HeldRadioIsImages(const uint8_t* image) {
    return std::memcmp(serial::sameRadio.serialNumber, image + off::kSerial, off::kSerialLength) == 0 &&
           serial::sameRadio.modelCode == image[off::kModelCode];
}

}  // namespace

std::vector<int> DifferingBlocks(const uint8_t* a, const uint8_t* b, int size) {
    std::vector<int> blocks;
    for (int offset = 0; offset + kBlockSize <= size; offset += kBlockSize)
        if (std::memcmp(a + offset, b + offset, kBlockSize) != 0) blocks.push_back(offset / kBlockSize + 1);
    return blocks;
}

std::vector<std::string> BlockFields(int block) {
    std::vector<std::string> names;
    if (block < 1 || block > kImageSize / kBlockSize) return names;
    const int first = BlockOffset(block);
    for (int offset = first; offset < first + kBlockSize; ++offset) {
        std::string name = FieldAt(offset);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::string DifferingBlocksLine(const std::vector<int>& blocks, std::size_t width) {
    std::vector<std::string> numbers;
    for (int b : blocks) numbers.push_back(std::to_string(b));
    return JoinFitting(blocks.size() == 1 ? "Block " : "Blocks ", numbers, width);
}

std::string DifferingFieldsLine(const std::vector<int>& blocks, std::size_t width) {
    std::vector<std::string> names;
    for (int b : blocks)
        for (std::string& name : BlockFields(b))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    return JoinFitting("Holding: ", names, width);
}

void VerifyCodeplug(const uint8_t* image, uint16_t& errorWord, std::vector<int>& differing) {
    differing.clear();
    // As READ starts: the radio stopped at the slow rate, its model code read.
    const int blocks = StartBlockTransfer(serial::BlockTransfer::Verify, errorWord);
    if (blocks == 0) return;
    // The radio read back must be the one the image was written into.  It
    // is held as READ holds its radio, so that a lost link that comes back
    // as another radio ends the read-back there.
    if (serial::services.busStatus == 0 && serial::HoldRadioOnBus() && !HeldRadioIsImages(image)) {
        // Another radio on the bench already: reported as one that
        // answered in place of the radio programmed.
        serial::SameRadioGuard& guard = serial::sameRadio;
        std::memcpy(guard.otherSerial, guard.serialNumber, sizeof guard.otherSerial);
        guard.otherModelCode = guard.modelCode;
        std::memcpy(guard.serialNumber, image + off::kSerial, sizeof guard.serialNumber);
        guard.modelCode = image[off::kModelCode];
        guard.otherRadio = true;
        serial::services.busStatus = serial::BusOtherRadio;
    }
    std::vector<uint8_t> readBack(static_cast<std::size_t>(blocks) * kBlockSize, 0xFF);
    if (serial::services.busStatus == 0) {
        TransferBlocks(serial::BlockTransfer::Verify, blocks, [&readBack](int offset) {
            serial::ReadCodeplugBytes(offset, kBlockSize);
            std::memcpy(readBack.data() + offset, serial::services.busBuffer.data(), kBlockSize);
        });
    }
    serial::DisconnectBus();
    serial::ReleaseRadio();
    if (serial::services.busStatus != 0) {
        errorWord = serial::services.busStatus;
        return;
    }
    differing = DifferingBlocks(image, readBack.data(), blocks * kBlockSize);
}

}  // namespace codeplug
