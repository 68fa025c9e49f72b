#include "serial/radio_identity.h"

#include "serial/radio_memory.h"
#include "ui/menu.h"

namespace serial {

RadioIdentity identity;

void ClearCurrentRadio() {
    identity.currentModel.Clear();
    identity.currentSerial.Clear();
    identity.radioSoftware.Clear();
    identity.secondIdentity.Clear();
}

void DrawModelLine() { ui::DrawModelLine(kRadioName, identity.currentModel.view()); }

}  // namespace serial
