// The transfer progress bar and the block counter of READ and PROGRAM.
#include "codeplug_screens/transfer_progress.h"

#include <cstdio>
#include <cstring>

#include "ui/keyboard.h"
#include "ui/screen.h"

namespace codeplug {

TransferProgressState transferProgress;

namespace {

// Progress bar geometry, in work-area columns and rows.
constexpr int kCounterRow = 8;
constexpr int kBarRow = 14;
constexpr int kScaleRow = 13;
constexpr int kBarLeft = 9;
constexpr int kBarCells = 60;
constexpr uint8_t kLineChar = 0xC4;
constexpr uint8_t kTickChar = 0xB3;
constexpr uint8_t kShadeChar = 0xB1;

// A number right-aligned in at least `width` characters, as the counters
// show it.
void WriteNumberAt(int col, int row, int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    ui::GoTo(col, row);
    ui::Write(text);
}

void WriteCharAt(int col, int row, uint8_t ch) {
    char text[2] = {static_cast<char>(ch), 0};
    ui::GoTo(col, row);
    ui::Write(std::string_view(text, 1));
}

const BlockCounter& CounterOf(serial::BlockTransfer kind) {
    static constexpr BlockCounter kRead{23, "Reading Codeplug Block      of   .", 54, 3, 47};
    static constexpr BlockCounter kProgram{21, "Programming Codeplug Block      of    .", 56, 2, 49};
    // Over PROGRAM's counter, which starts a column before and ends one
    // after this text: the blanks at both ends clear it.
    static constexpr BlockCounter kVerify{21, " Verifying Codeplug Block      of    . ", 55, 2, 48};
    switch (kind) {
        case serial::BlockTransfer::Read: return kRead;
        case serial::BlockTransfer::Program: return kProgram;
        case serial::BlockTransfer::Verify: return kVerify;
    }
    return kRead;
}

}  // namespace

void InitTransferProgress() {
    transferProgress.filled = 0;
    char line[kBarCells];
    std::memset(line, kLineChar, sizeof line);
    ui::GoTo(kBarLeft, kBarRow);
    ui::Write(std::string_view(line, sizeof line));
    struct Mark { int col; const char* text; };
    static constexpr Mark kScale[] = {{9, "0%"}, {23, "25%"}, {38, "50%"}, {53, "75%"}, {68, "100%"}};
    for (const Mark& m : kScale) {
        ui::GoTo(m.col, kScaleRow);
        ui::Write(m.text);
    }
    for (int col : {9, 24, 39, 54, 69}) WriteCharAt(col, kBarRow, kTickChar);
}

void ShowTransferProgress(int done, int total) {
    if (total <= 1) {
        for (int i = 1; i <= 10; ++i) {
            ShowTransferProgress(i, 10);
            ui::Delay(20);
        }
        return;
    }
    // The bar never runs past its end cell, whatever a caller passes.
    int next = kBarCells * done / total;
    if (next < 0) next = 0;
    if (next > kBarCells) next = kBarCells;
    int from = transferProgress.filled;
    if (from > next) from = next;
    char cells[kBarCells + 1];
    int n = next - from + 1;
    std::memset(cells, kShadeChar, static_cast<size_t>(n));
    ui::GoTo(kBarLeft + from, kBarRow);
    ui::Write(std::string_view(cells, static_cast<size_t>(n)));
    transferProgress.filled = static_cast<int16_t>(next);
}

void DrawBlockCounter(const BlockCounter& counter, int blocks) {
    InitTransferProgress();
    ui::GoTo(counter.textColumn, kCounterRow);
    ui::Write(counter.text);
    WriteNumberAt(counter.totalColumn, kCounterRow, blocks, counter.totalWidth);
}

void TransferScreen::TransferStarted(serial::BlockTransfer kind, int blocks) {
    DrawBlockCounter(CounterOf(kind), blocks);
}

void TransferScreen::BlockStarting(serial::BlockTransfer kind, int block, int blocks) {
    WriteNumberAt(CounterOf(kind).blockColumn, kCounterRow, block, 2);
    // PROGRAM's bar advances before the block is sent, READ's and the
    // read-back's once it is in.
    if (kind == serial::BlockTransfer::Program) ShowTransferProgress(block, blocks);
}

void TransferScreen::BlockDone(serial::BlockTransfer kind, int block, int blocks) {
    if (kind != serial::BlockTransfer::Program) ShowTransferProgress(block, blocks);
}

void InstallTransferScreen() {
    static TransferScreen screen;
    serial::SetBusObserver(&screen);
}

}  // namespace codeplug
