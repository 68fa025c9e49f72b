/*
 * Holds the shared radio identity and empties its text fields.
 */
#include "serial/radio_identity.h"

#include "serial/radio_memory.h"

namespace serial {

RadioIdentity identity;

void ClearCurrentRadio() {
    // This redraws nothing; DrawModelLine reads the emptied model when next called.
    identity.currentModel.Clear();
    identity.currentSerial.Clear();
    identity.radioSoftware.Clear();
    identity.secondIdentity.Clear();
}

}  // namespace serial
