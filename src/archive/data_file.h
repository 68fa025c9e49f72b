// Archive data files: one per radio, the plain codeplug image (no header),
// named from the radio's serial number, in the archive folder and again in
// the backup folder.  The archive folder also keeps the previous generation
// under the same name with "B" for its first character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"

namespace archive {

constexpr const char* kPlaceholderFileName = "EA1xxxxx.DTA";
constexpr const char* kIndexFileName = "QX71M.DBF";
constexpr int kDataBlockSize = 256;

using FileName = PString<12>;
using PathText = PString<64>;

// "A", serial characters 1-7, ".", serial characters 8-10 (the serial padded
// with blanks to 10).  A character that cannot stand in a DOS file name
// (a control character, "." or one of "\"*+,/:;<=>?[\]|") becomes "_", so
// the name always stays a plain name inside the archive folder.
FileName DataFileName(std::string_view serial);

// True for a plain DOS 8.3 name (trailing blanks ignored): 1-8 name
// characters, optionally "." and 0-3 more, none of them a drive colon, a
// path separator, a wildcard or a control character, and not "." or "..".
// Names read from an index are used only when this holds.
bool IsPlainDosName(std::string_view name);

// The folder part of a path setting: trailing blanks removed, "\" added
// unless it is empty or already ends in "\".
PathText FolderPart(std::string_view folder);
// Folder part + the name (trailing blanks of the result removed), at most
// 64 characters.
PathText DataFilePath(std::string_view folder, std::string_view fileName);

// Called with (0, total) once the file is open, then with each block
// number (from 1) before that block moves, and a read with (-1, total) at
// the end.
using BlockProgress = void (*)(int block, int total);
// Called with true when the archive folder's lock is found held by another
// program and the wait for it begins, with false when the wait ends (the
// screen's word for it).
using LockNotice = void (*)(bool waiting);

// Result of ReadDataImage / ReadDataFile.
namespace readresult {
constexpr int kRead = 0;
constexpr int kNotOpened = 1;
constexpr int kIsLink = 2;  // the name is a symbolic link: not followed, nothing read
}  // namespace readresult

// Reads the data file into the image buffer (room for 2562 bytes).  A file
// longer than the 2560-byte image fills the image and the rest is left
// unread; a shorter one leaves the remaining bytes as the buffer held them.
// The file's size goes to fileSize.
int ReadDataImage(const PathText& path, uint8_t* image, long& fileSize, BlockProgress progress = nullptr);

// Result of WriteDataImage / WriteDataFile.
namespace writeresult {
constexpr int kWritten = 0;
constexpr int kNotCreated = 1;   // nothing was written; the old files stand
constexpr int kWriteFailed = 2;  // a write (a short one too), flush, close or rename failed; the old files stand
constexpr int kBusy = 3;         // another program held the archive for too long
constexpr int kIsLink = 4;       // the data file's name is a symbolic link: refused, nothing written
}  // namespace writeresult

// The host name ending of a current copy kept aside because it was not a
// whole image of the radio being saved ("ASIM0000.002" is kept as
// "ASIM0000.002.DAMAGED"); an earlier one of that name is replaced.
constexpr const char* kDamagedSuffix = ".DAMAGED";

// True when `present` is a whole codeplug image of the radio whose new
// image is `image`: as long as the image, both identification texts in
// place, every fixed checksum right, and the same serial number.  A
// truncated, empty or overwritten file, or another radio's image, is not.
bool IsWholeImageOf(const std::vector<uint8_t>& present, const uint8_t* image, uint16_t count);

// Writes the first `count` bytes of the image as the data file at `path`.
// The bytes go to a temporary file in the same folder, which is flushed
// and closed; only then, with retirePrevious, does the present file become
// the "B" generation, and the new one takes the name.  A present file that
// is not a whole image of this radio (IsWholeImageOf) never becomes the
// "B" generation: the "B" file stays as it was, and the present file is
// kept aside under its name + kDamagedSuffix, that host name going to
// *keptAside.  A data file name that is a symbolic link is refused before
// anything is written (kIsLink), and no file is read or written through
// one.  Any failure removes the temporary file and leaves the folder's
// files as they were.  While the files are replaced the folder's index is
// locked against other benches, and what saves stopped in the middle left
// there is removed.
int WriteDataImage(const uint8_t* image, const PathText& path, uint16_t count, bool retirePrevious,
                   LockNotice notice = nullptr, BlockProgress progress = nullptr,
                   std::string* keptAside = nullptr);

}  // namespace archive
