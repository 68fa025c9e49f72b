/*
 * Finds out whether the chosen COM port's device is open and puts the answer into words.
 * CheckRadioPort sorts the failure into a PortTrouble and keeps the device name and reason beside
 * it. PortTroubleStatus and PortTroubleAdvice then turn that one record into screen lines without
 * touching the port again.
 */
#include "services/radio_port.h"

#include <cerrno>
#include <cstring>

#include "platform/machine.h"
#include "platform/options.h"
#include "platform/uart.h"
#include "settings/settings.h"

namespace services {

// Three dots and the last 37 characters make exactly 40; a text of 50 characters loses its first
// 13.
Str41 TailOf(const std::string& text) {
    if (text.size() <= 40) return Str41(text);
    return Str41("..." + text.substr(text.size() - 37));
}

RadioPortState CheckRadioPort() {
    RadioPortState s;
    // Any stored value other than 2 counts as port 1, which keeps the array index below at 0 or 1.
    s.port = settings::settings.radioPort == 2 ? 2 : 1;
    s.device = s.port == 2 ? platform::machineOptions.com2 : platform::machineOptions.com1;
    platform::SerialLine* line = platform::Pc().com[static_cast<std::size_t>(s.port - 1)].Line();
    if (!line) {
        s.trouble = PortTrouble::NoDevice;
        return s;
    }
    if (line->Present()) return s;
    // The line says "DEVICE: reason" for a device it cannot open.
    const std::string problem = line->Problem();
    // rfind from position 0 is a test for a prefix. "/dev/ttyUSB0: Permission denied" becomes
    // "Permission denied": the device name goes, and two more characters for the colon and space.
    s.reason = problem.rfind(s.device + ": ", 0) == 0 ? problem.substr(s.device.size() + 2) : problem;
    // The cause is told by comparing texts, so this depends on the line wording its problem as
    // strerror does. An empty reason counts as a missing device.
    if (s.reason.empty() || s.reason == std::strerror(ENOENT) || s.reason == std::strerror(ENOTDIR))
        s.trouble = PortTrouble::Missing;
    else if (s.reason == std::strerror(EACCES) || s.reason == std::strerror(EPERM))
        s.trouble = PortTrouble::Denied;
    else if (line->InUse())
        s.trouble = PortTrouble::InUse;
    else
        s.trouble = PortTrouble::Other;
    return s;
}

void PortTroubleStatus(const RadioPortState& s, Str41& line1, Str41& line2) {
    const std::string com = "COM " + std::to_string(s.port);
    switch (s.trouble) {
        case PortTrouble::None:
            line1.Clear();
            line2.Clear();
            return;
        case PortTrouble::NoDevice:
            line1 = Str41(com + " Has No Serial Device.");
            line2 = Str41(" (qx71 --com" + std::to_string(s.port) + " DEVICE)");
            return;
        case PortTrouble::Missing:
            line1 = Str41(com + " Device Does Not Exist:");
            line2 = TailOf(" " + s.device);
            return;
        // Denied, InUse and Other share this wording. TailOf cuts from the front, so a long device
        // path gives way before the reason does.
        default:
            line1 = Str41(com + " Device Cannot Be Opened:");
            line2 = TailOf(" " + s.device + ": " + s.reason);
            return;
    }
}

void PortTroubleAdvice(const RadioPortState& s, Str41& line1, Str41& line2) {
    line1.Clear();
    line2.Clear();
    switch (s.trouble) {
        case PortTrouble::None: return;
        case PortTrouble::NoDevice:
            line1 = "Start The Program With The Radio's";
            line2 = Str41("Port Named: --com" + std::to_string(s.port) + " DEVICE");
            return;
        case PortTrouble::Missing:
            line1 = "Is The Adapter Plugged In?  Is It";
            line2 = Str41("The Device Given To --com" + std::to_string(s.port) + "?");
            return;
        case PortTrouble::Denied:
            line1 = "Permission denied: Add The User To";
            line2 = "Group dialout, Then Log In Again.";
            return;
        case PortTrouble::InUse:
            line1 = "Another Program Holds The Port:";
            line2 = "End It, Then Try Again.";
            return;
        case PortTrouble::Other:
            line1 = TailOf(s.reason);
            line2 = "Check The Adapter And Its Driver.";
            return;
    }
}

}  // namespace services
