// Module 1's clone preparation: the step of the clone flow that readies the
// codeplug in memory for the target radio.  The target must answer, carry a
// codeplug of a model we support, and be the same model and band as the
// codeplug; it then keeps what belongs to that one radio: its own serial
// number (so that programming passes its serial test) and its tuning block
// (its alignment).  Everything else comes from the source codeplug.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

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
#include "ui/screen.h"

namespace service {

namespace {

constexpr uint16_t kTuningAddress = codeplug::OffsetToRadioAddress(codeplug::off::kTuningBlock);

// The target radio as it answered.
struct CloneTarget {
    uint8_t modelCode = codeplug::kErasedModelCode;
    PString<12> serialNumber;
    std::array<uint8_t, codeplug::kTuningBlockSize> tuning{};
};

// The steps of the preparation in the work area, one a row: reading the
// target at the slow bus rate takes seconds, and the screen says what it
// is doing meanwhile.
void ShowStep(int row, std::string_view label, std::string_view value) {
    ui::GoTo(12, row);
    ui::Write(label);
    for (std::size_t k = label.size(); k < 30; ++k) ui::WriteChar('.');
    ui::WriteChar(' ');
    ui::Write(value);
    for (std::size_t k = value.size(); k < 17; ++k) ui::WriteChar(' ');
}
constexpr int kModelRow = 5, kSerialRow = 6, kTuningRow = 7;

std::string ModelText(uint8_t code) {
    Str17 model;
    uint8_t band = 0;
    if (code == codeplug::kErasedModelCode) return "Blank Board";
    if (codeplug::LookUpModelCode(code, model, band)) return std::string(model.view());
    return "Code " + std::to_string(code);
}

// One attempt to identify the target: its model code byte, its serial number
// and its tuning block.  False as soon as the bus fails.
bool ReadTarget(CloneTarget& target) {
    ShowStep(kModelRow, "Target Radio Model", "Reading...");
    ShowStep(kSerialRow, "Target Radio Serial Number", "");
    ShowStep(kTuningRow, "Target Radio Alignment Data", "");
    serial::SetSlowRate();
    serial::StopRadio();
    if (serial::services.busStatus != 0) return false;
    serial::ReadRadioByte(target.modelCode, codeplug::kModelCodeRadioAddress);
    if (serial::services.busStatus != 0) return false;
    ShowStep(kModelRow, "Target Radio Model", ModelText(target.modelCode));
    ShowStep(kSerialRow, "Target Radio Serial Number", "Reading...");
    serial::ReadRadioSerial(target.serialNumber);
    if (serial::services.busStatus != 0) return false;
    ShowStep(kSerialRow, "Target Radio Serial Number", target.serialNumber.view());
    ShowStep(kTuningRow, "Target Radio Alignment Data", "Reading...");
    serial::ReadRadioBlock(target.tuning.data(), codeplug::kTuningBlockSize, kTuningAddress);
    if (serial::services.busStatus != 0) return false;
    ShowStep(kTuningRow, "Target Radio Alignment Data", "Read");
    return true;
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
    } else if (!(targetModel == codeplug::memory.codeplug.personality.model) ||
               targetBand != codeplug::memory.codeplug.radioWide.bandCode) {
        *errorCode = codeplug::kErrModelMismatch;
    } else {
        codeplug::memory.codeplug.personality.serial.Assign(target.serialNumber.view());
        serial::identity.currentSerial = target.serialNumber;
        std::memcpy(codeplug::memory.codeplug.radioWide.tuningBlock.data(), target.tuning.data(),
                    codeplug::kTuningBlockSize);
        // The tuning block is now real alignment: the encoder must send it
        // as it is, not the blank-board defaults.
        codeplug::memory.codeplug.radioWide.blankBoard = 0;
    }
    ui::DrawKeyLabels(labelSet);
}

}  // namespace service
