#include "help_screens/identity.h"

#include "codeplug/model_table.h"
#include "serial/radio_identity.h"
#include "ui/screen.h"

namespace help {

Identification identification;

void SetIdentificationTexts() {
    // The release code's seven characters go into the non-dot positions of
    // "   .  .  ", giving R01.00.00.
    const std::string_view release = kVersionStamp.substr(18, 7);
    std::string version = "   .  .  ";
    std::size_t next = 0;
    for (char& c : version)
        if (c != '.' && next < release.size()) c = release[next++];
    identification.versionText = version;
    identification.buildField = kVersionStamp.substr(kVersionStamp.size() - 5);
    identification.releaseDate = kReleaseDate;
    identification.productName = kProductName;
    identification.radioName = codeplug::kRadioName;
}

std::string_view BandName(std::string_view modelNumber) {
    // A model number too short to have a third character names no band.
    if (modelNumber.size() < 3) return {};
    switch (modelNumber[2]) {
        case '1': return "LOW BAND";
        case '3': return "VHF";
        case '4': return "UHF";
        default: return {};
    }
}

void WriteProgramInformation() {
    auto at = [](int column, int row, std::string_view text) {
        ui::GoTo(column, row);
        ui::Write(text);
    };
    at(22, 5, identification.buildField);
    at(22, 6, identification.versionText);
    at(22, 7, identification.releaseDate);
    const std::string_view model = serial::identity.currentModel.view();
    at(60, 3, model);
    at(60, 4, serial::identity.currentSerial.view());
    at(60, 5, serial::identity.radioSoftware.view());
    at(60, 7, BandName(model));
}

}  // namespace help
