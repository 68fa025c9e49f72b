// The findings of a codeplug check as the program shows them.  Kept apart
// from the checks, which carry no screens.
#include "codeplug_screens/validation_boxes.h"
#include "ui/message_box.h"

namespace codeplug {

namespace {
constexpr int kWarningLabelSet = 10;
}

void ShowValidationFindings(const WarningList& findings) {
    for (int i = 0; i < findings.count; ++i) {
        const ValidationWarning& w = findings.items[static_cast<std::size_t>(i)];
        ui::ShowMessageBox(w.line1, w.line2, Str41(), Str41(), 0, kWarningLabelSet);
    }
}

}  // namespace codeplug
