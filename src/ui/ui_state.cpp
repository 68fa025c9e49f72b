/*
 * Runs each part's own reset, then overwrites the current colours with the defaults.
 */
#include "ui/ui_state.h"

#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace ui {

void ResetUi() {
    ResetScreenState();
    ResetKeyState();
    ResetContextState();
    ResetStatusState();
    colours = kColourDefaults;
}

}  // namespace ui
