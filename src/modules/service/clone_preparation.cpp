// Module 1's clone preparation: the step of the clone flow that readies the
// codeplug in memory for the target radio.  The target must answer, carry a
// codeplug of a model we support, and be the same model and band as the
// codeplug; it then keeps what belongs to that one radio: its own serial
// number (so that programming passes its serial test) and its tuning block
// (its alignment).  Everything else comes from the source codeplug.
#include <array>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_error.h"
#include "codeplug/records.h"
#include "modules/service/service_entries.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"

namespace service {

namespace {

constexpr uint16_t kTuningAddress = codeplug::OffsetToRadioAddress(codeplug::off::kTuningBlock);

// The target radio as it answered.
struct CloneTarget {
    uint8_t modelCode = codeplug::kErasedModelCode;
    PString<12> serialNumber;
    std::array<uint8_t, codeplug::kTuningBlockSize> tuning{};
};

// One attempt to identify the target: its model code byte, its serial number
// and its tuning block.  False as soon as the bus fails.
bool ReadTarget(CloneTarget& target) {
    serial::SetSlowRate();
    serial::StopRadio();
    if (serial::services.busStatus != 0) return false;
    serial::ReadRadioByte(target.modelCode, codeplug::kModelCodeRadioAddress);
    if (serial::services.busStatus != 0) return false;
    serial::ReadRadioSerial(target.serialNumber);
    if (serial::services.busStatus != 0) return false;
    serial::ReadRadioBlock(target.tuning.data(), codeplug::kTuningBlockSize, kTuningAddress);
    return serial::services.busStatus == 0;
}

}  // namespace

void ClonePreparation(uint16_t* errorCode, uint8_t* stopFlag, int labelSet,
                      uint8_t* reportedFlag) {
    *errorCode = 0;
    *stopFlag = 0;
    *reportedFlag = 0;  // the flow reports our errors

    CloneTarget target;
    while (!ReadTarget(target)) {
        ui::ShowMessageBox("Radio MUST Be Connected", "And Powered Up To Continue",
                           "With This Procedure.", "", 1, labelSet);
        if (ui::lastKeyCode == ui::key::F10) {
            // The user gave up: the flow ends without a word.
            *stopFlag = 1;
            ui::DrawKeyLabels(labelSet);
            return;
        }
    }
    serial::DisconnectBus();

    Str17 targetModel;
    uint8_t targetBand = 0;
    if (target.modelCode == codeplug::kErasedModelCode) {
        // A blank board is initialized, not cloned into.
        *errorCode = codeplug::kErrBlankBoard;
    } else if (!codeplug::LookUpModelCode(target.modelCode, targetModel, targetBand)) {
        *errorCode = codeplug::kErrRadioNotSupported;
    } else if (!(targetModel == codeplug::personality.model) ||
               targetBand != codeplug::radioWide.bandCode) {
        *errorCode = codeplug::kErrModelMismatch;
    } else {
        codeplug::personality.serial.Assign(target.serialNumber.view());
        serial::identity.currentSerial = target.serialNumber;
        std::memcpy(codeplug::radioWide.tuningBlock.data(), target.tuning.data(),
                    codeplug::kTuningBlockSize);
        // The tuning block is now real alignment: the encoder must send it
        // as it is, not the blank-board defaults.
        codeplug::radioWide.blankBoard = 0;
    }
    ui::DrawKeyLabels(labelSet);
}

}  // namespace service
