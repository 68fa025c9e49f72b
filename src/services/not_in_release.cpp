/*
 * Hands the caller's function name to the shared message box, above two fixed lines.
 */
#include "services/not_in_release.h"

#include "ui/message_box.h"

namespace services {

void NotInReleaseBox(std::string_view function, int labelSet) {
    ui::ShowMessageBox(function, kNotInReleaseLine1, kNotInReleaseLine2, "", ui::boxtype::Continue,
                       labelSet);
}

}  // namespace services
