// The GET/SAVE menu (main menu F3).
#pragma once

namespace getsave {

void GetSaveMenu(int labelSet);

}  // namespace getsave
