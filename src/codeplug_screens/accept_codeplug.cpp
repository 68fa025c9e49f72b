// Taking a decoded codeplug into memory, which redraws the header's model
// line: apart from the records' core, which draws nothing.
#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/records.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"

namespace codeplug {

void AcceptDecodedCodeplug() {
    ++memory.acceptedCodeplugs;
    memory.codeplugState = state::kLoaded;
    serial::identity.currentSerial = memory.codeplug.personality.serial.view();
    serial::identity.currentModel = memory.codeplug.personality.model.view();
    serial::DrawModelLine();
}

}  // namespace codeplug
