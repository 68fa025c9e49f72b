// READ, PROGRAM and CLONE: the flows that move a codeplug between the radio
// and memory.  They only sequence the work; the transfers, validation,
// encoding and error texts belong to the codeplug subsystem.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
#include "codeplug/verify_codeplug.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "services/modules.h"
#include "settings/settings.h"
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

// What PROGRAM and CLONE say on the status line once their screen is left
// (leaving it clears the status line).
struct ProgramOutcome {
    // Validation accepts a codeplug without modes, and the encoder then
    // fails on the empty mode slots (error 94).
    bool noModes = false;
    bool verified = false;  // every block read back as it was sent
};

// A read-back that could not finish: the radio took every block, but not
// every block was read back.
void ReportVerifyError(uint16_t error, int labelSet) {
    if (error == serial::BusOtherRadio && serial::OtherRadioAnswered()) {
        codeplug::ReportOtherRadio(labelSet, "The Verify Did Not Finish.");
        return;
    }
    ui::ShowMessageBox(codeplug::RadioErrorLine1(error), Str41(codeplug::RadioErrorText(error)),
                       "The Verify Did Not Finish: Not", "Every Block Was Read Back.", ui::boxtype::Continue,
                       labelSet);
}

// Blocks that read back otherwise than they were sent, and what they hold;
// F2 programs again, F10 leaves with the codeplug in memory as it is.
bool VerifyFailedProgramAgain(const std::vector<int>& differing, int labelSet) {
    const bool one = differing.size() == 1;
    const std::string tail = one ? " Reads Back Otherwise" : " Read Back Otherwise";
    const std::string blocks = codeplug::DifferingBlocksLine(differing, 40 - tail.size()) + tail;
    ui::ShowMessageBox("VERIFY FAILED", Str41(blocks), Str41(codeplug::DifferingFieldsLine(differing, 40)),
                       "The Codeplug In Memory Is Kept.", ui::boxtype::ProgramAgainLeave, labelSet);
    return ui::lastKeyCode == ui::key::F2;
}

// PROGRAM's and CLONE's last steps: the records encoded into the image,
// programmed into the radio in hand and, unless the setting is off, read
// back and compared.  A failure is reported (box with labelSet) and false
// returned; success makes the codeplug state 2.
bool EncodeAndProgram(uint8_t* image, uint16_t& error, int labelSet, ProgramOutcome& outcome) {
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, error, 0);
    ui::ShowStatus(true, false, 0);
    outcome.noModes = error != 0 && codeplug::memory.codeplug.personality.modeCount < 1;
    if (error != 0) {
        codeplug::ReportRadioError(error, labelSet);
        return false;
    }
    for (;;) {
        ui::ShowPrompt(ui::prompt::kPleaseWait);
        codeplug::ProgramCodeplug(0, error, image);
        codeplug::ReportRadioLeftInService(labelSet);
        if (error != 0) {
            codeplug::ReportRadioError(error, labelSet);
            return false;
        }
        if (!settings::settings.verifyAfterProgram) break;
        std::vector<int> differing;
        codeplug::VerifyCodeplug(image, error, differing);
        codeplug::ReportRadioLeftInService(labelSet);
        if (error != 0) {
            ReportVerifyError(error, labelSet);
            return false;
        }
        if (differing.empty()) {
            outcome.verified = true;
            break;
        }
        if (!VerifyFailedProgramAgain(differing, labelSet)) return false;
    }
    codeplug::memory.codeplugState = codeplug::state::kLoaded;
    return true;
}

void SayOutcome(const ProgramOutcome& outcome) {
    if (outcome.noModes) ui::ShowStatusText("Codeplug Has No Modes.", "");
    if (outcome.verified) ui::ShowStatusText("Codeplug Verified OK.", "");
}

}  // namespace

void ProgramFlow(uint8_t* image, int labelSet) {
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    ProgramOutcome outcome;
    Str41 saved;
    ui::EnterScreenContext(saved, ":PROGRAM CODEPLUG", 9);
    WriteTitle(29, 2, "PROGRAM RADIO CODEPLUG");
    FillImage(image);
    if (!HasCodeplug()) {
        ShowNoDataBox("No Codeplug Data To Save", 9);
    } else {
        ui::ShowStatus(true, false, ui::status::kDecoding);
        EncodeAndProgram(image, error, 9, outcome);
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayOutcome(outcome);
}

void CloneFlow(uint8_t* image, int labelSet) {
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    ProgramOutcome outcome;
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
        if (!EncodeAndProgram(image, error, 5, outcome)) putBack();
    } else {
        putBack();
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayOutcome(outcome);
}

void VerifyRadioFlow(uint8_t* image, int labelSet) {
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    bool matches = false;
    Str41 saved;
    ui::EnterScreenContext(saved, ":VERIFY RADIO", 3);
    WriteTitle(30, 2, "VERIFY RADIO CODEPLUG");
    if (!HasCodeplug()) {
        ShowNoDataBox("No Codeplug Data To Verify", 3);
        ui::LeaveScreenContext(saved, labelSet);
        return;
    }
    ui::ShowPrompt(ui::prompt::kPleaseWait);
    codeplug::ReadCodeplug(image, error);
    codeplug::ReportRadioLeftInService(3);
    if (error != 0) {
        codeplug::ReportRadioError(error, 3);
    } else {
        // The radio's codeplug decoded beside the one in memory, which
        // stays as it is.
        ui::ShowStatus(true, false, ui::status::kDecoding);
        const auto radio = std::make_unique<codeplug::Codeplug>();
        codeplug::WarningList findings;
        error = codeplug::DecodeImage(*radio, image, findings);
        ui::ShowStatus(true, false, 0);
        if (error != 0) {
            codeplug::ShowValidationFindings(findings);
            codeplug::ReportRadioError(error, 3);
        } else {
            matches = services::CallCompareWithRadio(radio.get(), 3) == 0;
        }
    }
    ui::LeaveScreenContext(saved, labelSet);
    if (matches) ui::ShowStatusText("Radio Matches The Codeplug.", "");
}

}  // namespace getsave
