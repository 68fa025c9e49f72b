#include "codeplug_screens/radio_error_box.h"

#include <string>

#include "serial/bus_protocol.h"
#include "serial/radio_identity.h"
#include "serial/same_radio.h"
#include "ui/message_box.h"

namespace codeplug {

void ReportRadioError(int errorNumber, int labelSet) {
    if (errorNumber < 0) return;
    if (errorNumber == serial::BusOtherRadio && serial::OtherRadioAnswered()) {
        ReportOtherRadio(labelSet);
        return;
    }
    Str41 line3, line4;
    RadioErrorDetail(errorNumber, line3, line4);
    ui::ShowMessageBox(RadioErrorLine1(errorNumber), Str41(RadioErrorText(errorNumber)), line3,
                       line4, 0, labelSet);
}

std::string_view BusErrorAdvice(int errorNumber) {
    // By number, as the bus status names the failure: what it most often
    // means on a bench.  A radio switched off gives no echo (5), not 2.
    static constexpr std::string_view kAdvice[] = {
        "",
        "Check The Adapter's Rate And The Cable.",
        "No Answer: Radio On?  Right COM Port?",
        "Answer Cut Off: Loose Plug Or Adapter?",
        "Answer Damaged: Noise On The Line?",
        "Radio Switched Off?  Check Cable, Box.",
        "Another Device Or A Keyed Mic On Bus?",
        "Bus Never Quiet: Port Used Or Stuck?",
        "Radio Refused: Power It Off And On.",
        "Radio Left Service Mode: Power Off/On.",
    };
    if (errorNumber < serial::BusParityError || errorNumber > serial::BusNoProgramAck) return {};
    return kAdvice[errorNumber];
}

namespace {

// A serial number as the radio gave it, blanks at the end left off and
// anything unprintable (an erased board's 0xFF) shown as "?".
std::string SerialShown(const PString<12>& serialNumber) {
    std::string shown;
    for (char c : serialNumber.view())
        shown += static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F ? c : '?';
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

}  // namespace

void RadioErrorDetail(int errorNumber, Str41& line3, Str41& line4) {
    line3.Clear();
    line4.Clear();
    if (errorNumber >= serial::BusParityError && errorNumber <= serial::BusNoProgramAck) {
        std::string_view text = serial::BusStatusText(static_cast<uint16_t>(errorNumber));
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        line3 = Str41(text);
        line4 = Str41(BusErrorAdvice(errorNumber));
    } else if (errorNumber == kErrSerialMismatch) {
        line3 = Str41("Codeplug Serial Number: " + SerialShown(serial::identity.currentSerial));
        line4 = Str41("Radio Serial Number: " + SerialShown(serial::identity.answeredSerial));
    }
}

void ReportOtherRadio(int labelSet, std::string_view line4) {
    Str41 line1("Another Radio Answers: ");
    line1.Append(serial::OtherSerialText().view());
    Str41 line2("Not The Radio Read: ");
    line2.Append(serial::HeldSerialText().view());
    // An empty view may carry no characters at all: nothing to copy.
    const Str41 last = line4.empty() ? Str41() : Str41(line4);
    ui::ShowMessageBox(line1, line2, Str41("Nothing More Was Sent To It."), last, 0, labelSet);
}

}  // namespace codeplug
