// The alignment summary: the tuning values of the radio on the bus, as
// module 1's alignment data entry copies them into the shared alignment
// area, printed on one page with the power and deviation calibration
// points and the room each setting has left.
#include <algorithm>
#include <array>
#include <string>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/tuning_ranges.h"
#include "print/printer_output.h"
#include "reports/print_menu.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "services/modules.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace reports {

namespace {

namespace tn = codeplug::tune;
constexpr int kPoints = tn::kCalibrationPoints;

using codeplug::tuning::kDeviationTop;
using codeplug::tuning::kPowerTop;
using codeplug::tuning::kWarpTop;

// The calibration points as printed: base + offset, or the base alone for
// an offset that does not fit in the room above its base.
struct PointValues {
    std::array<int, kPoints + 1> pwr{};  // [1..16]
    std::array<int, kPoints + 1> dev{};
    int maxPwr = 0, minPwr = 0, maxDev = 0, minDev = 0;
};

// An offset larger than the room above the base is cleared in the area as
// well.  The room is compared unsigned: a base above the top leaves every
// offset standing.
int PointValue(uint8_t& offset, int base, int top) {
    if (!codeplug::tuning::OffsetFits(offset, base, top)) offset = 0;
    return codeplug::tuning::PointValue(offset, base, top);
}

PointValues DerivePoints(std::array<uint8_t, services::kAlignmentAreaSize>& area) {
    PointValues v;
    const int p = area[tn::kTxPowerSet];
    const int d = area[tn::kVcoDeviation];
    for (int i = 1; i <= kPoints; ++i) {
        v.pwr[i] = PointValue(area[codeplug::PowerPointIndex(i)], p, kPowerTop);
        v.dev[i] = PointValue(area[codeplug::DeviationPointIndex(i)], d, kDeviationTop);
    }
    const auto [minP, maxP] = std::minmax_element(v.pwr.begin() + 1, v.pwr.end());
    const auto [minD, maxD] = std::minmax_element(v.dev.begin() + 1, v.dev.end());
    v.minPwr = *minP;
    v.maxPwr = *maxP;
    v.minDev = *minD;
    v.maxDev = *maxD;
    return v;
}

void Number(int value, int width) { print::PrintText(ui::NumberText(value, width, '0').view()); }

// The room left in a range; points spread wider than the range (only
// possible with a base outside it) leave none, rather than a number without
// its sign.
int Room(int top, int spread) { return std::max(top - spread, 0); }

// Four rows of four points: point r, r+4, r+8, r+12 in the column pairs.
void PrintPointGrid(const std::array<int, kPoints + 1>& values, int width) {
    static constexpr int kPointColumns[4] = {3, 21, 46, 62};
    static constexpr int kValueColumns[4] = {12, 28, 53, 69};
    // The first column is the margin: text there is not tabbed to.
    auto to = [](int column) {
        if (column != kPointColumns[0]) print::PrintTab(column);
    };
    print::PrintNewLines(1);
    for (int k = 0; k < 4; ++k) {
        to(kPointColumns[k]);
        print::PrintText("POINT");
        print::PrintTab(kValueColumns[k]);
        print::PrintText("VALUE");
    }
    print::PrintNewLines(1);
    for (int k = 0; k < 4; ++k) {
        to(kPointColumns[k]);
        print::PrintText("-----");
        print::PrintTab(kValueColumns[k]);
        print::PrintText("-----");
    }
    print::PrintNewLines(1);
    for (int r = 1; r <= 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            const int point = r + 4 * k;
            to(kPointColumns[k]);
            print::PrintText(ui::NumberText(point, 3, ' ').view());
            print::PrintTab(kValueColumns[k]);
            print::PrintText(" ");
            Number(values[point], width);
        }
        print::PrintNewLines(1);
    }
}

void PrintSummary(const std::array<uint8_t, services::kAlignmentAreaSize>& area,
                  const PointValues& v) {
    print::PrintPageHeader(true, "", "ALIGNMENT SUMMARY");
    print::PrintNewLines(2);

    print::PrintText("DEVIATION ADJUSTMENT:");
    print::PrintTab(40);
    print::PrintText("RELATIVE VALUE (Min - Max)");
    print::PrintNewLines(1);
    print::PrintText("--------------------");
    print::PrintNewLines(1);

    print::PrintText("     VCO ");
    print::PrintTab(45);
    Number(codeplug::tuning::PrintedSetting(area[tn::kVcoDeviation], kDeviationTop), 2);
    print::PrintText("   (0 - ");
    Number(Room(kDeviationTop, v.maxDev - v.minDev), 2);
    print::PrintText(")");
    print::PrintNewLines(1);

    const uint8_t squelch = area[tn::kDeviationSettings];
    print::PrintText("     KT  ");
    print::PrintTab(45);
    Number(15 - (squelch >> 4), 2);
    print::PrintText("   (0 - 15)");
    print::PrintNewLines(1);
    print::PrintText("     DKT ");
    print::PrintTab(45);
    Number(15 - (squelch & 0x0F), 2);
    print::PrintText("   (0 - 15)");
    print::PrintNewLines(3);

    print::PrintText("REFERENCE FREQUENCY WARP:");
    print::PrintTab(45);
    Number(codeplug::tuning::PrintedSetting(area[tn::kReferenceWarp], kWarpTop), 3);
    print::PrintText("   (0 - 189)");
    print::PrintNewLines(1);
    print::PrintText("------------------------");
    print::PrintNewLines(3);

    print::PrintText("TX POWER SET:");
    print::PrintTab(45);
    Number(area[tn::kTxPowerSet], 3);
    print::PrintText("   (0 - ");
    Number(Room(kPowerTop, v.maxPwr - v.minPwr), 3);
    print::PrintText(")");
    print::PrintNewLines(1);
    print::PrintText("------------");
    print::PrintNewLines(3);

    print::PrintText("                 TX POWER CALIBRATION POINTS:  (0 - 126)");
    print::PrintNewLines(1);
    print::PrintText("                 ---------------------------------------");
    print::PrintNewLines(1);
    PrintPointGrid(v.pwr, 3);

    print::PrintNewLines(2);
    print::PrintText("                TX DEVIATION CALIBRATION POINTS:");
    print::PrintTab(52);
    print::PrintText("(0 - 63)");
    print::PrintNewLines(1);
    print::PrintText("                -----------------------------------------");
    print::PrintNewLines(1);
    PrintPointGrid(v.dev, 2);

    print::PrintPageFooter(1, 1);
}

// Identifies the radio and has module 1 fill the alignment area, until the
// radio answers or the technician gives up.  True with the area filled and
// the bus status 0.
bool FetchAlignment() {
    auto& area = services::modules.alignmentArea;
    for (;;) {
        serial::ReadRadioModel(serial::identity.currentModel);
        // A model read that failed is not hidden by a serial read that
        // then gets through.
        if (serial::services.busStatus == 0) serial::ReadRadioSerial(serial::identity.currentSerial);
        serial::identity.radioSoftware = "O";
        area.fill(0);
        if (serial::services.busStatus == 0) break;
        ui::Beep();
        ui::ShowMessageBox("Radio MUST Be Connected", "and Powered Up To Continue",
                           "With This Procedure.", "", ui::boxtype::ContinueQuit,
                           ui::labelset::MessageBox);
        if (ui::lastKeyCode == ui::key::F10) return false;
    }
    // A module that cannot be loaded has shown its box; its zeros are not
    // the radio's values and are not printed.
    const int loaded = services::CallAlignmentData();
    serial::DisconnectBus();
    return loaded == 0 && serial::services.busStatus == 0;
}

}  // namespace

void PrintAlignmentSummary(int labelSet) {
    const Str17 keptModel = serial::identity.currentModel;
    const PString<12> keptSerial = serial::identity.currentSerial;
    const PString<5> keptSoftware = serial::identity.radioSoftware;

    if (FetchAlignment()) {
        const PointValues v = DerivePoints(services::modules.alignmentArea);
        if (print::BeginPrint()) PrintSummary(services::modules.alignmentArea, v);
        print::EndPrint(labelSet);
    } else {
        // The box left its own (empty) key captions: the caller's come back.
        ui::DrawKeyLabels(labelSet);
    }

    serial::identity.currentModel = keptModel;
    serial::identity.currentSerial = keptSerial;
    serial::identity.radioSoftware = keptSoftware;
}

}  // namespace reports
