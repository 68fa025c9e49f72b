#include "modules/service/full_list.h"

#include <array>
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

constexpr int kAlignmentHelp = help::topic::Alignment;

// Rows appear on screen in this order. The int handed to an opener is the key label set of the
// calling menu, for the opened screen to go back to.
const std::array<FullListEntry, 8> kEntries{{
    {ui::key::F2, "REF XTAL DATA", "Reference Crystal Data, From Its Label", CrystalDataScreen},
    {ui::key::F3, "TX POWER", "Transmitter Power Set", [](int l) { AdjustmentScreen(group::kTxPowerOnly, l); }},
    {ui::key::F4, "WARP FREQ", "Reference Oscillator Warp", [](int l) { AdjustmentScreen(group::kReferenceWarp, l); }},
    {ui::key::F5, "CAL POWER", "The 16 Power Points", [](int l) { AdjustmentScreen(group::kCalPower, l); }},
    {ui::key::F6, "CAL DEV", "VCO Deviation And The 16 Deviation Points",
     [](int l) { AdjustmentScreen(group::kCalDeviation, l); }},
    {ui::key::F7, "CAL KT", "KT Deviation", [](int l) { AdjustmentScreen(group::kCalKt, l); }},
    {ui::key::F8, "CAL DKT", "DKT Deviation", [](int l) { AdjustmentScreen(group::kCalDkt, l); }},
    {ui::key::F9, "DRIVE LIMIT", "PA Drive Limits, 75 And 100 Watts", DriveLimitMenu},
}};

void DrawFullList() {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("FULL ALIGNMENT LIST");
    int row = 6;
    for (const FullListEntry& e : kEntries) {
        // The number comes from the key's distance to F1, so F2 gives 1 + 1 = 2; this needs
        // consecutive key codes.
        std::string line = "F" + std::to_string(e.key - ui::key::F1 + 1) + "  " + std::string(e.caption);
        // Pads to 20 so the descriptions line up; a longer caption would be cut.
        line.resize(20, ' ');
        WriteAt(14, row++, line + std::string(e.description));
    }
}

}  // namespace

// The pointer refers to the static table and stays valid; a key without an entry gives nullptr.
const FullListEntry* FullListEntryFor(uint8_t key) {
    for (const FullListEntry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

void FullList(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":FULL LIST", labels::FullList);
    DrawFullList();
    while (ui::lastKeyCode != ui::key::Leave) {
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        const uint8_t key = ui::lastKeyCode;
        if (key == ui::key::F1 || key == ui::key::ShiftF1) {
            help::ShowHelp(kAlignmentHelp, labels::FullList);
        } else if (const FullListEntry* e = FullListEntryFor(key)) {
            e->open(labels::FullList);
            // Leaving before the redraw keeps Leave in place, which closes this menu too.
            if (ui::lastKeyCode == ui::key::Leave) break;  // left with Esc
            DrawFullList();
        } else {
            ui::MenuOtherKey();
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
