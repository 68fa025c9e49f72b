// Help: the paged viewer over QX71.HLP.
#pragma once

namespace help {

// The whole help dialogue for a topic; returns when the user leaves help.
void ShowHelp(int topic, int labelSet);

}  // namespace help
