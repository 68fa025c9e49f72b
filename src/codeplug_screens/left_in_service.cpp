/*
 * Turns the bus layer's note of a radio found stopped into one message box, worded by whether its
 * transmitter was keyed, perhaps keyed or not keyed.
 */
#include "codeplug_screens/left_in_service.h"

#include "serial/bus_protocol.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace codeplug {

bool ReportRadioLeftInService(int labelSet) {
    const uint8_t found = serial::busState.foundLeftInService;
    if (found == serial::LeftInService::None) return false;
    // Cleared before the box opens, so one find is told once: the next call returns false until
    // the field is set again.
    serial::busState.foundLeftInService = serial::LeftInService::None;
    // The caller's last key (an F10 that aborts) stays what it was.
    const uint8_t key = ui::lastKeyCode;
    if (found == serial::LeftInService::Keyed) {
        ui::ShowMessageBox("A Transmitter Had Been Left Keyed:", "The Radio Was Found Stopped For",
                           "Servicing By A Program That Ended.", "It Is De-Keyed And Reset Now.", 0, labelSet);
    } else if (found == serial::LeftInService::Unknown) {
        ui::ShowMessageBox("The Radio Was Found Stopped For", "Servicing, Perhaps Keyed, By A",
                           "Program That Ended.  It Is", "De-Keyed And Reset Now.", 0, labelSet);
    } else {
        // Every value other than None, Keyed and Unknown lands here and is told as not keyed, so a
        // new one needs its own branch above.
        ui::ShowMessageBox("The Radio Was Found Stopped For", "Servicing By A Program That Ended",
                           "(Not Keyed).  It Is Reset Now.", "", 0, labelSet);
    }
    ui::lastKeyCode = key;
    return true;
}

}  // namespace codeplug
