// Reading the whole codeplug out of the radio, and the block transfer that
// READ and PROGRAM share.  They draw nothing: each block is told to the bus
// observer (serial/bus_observer.h), and the screens draw the counter and
// the progress bar (transfer_progress.h).
#pragma once
#include <cstdint>
#include <functional>

#include "serial/bus_observer.h"

namespace codeplug {

// Reads the image from the radio.  errorWord 0: the image is complete and in
// order; otherwise it is the bus status of the failed block (1-9) or 40, and
// the image is unusable from the failed block on.
void ReadCodeplug(uint8_t* image, uint16_t& errorWord);
// The start READ and the read-back after PROGRAM share: the radio stopped
// at the slow rate, its codeplug's size from its model code, the observer
// told, the bus connected.  The number of blocks, or 0 with errorWord set
// (the bus not connected then).
int StartBlockTransfer(serial::BlockTransfer kind, uint16_t& errorWord);

// transfer(offset) for block 1, 2, ... while the bus status stays 0, the
// observer told of each block as it starts and once it is done.
void TransferBlocks(serial::BlockTransfer kind, int blocks,
                    const std::function<void(int offset)>& transfer);

}  // namespace codeplug
