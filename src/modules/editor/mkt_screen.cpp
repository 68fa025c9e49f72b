// The MKT configuration: the eight squelch pairs, one at a time, with their
// receive and transmit squelch and the pair's flag.
#include <string>

#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/status_line.h"

namespace editor {

// Runs one field screen over a pair number that starts at 1. The title, build and key callbacks
// share that number by reference, so a key that changes it changes which pair the title and the
// next build refer to. RunFieldScreen must therefore be called while the local is still in scope.
void MktScreen(int labelSet) {
    int e = 1;
    FieldScreen s;
    s.suffix = ":MKT";
    s.labelSet = labels::kMkt;
    s.printable = true;
    s.title = [&e] { return "MKT CONFIGURATION:  MKT " + std::to_string(e) + " OF 8"; };
    s.build = [&e](std::vector<Field>& f) {
        // Pairs count from 1 and the array from 0, so pair 8 is element 7.
        codeplug::SquelchPair& p = Memory().personality.squelchPairs[static_cast<std::size_t>(e - 1)];
        using codeplug::FieldKey;
        SquelchFields(f, codeplug::FieldOf(FieldKey::PairRxSquelch).label, 5, p.rxType, p.rxCode, true);
        SquelchFields(f, codeplug::FieldOf(FieldKey::PairTxSquelch).label, 6, p.txType, p.txCode, false);
        f.push_back(TableField(FieldKey::PairFlag, e, 2, 8, 3, topic::kMkt));
    };
    s.onKey = [&e](uint8_t key) {
        switch (key) {
            case ui::key::F2:
                GoToNumber("Go To MKT > ", msg::kEnterValue, codeplug::kSquelchPairs,
                           msg::kValueOutOfRange, e);
                return true;
            // F3 and F4 go round the ends, which keeps the number inside the array.
            case ui::key::F3: e = e > 1 ? e - 1 : codeplug::kSquelchPairs; return true;
            case ui::key::F4: e = e < codeplug::kSquelchPairs ? e + 1 : 1; return true;
            default: return false;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
