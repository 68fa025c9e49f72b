// Stand-in until the help viewer is written.
#include "help/help.h"

namespace help {

void ShowHelp(int, int) {}

}  // namespace help
