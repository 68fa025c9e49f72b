#include "serial/radio_identity.h"

#include "codeplug/model_table.h"
#include "ui/menu.h"

namespace serial {

RadioIdentity identity;

void ClearCurrentRadio() {
    identity.currentModel.Clear();
    identity.currentSerial.Clear();
    identity.radioSoftware.Clear();
    identity.secondIdentity.Clear();
}

void DrawModelLine() { ui::DrawModelLine(codeplug::kRadioName, identity.currentModel.view()); }

}  // namespace serial
