// The print menu (main menu F5): the reports' activity.  The printer
// primitives and page layout are print/printer_output.h.
#pragma once

namespace reports {

void PrintMenu(int labelSet);

}  // namespace reports
