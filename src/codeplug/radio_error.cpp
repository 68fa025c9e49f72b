#include "codeplug/radio_error.h"

#include <cstdio>

#include "serial/same_radio.h"
#include "ui/message_box.h"

namespace codeplug {

Str41 RadioErrorLine1(int errorNumber) {
    char buf[48];
    // Three characters: a longer number keeps its last three digits, zeros
    // included (1005 shows as 005, not as a lone 5).
    if (errorNumber >= 1000)
        std::snprintf(buf, sizeof buf, "Error Number %03d Has Occurred:", errorNumber % 1000);
    else
        std::snprintf(buf, sizeof buf, "Error Number %3d Has Occurred:", errorNumber);
    return Str41(buf);
}

std::string_view RadioErrorText(int errorNumber) {
    for (const RadioErrorEntry& e : kRadioErrorTexts)
        if (errorNumber >= e.first && errorNumber <= e.last) return e.text;
    return kRadioErrorOtherText;
}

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
