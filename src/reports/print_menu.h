// The print menu (main menu F5) and the reports it starts.
#pragma once

namespace reports {

// The menu; labelSet is the caller's, drawn again on the way out.
void PrintMenu(int labelSet);

// The channel information of the codeplug in memory, one page.
void PrintChannelReport(int labelSet);

// The alignment values of the radio on the bus, one page.
void PrintAlignmentSummary(int labelSet);

}  // namespace reports
