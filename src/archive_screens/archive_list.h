// The archive file list: serial number, model number, customer and date of
// every radio of an archive index, 40 to a printed page.
#pragma once

namespace archive {

// lastRecord >= 0: the caller has the index open (the selection screen) and
// it stays open; the list prints at once.  lastRecord == -1 (the print
// menu): the ":ARCHIVE FILE" screen first lets the archive folder be chosen
// (F2), F5 prints it, F10 leaves without printing; the index is opened and
// closed here.  labelSet is restored at the end.
void PrintArchiveList(int labelSet, int lastRecord);

}  // namespace archive
