// The model line of the screen header, drawn for the current radio.
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_memory.h"
#include "ui/menu.h"

namespace serial {

void DrawModelLine() { ui::DrawModelLine(kRadioName, identity.currentModel.view()); }

}  // namespace serial
