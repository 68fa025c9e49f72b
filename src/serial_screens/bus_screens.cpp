// The bus as the screens show it.
#include "serial_screens/bus_screens.h"

#include "serial/bus_protocol.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace serial {

void BusScreen::AccessingBus() { ui::ShowStatus(true, false, ui::status::kAccessingBus); }

void BusScreen::RecoveryStarted() {
    ui::ShowPromptText("Attempting Serial Bus Recovery.", "");
    ui::Beep();
}

void BusScreen::RecoveryEnded() { ui::ShowPrompt(0); }

// Only this one text goes to the model line; Work is selected again afterwards, whichever window
// was current before the call.
void BusScreen::TraceLine(std::string_view line) {
    ui::SelectWindow(ui::win::ModelLine);
    ui::WriteNoScroll(line);
    ui::SelectWindow(ui::win::Work);
}

void BusScreen::ServiceStatus(uint16_t busStatus) { ShowBusStatus(busStatus); }

void ShowBusStatus(uint16_t status) {
    if (status == 0) {
        ui::ShowStatus(false, false, 0);
        return;
    }
    ui::statusLines.line1 = "Serial Bus Error:";
    // A text is looked up for codes 1 to BusOtherRadio (10); for 11, say, line2 keeps what it
    // held.
    if (status <= BusOtherRadio) ui::statusLines.line2 = BusStatusText(status);
    ui::ShowStatus(true, false, -1);
}

bool IdentifyRadio(int labelSet, bool showUnsupported) {
    Str17 model;
    for (;;) {
        ReadRadioModel(model);
        // The serial read begins with a stop command that sets the bus status back to 0, so
        // running it after a failed model read would hide that failure.
        if (services.busStatus == 0) {
            PString<12> unused;
            ReadRadioSerial(unused);
        }
        if (services.busStatus != 0) {
            ui::ShowMessageBox("Radio MUST Be Connected", "And Powered Up To Continue",
                               "With This Procedure.", "", 1, labelSet);
        }
        if (ui::lastKeyCode == ui::key::F10) return false;
        if (services.busStatus == 0) break;
    }
    // Both texts come with bus status 0: the radio answered, but its model code is unknown or
    // erased, so identity.currentModel is left as it was.
    if (model == "INVALID" || model == "          ") {
        DisconnectBus();
        if (showUnsupported) ui::ShowMessageBox("Model NOT Supported.", "", "", "", 0, labelSet);
        // Leaves the same key code as a user who gave up with F10, since the return value is false
        // on success too.
        ui::lastKeyCode = ui::key::F10;
        return false;
    }
    // Must come before DrawModelLine, which draws from identity.currentModel.
    serial::identity.currentModel = model;
    DisconnectBus();
    DrawModelLine();
    return false;
}

bool CheckNotKeyed(bool keyed) {
    if (!keyed) return true;
    ui::statusLines.line1 = "Function Not Available While Keyed.";
    ui::statusLines.line2.Clear();
    ui::Beep();
    ui::ShowStatus(false, true, -1);
    return false;
}

}  // namespace serial
