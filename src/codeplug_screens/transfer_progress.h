// The transfer progress bar that every block transfer (radio or archive)
// draws the same way, and the block counter of READ and PROGRAM: the
// screens' side of the bus observer.
#pragma once
#include <cstdint>
#include <string_view>

#include "serial_screens/bus_screens.h"

namespace codeplug {

// The progress bar's one remembered number: how many of its 60 cells are
// filled.  Lives until the next InitTransferProgress.
struct TransferProgressState {
    int16_t filled = 0;
    void Reset() { filled = 0; }
};
extern TransferProgressState transferProgress;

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

// The bus as the program's screens show it, READ's and PROGRAM's block
// counter and bar included.
class TransferScreen : public serial::BusScreen {
public:
    void TransferStarted(serial::BlockTransfer kind, int blocks) override;
    void BlockStarting(serial::BlockTransfer kind, int block, int blocks) override;
    void BlockDone(serial::BlockTransfer kind, int block, int blocks) override;
};
// Makes it the bus observer (the program's start, and every test machine).
void InstallTransferScreen();

}  // namespace codeplug
