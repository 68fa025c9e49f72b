// GET and SAVE move codeplugs between memory and the archive on disk.  The
// archive (data files, index table, selection, backup) is not in this
// release, so both say so honestly and change nothing.
#include "getsave/flows.h"
#include "services/not_in_release.h"
#include "ui/menu.h"

namespace getsave {

namespace {

void NotInThisRelease(std::string_view suffix, int ownLabelSet, std::string_view what, int labelSet) {
    Str41 saved;
    ui::EnterScreenContext(saved, suffix, ownLabelSet);
    shell::NotInReleaseBox(what, ownLabelSet);
    ui::LeaveScreenContext(saved, labelSet);
}

}  // namespace

void GetFlow(int labelSet) { NotInThisRelease(":GET FILE", 4, "GET FILE", labelSet); }

void SaveFlow(uint8_t*, int labelSet) { NotInThisRelease(":SAVE FILE", 7, "SAVE FILE", labelSet); }

}  // namespace getsave
