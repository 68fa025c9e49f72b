// Stand-in until the GET/SAVE menu is written.
#include "getsave/getsave_menu.h"

namespace getsave {

void GetSaveMenu(int) {}

}  // namespace getsave
