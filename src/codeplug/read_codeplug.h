// Reading the whole codeplug out of the radio, and the transfer progress bar
// that every block transfer (radio or archive) draws the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace codeplug {

// The progress bar's one remembered number: how many of its 60 cells are
// filled.  Lives until the next InitTransferProgress.
struct TransferProgressState {
    int16_t filled = 0;
    void Reset() { filled = 0; }
};
extern TransferProgressState transferProgress;

// Reads the image from the radio.  errorWord 0: the image is complete and in
// order; otherwise it is the bus status of the failed block (1-9) or 40, and
// the image is unusable from the failed block on.
void ReadCodeplug(uint8_t* image, uint16_t& errorWord);

// Draws the empty bar (row 14 of the work area, columns 9-68, scale on row
// 13) and sets the filled count to 0.
void InitTransferProgress();
// Fills the bar to done/total; a total of 1 or less animates the bar in ten
// steps so a one-block transfer still shows it filling.
void ShowTransferProgress(int done, int total);

// The block counter of READ and PROGRAM on row 8 of the work area: its text
// at textColumn (the blanks of the block number in it), the number of
// blocks right-aligned in totalWidth at totalColumn, the current block in 2
// places at blockColumn.
struct BlockCounter {
    int textColumn;
    std::string_view text;
    int totalColumn;
    int totalWidth;
    int blockColumn;
};
// The empty bar and the counter's text and total.
void DrawBlockCounter(const BlockCounter& counter, int blocks);
// transfer(offset) for block 1, 2, ... while the bus status stays 0, the
// counter showing each block as it starts; the bar advances before the
// transfer (barFirst) or after it.
void TransferBlocks(const BlockCounter& counter, int blocks, bool barFirst,
                    const std::function<void(int offset)>& transfer);

}  // namespace codeplug
