#include "modules/service/service_session.h"

#include <cstdio>
#include <string>

#include "codeplug_screens/radio_error_box.h"
#include "codeplug/records.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "serial/tuning_mode.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

ServiceSession session;

namespace {

constexpr uint16_t kTuningAddress =
    static_cast<uint16_t>(codeplug::kInternalRadioAddress + codeplug::off::kTuningBlock);

uint16_t TuningByteAddress(int index) { return static_cast<uint16_t>(kTuningAddress + index); }

bool BusOk() { return serial::services.busStatus == 0; }

// A codeplug in memory read from this same radio follows what was
// programmed into it.
void FollowInMemory() {
    if (codeplug::memory.codeplugState == codeplug::state::kNoCodeplug) return;
    if (!(codeplug::memory.codeplug.personality.serial.view() == session.serialNumber.view())) return;
    codeplug::memory.codeplug.radioWide.tuningBlock = session.programmed;
}

}  // namespace

bool ReadTuningBlock(TuningBlock& block) {
    // Read into a local block first, so a failed read leaves the caller's block as it was.
    TuningBlock read{};
    serial::ReadRadioBlock(read.data(), static_cast<int>(read.size()), kTuningAddress);
    if (!BusOk()) return false;
    block = read;
    return true;
}

bool ProgramTuningBlock(TuningBlock wanted, bool alsoLive) {
    CorrectTuningChecksums(wanted);
    for (size_t i = 0; i < wanted.size(); ++i) {
        const bool checksum = i == static_cast<size_t>(codeplug::tune::kChecksum1) ||
                              i == static_cast<size_t>(codeplug::tune::kChecksum2);
        // Checksum bytes are written even when unchanged. With one value changed, three codeplug
        // bytes go out: the value and both checksums; alsoLive adds one working byte, for the
        // value only.
        if (!checksum && wanted[i] == session.programmed[i]) continue;
        serial::WriteCodeplugByte(wanted[i], TuningByteAddress(static_cast<int>(i)));
        if (!BusOk()) break;
        if (alsoLive && !checksum) {
            serial::WriteWorkingByte(wanted[i], serial::LiveTuningAddress(static_cast<int>(i)));
            if (!BusOk()) break;
        }
    }
    // Saved because the read-back below uses the same bus status; restored later so the caller
    // sees the write's failure even if the read succeeds.
    const uint16_t writeStatus = serial::services.busStatus;
    // Read back whatever happened: what the radio holds now is the truth.
    TuningBlock readBack{};
    const bool read = ReadTuningBlock(readBack);
    if (read) {
        session.programmed = readBack;
        FollowInMemory();
    }
    if (writeStatus != 0) {
        serial::services.busStatus = writeStatus;
        return false;
    }
    // The local copy of wanted already holds the corrected checksums, so they are compared too.
    return read && readBack == wanted;
}

bool SecondPress::Take(uint8_t key, std::string_view again) {
    if (armed == key) {
        armed = 0;
        ui::ShowPrompt(0);
        return true;
    }
    // A different key replaces the armed one: F2, F3, F2 confirms nothing, as each press only arms
    // itself.
    armed = key;
    ui::ShowPromptText(Str41(again), Str41());
    return false;
}

void SecondPress::Prompt(int prompt) const {
    if (!armed) ui::ShowPrompt(prompt);
}

bool EndedByOtherRadio() {
    if (!serial::OtherRadioAnswered()) return false;
    if (!session.otherRadioReported) {
        session.otherRadioReported = true;
        // The radio that was keyed is not on the bus any more: nothing here
        // can de-key it.
        const bool wasKeyed = session.keyed;
        session.keyed = false;
        session.linkLost = false;
        // The radio swapped in was stopped and put at the fast rate before
        // it was asked who it is: back to normal operation at the slow rate
        // before the box, as READ and PROGRAM leave it (the reset is the
        // one thing the bus layer still sends it).
        serial::DisconnectBus();
        codeplug::ReportOtherRadio(ui::context.labelSet,
                                   wasKeyed ? "Switch Off The First: It Was Keyed." : "");
    }
    ui::lastKeyCode = ui::key::Esc;
    ui::LeaveScreen();
    return true;
}

void CentreTitle(std::string_view title) {
    // Centres on column 40: a title of 17 characters starts at 40 - 8 = 32.
    const int column = 40 - static_cast<int>(title.size()) / 2;
    WriteAt(column, 2, title);
    WriteAt(column, 3, std::string(title.size(), '\xC4'));
}

void WriteAt(int column, int row, std::string_view text) {
    ui::GoTo(column, row);
    ui::Write(text);
}

void ShowStatusLines(std::string_view line1, std::string_view line2) {
    ui::ShowStatusText(Str41(line1), Str41(line2));
}

std::string ValueText(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", v);
    return text;
}

void ReportValuesNotTaken() {
    ShowStatusLines("Radio Did Not Take The Values:", " Radio NOT Programmed.");
    ui::Beep();
}

}  // namespace service
