// Stand-in until the setup menu is written.
#include "setup/setup_screens.h"

namespace setup {

void SetupMenu(int) {}

}  // namespace setup
