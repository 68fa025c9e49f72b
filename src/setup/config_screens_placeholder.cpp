// Stand-in until the configuration screens are written.
#include "setup/setup_screens.h"

namespace setup {

void ComputerConfiguration(int) {}
void ColourConfiguration(int) {}

}  // namespace setup
