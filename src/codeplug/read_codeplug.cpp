// Reading the codeplug block by block with the block counter and the
// transfer progress bar.
#include "codeplug/read_codeplug.h"

#include <cstdio>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/radio_error.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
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

void TransferBlocks(const BlockCounter& counter, int blocks, bool barFirst,
                    const std::function<void(int offset)>& transfer) {
    for (int block = 1; block <= blocks; ++block) {
        WriteNumberAt(counter.blockColumn, kCounterRow, block, 2);
        if (barFirst) ShowTransferProgress(block, blocks);
        transfer(BlockOffset(block));
        if (!barFirst) ShowTransferProgress(block, blocks);
        if (serial::services.busStatus != 0) break;
    }
}

void ReadCodeplug(uint8_t* image, uint16_t& errorWord) {
    errorWord = 0;
    serial::services.busStatus = 0;
    // Stops the radio at the slow rate and reads its model code byte; a
    // radio that does not answer the stop is asked nothing more, and the
    // stop's "Serial Bus Error:" stays on the status line.
    const int size = serial::RadioCodeplugSize();
    if (serial::services.busStatus != 0) {
        errorWord = serial::services.busStatus;
        return;
    }
    // Anything but whole blocks that fit the image buffer is unusable.
    if (size <= 0 || size > kImageSize || size % kBlockSize != 0) {
        errorWord = kErrImageSize;
        return;
    }
    const int blocks = size / kBlockSize;
    static constexpr BlockCounter kCounter{23, "Reading Codeplug Block      of   .", 54, 3, 47};
    DrawBlockCounter(kCounter, blocks);
    serial::ConnectBus();
    // The radio every block comes from: one that answers after a lost link
    // must be this one, or the read ends there (BusOtherRadio).
    if (serial::services.busStatus == 0 && !serial::HoldRadioOnBus()) {
        serial::DisconnectBus();
        errorWord = serial::services.busStatus;
        return;
    }
    // A failed block still lands in the image (what arrived of it).
    TransferBlocks(kCounter, blocks, false, [image](int offset) {
        serial::ReadCodeplugBytes(offset, kBlockSize);
        std::memcpy(image + offset, serial::services.busBuffer.data(), kBlockSize);
    });
    serial::DisconnectBus();
    serial::ReleaseRadio();
    if (serial::services.busStatus != 0) errorWord = serial::services.busStatus;
}

}  // namespace codeplug
