// The validation's findings as the program shows them.
#pragma once
#include "codeplug/validation.h"

namespace codeplug {

// The findings as the program shows them: one type 0 box (F2 CONTINUE)
// each, in order, restoring label set 10.
void ShowValidationFindings(const WarningList& findings);

}  // namespace codeplug
