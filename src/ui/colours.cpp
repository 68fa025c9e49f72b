#include "ui/colours.h"

namespace ui {

Colours colours = kColourDefaults;

}  // namespace ui
