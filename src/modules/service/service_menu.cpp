// SERVICE (main menu F2): identifies the radio, connects to it, reads its
// tuning block and offers alignment, board replacement and control head
// change.  Leaving resets the radio, which ends every tuning and test mode.
#include "codeplug/image.h"
#include "codeplug_screens/left_in_service.h"
#include "help_screens/help.h"
#include "modules/service/service_entries.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace service {

namespace {


bool BusOk() { return serial::services.busStatus == 0; }

// One attempt to learn the radio: its model code, serial number and tuning
// block, at the fast rate the rest of the session runs at.
bool ReadRadio(TuningBlock& block) {
    serial::ConnectBus();
    serial::ReadRadioByte(session.modelCode, codeplug::kModelCodeRadioAddress);
    if (!BusOk()) return false;
    uint8_t serialNumber[codeplug::off::kSerialLength] = {};
    serial::ReadRadioBlock(serialNumber, codeplug::off::kSerialLength, codeplug::kSerialRadioAddress);
    if (!BusOk()) return false;
    session.serialNumber.Assign(
        std::string_view(reinterpret_cast<const char*>(serialNumber), codeplug::off::kSerialLength));
    return ReadTuningBlock(block);
}

bool Connect() {
    TuningBlock block{};
    while (!ReadRadio(block)) {
        ui::ShowMessageBox("Radio MUST Be Connected", "And Powered Up To Continue", "With This Procedure.", "",
                           ui::boxtype::ContinueAbort, labels::ServiceMenu);
        if (ui::lastKeyCode == ui::key::F10) return false;
    }
    session.entry = block;
    session.programmed = block;
    // From now on a radio that answers after a lost link must be this one.
    serial::HoldRadio(session.serialNumber.view(), session.modelCode);
    if (!TuningChecksumsGood(block)) {
        // The radio may still be aligned: the first value programmed writes
        // both checksums corrected.
        ui::ShowMessageBox("Alignment Data Checksum Error", "In The Radio.  Alignment May Go On;",
                           "Programming A Value Corrects", "The Checksums.", ui::boxtype::Continue,
                           labels::ServiceMenu);
    }
    return true;
}

void FillServiceMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "SERVICE MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  - ALIGNMENT:  Adjust The Radio's Alignment Values";
    m.items[2] = "F3  -";
    m.items[3] = "F4  -";
    m.items[4] = "F5  -";
    m.items[5] = "F6  - BOARD REPLACEMENT:  Alignment After A Board Change";
    m.items[6] = "F7  - CONTROL HEAD CHANGE:  Control Head Class Of The Model";
    m.items[7] = "F8  -";
    m.items[8] = "F9  -";
    m.items[9] = "F10 - EXIT/Return To MAIN Menu";
}

void ServiceMenu() {
    ui::lastKeyCode = ui::key::Neutral;
    while (ui::lastKeyCode != ui::key::Leave) {
        FillServiceMenu();
        ui::StandardMenu();
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kServiceHelp, labels::ServiceMenu); break;
            case ui::key::F2: AlignmentMenu(labels::ServiceMenu); break;
            case ui::key::F6: BoardReplacement(labels::ServiceMenu); break;
            case ui::key::F7: ControlHeadChange(labels::ServiceMenu); break;
            default: ui::MenuOtherKey(); break;
        }
    }
}

}  // namespace

void Service(int labelSet) {
    ui::SetActivity(ui::activity::Service);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, "SERVICE", labels::ServiceMenu);
    session = ServiceSession{};
    serial::IdentifyRadio(labels::ServiceMenu, true);
    codeplug::ReportRadioLeftInService(labels::ServiceMenu);
    if (ui::lastKeyCode != ui::key::F10) {
        const bool connected = Connect();
        codeplug::ReportRadioLeftInService(labels::ServiceMenu);
        if (connected) ServiceMenu();
        // Every screen below de-keys on the way out; a transmitter that a
        // lost link left keyed is de-keyed by the reset.
        serial::DisconnectBus();
    }
    serial::ReleaseRadio();
    session.keyed = false;
    ui::SetActivity(ui::activity::MainMenu);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
