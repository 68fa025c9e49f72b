// Programming the codeplug block by block, internal area first.
#include "codeplug/program_codeplug.h"

#include <cstdio>
#include <cstring>

#include "codeplug/read_codeplug.h"
#include "serial/radio_services.h"
#include "codeplug/image.h"
#include "codeplug/radio_error.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace codeplug {

namespace {

void WriteNumberAt(int col, int row, int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    ui::GoTo(col, row);
    ui::Write(text);
}

}  // namespace

void ProgramCodeplug(uint16_t mode, uint16_t& errorWord, const uint8_t* image) {
    errorWord = 0;
    const int size = serial::CodeplugSize();
    // Anything but whole blocks that fit the image buffer is unusable.
    if (size <= 0 || size > kImageSize || size % kBlockSize != 0) {
        errorWord = kErrImageSize;
        return;
    }
    // Before anything is written: the radio must answer, and be the radio
    // this codeplug belongs to.  CheckRadioSerial disconnects on refusal.
    if (!serial::CheckRadioSerial()) {
        if (serial::services.busStatus != 0) {
            errorWord = serial::services.busStatus;
            return;
        }
        if (mode != kProgramAnySerial) {
            errorWord = kErrSerialMismatch;
            return;
        }
    }
    serial::services.busStatus = 0;
    serial::ConnectBus();
    const int blocks = size / kBlockSize;
    InitTransferProgress();
    ui::GoTo(21, 8);
    ui::Write("Programming Codeplug Block      of    .");
    WriteNumberAt(56, 8, blocks, 2);
    for (int offset = 0; offset < size; offset += kBlockSize) {
        const int block = offset / kBlockSize + 1;
        WriteNumberAt(49, 8, block, 2);
        std::memcpy(serial::services.busBuffer.data(), image + offset, kBlockSize);
        ShowTransferProgress(block, blocks);
        serial::WriteCodeplugBytes(offset, kBlockSize);
        if (serial::services.busStatus != 0) break;
    }
    if (serial::services.busStatus != 0) {
        // The radio stays stopped with its bus modes as they are, so the
        // user can program it again without a power cycle.
        errorWord = serial::services.busStatus;
        return;
    }
    serial::DisconnectBus();
}

}  // namespace codeplug
