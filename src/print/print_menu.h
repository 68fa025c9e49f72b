// The print menu (main menu F5).
#pragma once

namespace print {

void PrintMenu(int labelSet);

}  // namespace print
