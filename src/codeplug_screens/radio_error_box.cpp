#include "codeplug_screens/radio_error_box.h"

#include "serial/same_radio.h"
#include "ui/message_box.h"

namespace codeplug {

void ReportRadioError(int errorNumber, int labelSet) {
    if (errorNumber < 0) return;
    if (errorNumber == serial::BusOtherRadio && serial::OtherRadioAnswered()) {
        ReportOtherRadio(labelSet);
        return;
    }
    ui::ShowMessageBox(RadioErrorLine1(errorNumber), Str41(RadioErrorText(errorNumber)), Str41(),
                       Str41(), 0, labelSet);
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
