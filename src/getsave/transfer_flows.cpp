// READ, PROGRAM and CLONE: the flows that move a codeplug between the radio
// and memory.  They only sequence the work; the transfers, validation,
// encoding and error texts belong to the codeplug subsystem.
#include <array>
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
#include "serial/bus_protocol.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "services/modules.h"
#include "settings/settings.h"
#include "services/radio_port.h"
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

// The radio port's trouble as the status line says it, kept for the
// status line once the flow's screen is left; empty when there was none.
struct PortTroubleLines {
    Str41 line1, line2;
};
PortTroubleLines portTroubleSaid;

// A radio port without a device the program can open is said at once,
// by what is wrong with it, instead of the bus waiting out its time-outs
// and ending in error 7.  The error word is what the bus would have left.
bool SayPortTrouble(uint16_t& error, int labelSet) {
    portTroubleSaid = PortTroubleLines{};
    const services::RadioPortState port = services::CheckRadioPort();
    if (port.trouble == services::PortTrouble::None) return false;
    Str41 line1, line2, line3, line4;
    services::PortTroubleStatus(port, line1, line2);
    std::string_view device = line2.view();
    while (!device.empty() && device.front() == ' ') device.remove_prefix(1);
    services::PortTroubleAdvice(port, line3, line4);
    error = serial::BusLineBusy;
    ui::ShowMessageBox(line1, Str41(device), line3, line4, ui::boxtype::Continue, labelSet);
    portTroubleSaid = {line1, line2};
    return true;
}

// Once the flow's screen is left (which clears the status line), a bus
// failure stays named there, as the bus services name it while they run;
// a port in trouble, as setup's COMM TEST names it.
void SayBusErrorAfter(uint16_t error) {
    if (!portTroubleSaid.line1.empty()) {
        ui::ShowStatusText(portTroubleSaid.line1, portTroubleSaid.line2);
        portTroubleSaid = PortTroubleLines{};
    } else if (error >= serial::BusParityError && error <= serial::BusNoProgramAck) {
        serial::ShowBusStatus(error);
    }
}

// The radios whose last PROGRAM or CLONE in this session ended after a
// block had gone out, by serial number (trailing blanks left off).
std::array<std::string, 16> unfinished;

std::string SerialKey(std::string_view serialNumber) {
    std::string key(serialNumber.substr(0, codeplug::off::kSerialLength));
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.pop_back();
    return key;
}

void NoteProgramOutcome(std::string_view serialNumber, bool finished) {
    const std::string key = SerialKey(serialNumber);
    if (key.empty()) return;
    for (std::string& s : unfinished)
        if (s == key) s.clear();
    if (finished) return;
    for (std::string& s : unfinished)
        if (s.empty()) {
            s = key;
            return;
        }
    // More half-programmed radios than places: the oldest note goes.
    std::move(unfinished.begin() + 1, unfinished.end(), unfinished.begin());
    unfinished.back() = key;
}

bool LastProgramUnfinished(std::string_view serialNumber) {
    const std::string key = SerialKey(serialNumber);
    if (key.empty()) return false;
    for (const std::string& s : unfinished)
        if (s == key) return true;
    return false;
}

// A PROGRAM that failed after its first block leaves the radio with new
// blocks before the failed one and old ones after it, each with a valid
// checksum: nothing in the radio says so, so the box does.
void SayPartlyProgrammed(int labelSet) {
    ui::ShowMessageBox("!!!   WARNING   !!!", "The Radio Holds A Partly Written",
                       "Codeplug: PROGRAM It Again Before", "It Leaves The Bench.", ui::boxtype::Continue,
                       labelSet);
}

// A READ of a radio whose last PROGRAM in this session did not finish.
void SayLastProgramUnfinished(const uint8_t* image, int labelSet) {
    const std::string_view serialNumber(reinterpret_cast<const char*>(image + codeplug::off::kSerial),
                                        codeplug::off::kSerialLength);
    if (!LastProgramUnfinished(serialNumber)) return;
    ui::ShowMessageBox("!!!   WARNING   !!!", Str41("The Last PROGRAM Of " + SerialKey(serialNumber)),
                       "Did Not Finish: The Radio Holds", "A Partly Written Codeplug.", ui::boxtype::Continue,
                       labelSet);
}

}  // namespace

void ResetProgramNotes() {
    for (std::string& s : unfinished) s.clear();
}

void FillImage(uint8_t* image) { std::memset(image, 0xFF, codeplug::kImageFillSize); }

void AcceptCodeplug(const uint8_t* image, uint16_t& errorWord) {
    codeplug::WarningList findings;
    // Decoded apart: an image the decode refuses leaves the codeplug in
    // memory, and its state, as they were.
    const auto decoded = std::make_unique<codeplug::Codeplug>();
    errorWord = codeplug::DecodeImage(*decoded, image, findings);
    codeplug::ShowValidationFindings(findings);
    if (errorWord != 0) return;
    codeplug::memory.codeplug = *decoded;
    codeplug::AcceptDecodedCodeplug();
    serial::DrawModelLine();
}

void ReadFlow(uint8_t* image, int labelSet) {
    Str41 saved;
    ui::EnterScreenContext(saved, ":READ CODEPLUG", 3);
    WriteTitle(30, 2, "READ RADIO CODEPLUG");
    uint16_t& error = getSaveState.errorWord;
    error = 0;
    if (ConfirmUnsavedChanges(3) && !SayPortTrouble(error, 3)) {
        ui::ShowPrompt(ui::prompt::kPleaseWait);
        codeplug::ReadCodeplug(image, error);
        codeplug::ReportRadioLeftInService(3);
        if (error != 0) {
            codeplug::ReportRadioError(error, 3);
        } else {
            SayLastProgramUnfinished(image, 3);
            ui::ShowStatus(true, false, ui::status::kDecoding);
            AcceptCodeplug(image, error);
            ui::ShowStatus(true, false, 0);
            if (error != 0) codeplug::ReportRadioError(error, 3);
        }
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayBusErrorAfter(error);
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

// PROGRAM's question before a block goes out: the radio's alignment or the
// codeplug's (module 1).  Keeping the radio's changes the records, so the
// image is encoded again.  False when the flow must not go on: the radio
// could not be read (error set), or module 1 is not there to ask (its box
// has said so).
bool SettleAlignment(uint8_t* image, uint16_t& error, int labelSet) {
    uint8_t taken = 0;
    ui::ShowPrompt(ui::prompt::kPleaseWait);
    if (services::CallProgramAlignment(image, &error, &taken, labelSet) != 0) return false;
    // A radio found left in service by a killed program is said here too
    // when nothing more goes to it.
    if (error != 0) codeplug::ReportRadioLeftInService(labelSet);
    if (error == 0 && taken) codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, error, 0);
    return error == 0;
}

// PROGRAM's and CLONE's last steps: the records encoded into the image,
// programmed into the radio in hand and, unless the setting is off, read
// back and compared.  A failure is reported (box with labelSet) and false
// returned; success makes the codeplug state 2.  `askAlignment`: PROGRAM
// asks which alignment goes in (CLONE has taken the target's already).
bool EncodeAndProgram(uint8_t* image, uint16_t& error, int labelSet, ProgramOutcome& outcome, bool askAlignment) {
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, error, 0);
    ui::ShowStatus(true, false, 0);
    outcome.noModes = error != 0 && codeplug::memory.codeplug.personality.modeCount < 1;
    if (error == 0 && askAlignment && !SettleAlignment(image, error, labelSet) && error == 0) return false;
    if (error != 0) {
        codeplug::ReportRadioError(error, labelSet);
        return false;
    }
    for (;;) {
        ui::ShowPrompt(ui::prompt::kPleaseWait);
        codeplug::ProgramCodeplug(0, error, image);
        codeplug::ReportRadioLeftInService(labelSet);
        // The radio that was being written is the current serial's (the
        // programming's serial test saw to it).
        const bool partly = error != 0 && codeplug::ProgramChangedRadio();
        if (error == 0 || partly) NoteProgramOutcome(serial::identity.currentSerial.view(), error == 0);
        if (error != 0) {
            codeplug::ReportRadioError(error, labelSet);
            if (partly) SayPartlyProgrammed(labelSet);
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
    } else if (!SayPortTrouble(error, 9)) {
        ui::ShowStatus(true, false, ui::status::kDecoding);
        EncodeAndProgram(image, error, 9, outcome, true);
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayOutcome(outcome);
    SayBusErrorAfter(error);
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

    if (SayPortTrouble(error, 5)) {
        ui::LeaveScreenContext(saved, labelSet);
        SayBusErrorAfter(error);
        return;
    }
    ui::ShowPrompt(ui::prompt::kPleaseWait);
    services::CallClonePreparation(&error, &stopFlag, 5, &reportedFlag);
    if (error != 0) {
        putBack();
        if (!reportedFlag) codeplug::ReportRadioError(error, 5);
    } else if (!stopFlag) {
        if (!EncodeAndProgram(image, error, 5, outcome, false)) putBack();
    } else {
        putBack();
    }
    ui::LeaveScreenContext(saved, labelSet);
    SayOutcome(outcome);
    SayBusErrorAfter(error);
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
