// Stand-in until the print menu is written.
#include "print/print_menu.h"

namespace print {

void PrintMenu(int) {}

}  // namespace print
