// Resets every piece of the toolkit's program-wide state (screen, keys,
// context, status and message lines); used by tests and at start-up.
#pragma once

namespace ui {

void ResetUi();

}  // namespace ui
