// Reading the codeplug block by block; the bus observer hears of each block
// (the screens draw the block counter and the progress bar).
#include "codeplug/read_codeplug.h"

#include <cstring>

#include "codeplug/image.h"
#include "codeplug/radio_error.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"

namespace codeplug {

void TransferBlocks(serial::BlockTransfer kind, int blocks, const std::function<void(int offset)>& transfer) {
    serial::BusObserver& watch = serial::Observer();
    for (int block = 1; block <= blocks; ++block) {
        watch.BlockStarting(kind, block, blocks);
        transfer(BlockOffset(block));
        watch.BlockDone(kind, block, blocks);
        if (serial::services.busStatus != 0) break;
    }
}

int StartBlockTransfer(serial::BlockTransfer kind, uint16_t& errorWord) {
    errorWord = 0;
    serial::services.busStatus = 0;
    // Stops the radio at the slow rate and reads its model code byte; a
    // radio that does not answer the stop is asked nothing more, and the
    // stop's "Serial Bus Error:" stays on the status line.
    const int size = serial::RadioCodeplugSize();
    if (serial::services.busStatus != 0) {
        errorWord = serial::services.busStatus;
        return 0;
    }
    // Anything but whole blocks that fit the image buffer is unusable.
    if (size <= 0 || size > kImageSize || size % kBlockSize != 0) {
        errorWord = kErrImageSize;
        return 0;
    }
    const int blocks = size / kBlockSize;
    serial::Observer().TransferStarted(kind, blocks);
    serial::ConnectBus();
    return blocks;
}

void ReadCodeplug(uint8_t* image, uint16_t& errorWord) {
    const int blocks = StartBlockTransfer(serial::BlockTransfer::Read, errorWord);
    if (blocks == 0) return;
    // The radio every block comes from: one that answers after a lost link
    // must be this one, or the read ends there (BusOtherRadio).
    if (serial::services.busStatus == 0 && !serial::HoldRadioOnBus()) {
        serial::DisconnectBus();
        errorWord = serial::services.busStatus;
        return;
    }
    // A failed block still lands in the image (what arrived of it).
    TransferBlocks(serial::BlockTransfer::Read, blocks, [image](int offset) {
        serial::ReadCodeplugBytes(offset, kBlockSize);
        std::memcpy(image + offset, serial::services.busBuffer.data(), kBlockSize);
    });
    serial::DisconnectBus();
    serial::ReleaseRadio();
    if (serial::services.busStatus != 0) errorWord = serial::services.busStatus;
}

}  // namespace codeplug
