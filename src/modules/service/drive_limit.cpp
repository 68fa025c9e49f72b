// DRIVE LIMIT (full alignment list F9, key labels 8): the drive limits of
// the power amplifier, one for a 75-watt PA (F8) and one for a 100-watt PA
// (F9).  Each is adjusted on its own screen (key labels 9) with the
// transmitter keyed at full drive, so that the limit alone sets the power,
// until the service monitor reads 90 watts; SET 90 WATTS programs it.
// Once a limit has been programmed the power points no longer match what
// they were aligned under: the menu then offers CAL POWER (key labels 11).
#include <string>

#include "help_screens/help.h"
#include "modules/service/adjust_screen.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kDriveLimitHelp = help::topic::DriveLimit;
constexpr AlignmentValue kLimit75{ValueKind::DriveLimit, 1};
constexpr AlignmentValue kLimit100{ValueKind::DriveLimit, 2};

void DrawDriveLimits(bool calPowerOffered) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("TRANSMITTER DRIVE LIMIT");
    WriteAt(12, 5, "Drive Limit                     Programmed Value");
    WriteAt(12, 6, "F8  75W DRV LIMIT   (75 W PA)          " + ValueText(ValueOf(kLimit75, session.programmed)));
    WriteAt(12, 7, "F9  100W DRV LIMIT  (100 W PA)         " + ValueText(ValueOf(kLimit100, session.programmed)));
    WriteAt(8, 9, "Choose the limit of the radio's power amplifier.  Key the");
    WriteAt(8, 10, "transmitter (F5) and adjust the limit until the service");
    WriteAt(8, 11, "monitor reads 90 watts; de-key, then F8 SET 90 WATTS.");
    if (calPowerOffered) {
        WriteAt(8, 13, "A drive limit has changed: the power points were aligned");
        WriteAt(8, 14, "under the old one.  F5 CAL POWER aligns them again.");
    }
}

bool LimitsChanged(const TuningBlock& before) {
    return ValueDiffers(kLimit75, before, session.programmed) ||
           ValueDiffers(kLimit100, before, session.programmed);
}

}  // namespace

void DriveLimitMenu(int labelSet) {
    Str41 savedPath;
    int ownLabels = labels::DriveLimitMenu;
    ui::EnterScreenContext(savedPath, ":DRV LIMIT", ownLabels);
    const TuningBlock onEntry = session.programmed;
    DrawDriveLimits(false);
    while (ui::lastKeyCode != ui::key::Leave) {
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        const uint8_t key = ui::lastKeyCode;
        const bool calPowerOffered = ownLabels == labels::DriveLimitMenuCalPower;
        if (key == ui::key::F1 || key == ui::key::ShiftF1) {
            help::ShowHelp(kDriveLimitHelp, ownLabels);
            continue;
        }
        if (key == ui::key::F8 || key == ui::key::F9) {
            AdjustmentScreen(key == ui::key::F8 ? group::kDriveLimit75 : group::kDriveLimit100, ownLabels);
        } else if (key == ui::key::F5 && calPowerOffered) {
            AdjustmentScreen(group::kCalPower, ownLabels);
        } else {
            ui::MenuOtherKey();
            continue;
        }
        if (ui::lastKeyCode == ui::key::Leave) break;  // left with Esc
        if (!calPowerOffered && LimitsChanged(onEntry)) {
            ownLabels = labels::DriveLimitMenuCalPower;
            ui::DrawKeyLabels(ownLabels);
        }
        DrawDriveLimits(ownLabels == labels::DriveLimitMenuCalPower);
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
