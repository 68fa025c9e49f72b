// The print menu (main menu F5).  Its reports are not in this release, so
// the menu says so instead of offering keys that would do nothing.
#include "reports/print_menu.h"

#include "services/not_in_release.h"

namespace reports {

namespace {
constexpr int kPrintHelp = 5000;
}

void PrintMenu(int labelSet) {
    shell::NotInReleaseScreen("PRINT", "PRINT MENU", kPrintHelp, labelSet);
}

}  // namespace reports
