// READ, PROGRAM and CLONE: the flows that move a codeplug between the radio
// and memory.  They only sequence the work; the transfers, validation,
// encoding and error texts belong to the codeplug subsystem.
#include <cstring>
#include <memory>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug_screens/left_in_service.h"
#include "codeplug/program_codeplug.h"
#include "codeplug_screens/radio_error_box.h"
#include "codeplug/read_codeplug.h"
#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/records.h"
#include "codeplug_screens/validation_boxes.h"
#include "codeplug/validation.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "services/modules.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace getsave {

namespace {


// A flow's title with one line character under each of its characters.
void WriteTitle(int col, int row, std::string_view title) {
    ui::GoTo(col, row);
    ui::Write(title);
    std::string rule(title.size(), static_cast<char>(0xC4));
    ui::GoTo(col, row + 1);
    ui::Write(rule);
}

void ShowNoDataBox(const char* what, int labelSet) {
    ui::ShowMessageBox(what, ui::kOperationWasAborted, "", "", 0, labelSet);
}

// True when the user may go on: either nothing is unsaved, or F2 in the box.
bool ConfirmUnsavedChanges(int labelSet) {
    if (codeplug::memory.codeplugState != codeplug::state::kModified) return true;
    ui::ShowMessageBox("!!!   WARNING   !!!", "Codeplug Modifications Have NOT Been",
                       "PROGRAMMED or SAVED and Will Be Lost", "", 1, labelSet);
    return ui::lastKeyCode != ui::key::F10;
}

bool HasCodeplug() {
    return codeplug::memory.codeplugState == codeplug::state::kLoaded ||
           codeplug::memory.codeplugState == codeplug::state::kModified;
}

}  // namespace

void FillImage(uint8_t* image) { std::memset(image, 0xFF, codeplug::kImageFillSize); }

void AcceptCodeplug(const uint8_t* image, uint16_t& errorWord) {
    codeplug::WarningList findings;
    errorWord = codeplug::DecodeImage(codeplug::memory.codeplug, image, findings);
    codeplug::ShowValidationFindings(findings);
    if (errorWord != 0) return;
    codeplug::AcceptDecodedCodeplug();
    serial::DrawModelLine();
}

void ReadFlow(uint8_t* image, int labelSet) {
    Str41 saved;
    ui::EnterScreenContext(saved, ":READ CODEPLUG", 3);
    WriteTitle(30, 2, "READ RADIO CODEPLUG");
    if (ConfirmUnsavedChanges(3)) {
        uint16_t& error = getSaveState.errorWord;
        error = 0;
        ui::ShowPrompt(ui::prompt::kPleaseWait);
        codeplug::ReadCodeplug(image, error);
        codeplug::ReportRadioLeftInService(3);
        if (error != 0) {
            codeplug::ReportRadioError(error, 3);
        } else {
            ui::ShowStatus(true, false, ui::status::kDecoding);
            AcceptCodeplug(image, error);
            ui::ShowStatus(true, false, 0);
            if (error != 0) codeplug::ReportRadioError(error, 3);
        }
    }
    ui::LeaveScreenContext(saved, labelSet);
}

namespace {

// PROGRAM's and CLONE's last steps: the records encoded into the image and
// programmed into the radio in hand.  A failure is reported (box with
// labelSet) and false returned; success makes the codeplug state 2.
// Validation accepts a codeplug without modes, and the encoder then fails
// on the empty mode slots (error 94): `noModes` says so, for the status
// line to say why once the flow's screen is left (leaving it clears the
// status line).
bool EncodeAndProgram(uint8_t* image, uint16_t& error, int labelSet, bool& noModes) {
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, error, 0);
    ui::ShowStatus(true, false, 0);
    noModes = error != 0 && codeplug::memory.codeplug.personality.modeCount < 1;
    if (error == 0) {
        ui::ShowPrompt(ui::prompt::kPleaseWait);
        codeplug::ProgramCodeplug(0, error, image);
        codeplug::ReportRadioLeftInService(labelSet);
    }
    if (error != 0) {
        codeplug::ReportRadioError(error, labelSet);
        return false;
    }
    codeplug::memory.codeplugState = codeplug::state::kLoaded;
    return true;
}

void SayNoModes(bool noModes) {
    if (noModes) ui::ShowStatusText("Codeplug Has No Modes.", "");
}

}  // namespace

void ProgramFlow(uint8_t* image, int labelSet) {
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    bool noModes = false;
    Str41 saved;
    ui::EnterScreenContext(saved, ":PROGRAM CODEPLUG", 9);
    WriteTitle(29, 2, "PROGRAM RADIO CODEPLUG");
    FillImage(image);
    if (!HasCodeplug()) {
        ShowNoDataBox("No Codeplug Data To Save", 9);
    } else {
        ui::ShowStatus(true, false, ui::status::kDecoding);
        EncodeAndProgram(image, error, 9, noModes);
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayNoModes(noModes);
}

void CloneFlow(uint8_t* image, int labelSet) {
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    bool noModes = false;
    uint8_t stopFlag = 0;
    uint8_t reportedFlag = 0;
    FillImage(image);
    Str41 saved;
    ui::EnterScreenContext(saved, ":CLONE RADIO", 5);
    WriteTitle(34, 2, "CLONE RADIO");
    if (!HasCodeplug()) {
        ShowNoDataBox("No Codeplug Data To Clone", 5);
        ui::LeaveScreenContext(saved, labelSet);
        return;
    }
    // The preparation takes the target radio's serial number and alignment
    // into the records.  Keep the source codeplug, so that a clone that
    // fails leaves the records as they were before it.
    const auto kept = std::make_unique<codeplug::Codeplug>(codeplug::memory.codeplug);
    const PString<12> keptSerial = serial::identity.currentSerial;
    auto putBack = [&] {
        codeplug::memory.codeplug = *kept;
        serial::identity.currentSerial = keptSerial;
    };

    ui::ShowPrompt(ui::prompt::kPleaseWait);
    services::CallClonePreparation(&error, &stopFlag, 5, &reportedFlag);
    if (error != 0) {
        putBack();
        if (!reportedFlag) codeplug::ReportRadioError(error, 5);
    } else if (!stopFlag) {
        if (!EncodeAndProgram(image, error, 5, noModes)) putBack();
    } else {
        putBack();
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayNoModes(noModes);
}

}  // namespace getsave
