// Reading the whole codeplug out of the radio, and the transfer progress bar
// that every block transfer (radio or archive) draws the same way.
#pragma once
#include <cstdint>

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

}  // namespace codeplug
