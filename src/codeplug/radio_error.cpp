#include "codeplug/radio_error.h"

#include <cstdio>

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
    if (errorNumber >= 1 && errorNumber <= 12) return "Serial Bus Error";
    if (errorNumber >= 51 && errorNumber <= 59) return "Error in Radio Code Plug";
    switch (errorNumber) {
        case 15: return "Model Numbers Do Not Match";
        case 21: return "Radio Not Supported";
        case 22: return "Blank Board - Not Initialized";
        case 30: return "Serial Number Does Not Match Radio";
        case 40: return "Invalid EEPROM Size Code";
        case 90: return "Bad Frequency";
        case 91: return "Invalid DKT Code";
        default: return "Operation Was Aborted";
    }
}

void ReportRadioError(int errorNumber, int labelSet) {
    if (errorNumber < 0) return;
    ui::ShowMessageBox(RadioErrorLine1(errorNumber), Str41(RadioErrorText(errorNumber)), Str41(),
                       Str41(), 0, labelSet);
}

}  // namespace codeplug
