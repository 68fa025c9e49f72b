// The error texts, without the box that shows them.
#include <cstdio>

#include "base/radio_errors.h"

namespace base {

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

}  // namespace base
