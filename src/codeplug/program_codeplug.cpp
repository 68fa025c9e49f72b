// Programming the codeplug block by block, internal area first.
#include "codeplug/program_codeplug.h"

#include <cstring>

#include "codeplug/image.h"
#include "codeplug/radio_error.h"
#include "codeplug/read_codeplug.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"

namespace codeplug {

namespace {
bool radioChanged = false;
}  // namespace

bool ProgramChangedRadio() { return radioChanged; }

void ProgramCodeplug(uint16_t mode, uint16_t& errorWord, const uint8_t* image) {
    errorWord = 0;
    radioChanged = false;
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
    // Every block goes to this radio: one that answers after a lost link
    // must be it, or nothing more is written (BusOtherRadio).
    // A radio that does not answer here is left as a failed write leaves it.
    if (serial::services.busStatus == 0 && !serial::HoldRadioOnBus()) {
        errorWord = serial::services.busStatus;
        return;
    }
    const int blocks = size / kBlockSize;
    serial::Observer().TransferStarted(serial::BlockTransfer::Program, blocks);
    TransferBlocks(serial::BlockTransfer::Program, blocks, [image](int offset) {
        std::memcpy(serial::services.busBuffer.data(), image + offset, kBlockSize);
        serial::WriteCodeplugBytes(offset, kBlockSize);
        // A write the radio refused left its block as it was; one that
        // went through, or whose answer was lost, may have changed it.
        const uint16_t status = serial::services.busStatus;
        if (status != serial::BusNak && status != serial::BusNoProgramAck) radioChanged = true;
    });
    serial::ReleaseRadio();
    if (serial::services.busStatus == serial::BusOtherRadio) {
        // Not this codeplug's radio: it goes back to normal operation.
        errorWord = serial::BusOtherRadio;
        serial::DisconnectBus();
        return;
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
