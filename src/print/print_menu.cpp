// The print menu (main menu F5).  Its reports are not in this release, so
// the menu says so instead of offering keys that would do nothing.
#include "print/print_menu.h"

#include "shell/not_in_release.h"

namespace print {

namespace {
constexpr int kPrintHelp = 5000;
}

void PrintMenu(int labelSet) {
    shell::NotInReleaseScreen("PRINT", "PRINT MENU", kPrintHelp, labelSet);
}

}  // namespace print
