// The archive's screens: choosing a radio from the archive (GET) and saving
// to the archive and its backup (SAVE), with the disk checks they use.
// Positions are columns and rows of the work area, from 1.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace archive {

// Lists the archive index of the archive path and lets the technician pick
// a radio (paging, serial number typed with F6, read from the radio with
// F7).  fileName receives the chosen radio's data file name, or keeps the
// placeholder it held on entry when the user left without choosing; serial
// and model, when given, the chosen record's serial and model numbers.
void SelectRadioFromArchive(PString<12>& fileName, std::string_view indexName, PString<10>* serial = nullptr,
                            PString<16>* model = nullptr);
// The box for an index whose header does not match its records: it is
// listed as it stands and nothing is written into it.
void ShowDamaged(int labelSet);

// "You Do Not Have Enough Memory" / "To Run This Application".
void ShowNoMemory(int labelSet);

// Passes of SaveToArchive.
constexpr int kSavePass = 0;
constexpr int kBackupPass = 1;

// Results of SaveToArchive.
namespace saveresult {
constexpr int kNothing = 0;     // left without saving (F10, Esc, path entry left)
constexpr int kSaved = 1;       // the data file written, the record updated or added (or its failure shown)
constexpr int kNotWritten = 2;  // F8 pressed but the data file was not written (its box shown)
}  // namespace saveresult

// Makes sure the index of the archive (pass 0) or backup (pass 1) folder
// exists and holds an up-to-date record of the radio in memory, with an
// optional customer ID.  fileName receives the radio's data file name, or
// keeps the placeholder when nothing is to be written.  Given the image,
// the save writes the data file itself, before the index record that names
// it (fileName keeps the placeholder when that write fails, after its box).
int SaveToArchive(int pass, uint16_t imageSize, PString<12>& fileName, std::string_view indexName,
                  const uint8_t* image = nullptr);

// The customer ID of the last save (kept for the program's run).
extern PString<15> customerId;

// Free bytes on a drive (0 = current, 1 = A, ...): 0 and the bytes, at most
// 0xFFFFFFFF (a larger disk saturates), or 1 for a drive that is not valid.
int FreeDiskSpace(int drive, uint32_t& freeBytes);
// True when the drive's media descriptor says fixed disk (0xF8).
bool IsFixedDisk(int drive);
// The drive of a path: its letter before a ":" (A = 1, either case), else
// 0, the current drive.
int DriveOfPath(std::string_view path);

// The box for a data file name from an index that is not a plain name in
// the archive folder (a drive, a path, ".."): it is never used.
void ShowBadFileName(const PString<12>& fileName, int labelSet);
// The box for a data file that could not be written (writeresult codes);
// hadCopy: the folder held an earlier copy, which stays.
void ShowNotWritten(const PString<12>& fileName, int result, bool hadCopy, int labelSet);
// The saved radio's present data file was not a whole image of it and is
// kept aside under the host name `keptAside`; the "B" file stays.
void ShowKeptAside(const PString<12>& fileName, std::string_view keptAside, int labelSet);
// Data file names compared as DOS compares them: trailing blanks and the
// case of letters ignored.
bool SameFileName(std::string_view a, std::string_view b);
// The box for a record that names another radio's data file.
void ShowNamesAnotherFile(const PString<10>& serial, const PString<12>& named, const PString<12>& own,
                          int labelSet);

}  // namespace archive
