// The setup menu and its two configuration screens.
#pragma once

namespace setup {

void SetupMenu(int labelSet);
void ComputerConfiguration(int labelSet);
void ColourConfiguration(int labelSet);

}  // namespace setup
