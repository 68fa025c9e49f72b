// The archive index QX71M.DBF: a dBASE III table (version byte 3, no memo
// file) with one 62-byte record per radio.  The layout is declared once
// here; CreateIndex writes it and OpenIndex checks what it relies on.
//
// One index is open at a time (archive::indexState).  Positions in the file
// are 32-bit offsets; record numbers count from 0.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "archive/data_file.h"
#include "base/pstring.h"

namespace archive {

namespace dbf {
constexpr int kHeaderLength = 194;
constexpr int kRecordLength = 62;
constexpr int kFieldCount = 5;
constexpr int kDescriptorStart = 32;
constexpr int kDescriptorLength = 32;
constexpr int kDescriptorEnd = kDescriptorStart + kFieldCount * kDescriptorLength;  // 192: 0x0D
// The header date bytes: year - 1900, month, day (1987-03-10), never changed.
constexpr uint8_t kDate[3] = {0x57, 0x03, 0x0A};
// Header byte offsets.
constexpr int kCountOffset = 4;
constexpr int kHeaderLengthOffset = 8;
constexpr int kRecordLengthOffset = 10;
// In a field descriptor.
constexpr int kDescriptorTypeOffset = 11;
constexpr int kDescriptorLengthOffset = 16;

struct Field {
    const char* name;
    char type;
    int length;
};
constexpr std::array<Field, kFieldCount> kFields{{
    {"SERIAL", 'C', 10},
    {"MODEL", 'C', 16},
    {"FILENAME", 'C', 12},
    {"DATEPGM", 'D', 8},
    {"CUSTOMER", 'C', 15},
}};
enum FieldIndex { kSerial = 0, kModel, kFileName, kDatePgm, kCustomer };

constexpr int SumOfFieldLengths() {
    int n = 1;  // the deletion flag
    for (const Field& f : kFields) n += f.length;
    return n;
}
static_assert(SumOfFieldLengths() == kRecordLength);
// The smallest header that holds five descriptors and the end byte.
constexpr int kMinimumHeaderLength = kDescriptorEnd + 1;
}  // namespace dbf

// A lock over the whole index (DOS locks need a length; this covers any
// index a DOS file can hold).
constexpr long kIndexLockLength = 0x7FFFFFFFL;
// How long a save waits, on the program's clock, for another bench that
// holds the archive folder's lock, and how often it tries again.
constexpr int kLockWaitMilliseconds = 10000;
constexpr int kLockRetryMilliseconds = 50;

// A record in memory: the full field widths, trailing blanks included; the
// date as "MM-DD-YYYY".
struct IndexEntry {
    PString<10> serial;
    PString<16> model;
    PString<12> fileName;
    PString<10> date;
    PString<15> customer;
};

constexpr int kPageEntries = 40;

// OpenIndex / OpenArchive statuses.
namespace indexstatus {
constexpr int kOpen = 0;
constexpr int kNotOpened = 1;   // missing, unreadable or shorter than its header
constexpr int kBadPath = 2;     // OpenArchive: "/" in the path, or no such folder
constexpr int kInvalid = 3;     // not an archive index (field lengths, header)
constexpr int kEmpty = 9;       // OpenArchive: open, no records
}  // namespace indexstatus

struct IndexState {
    int handle = -1;
    int headerLength = 0;
    int recordLength = 0;
    std::array<int, dbf::kFieldCount> fieldOffset{};
    // The records the file holds: the header's count, but never more than
    // whole records fit between the header and the end of the file.  A
    // record past the count is not there for any reader; a locked write
    // adopts it first when its data file is whole (AdoptUncountedRecords).
    uint32_t recordCount = 0;
    int lockDepth = 0;
    PString<40> reason;  // why the last OpenIndex gave status 1
    int openError = 0;   // the DOS error of that open (FileNotFound: no index there)
    // Opened for reading only (a read-only share), or a header whose
    // length, field descriptors and record length do not agree: it is
    // listed as it stands and nothing is ever written into it.
    bool writable = false;
    bool damaged = false;
    PString<64> folder;  // the index's folder, "" or ending in "\"
    void Reset() { *this = IndexState{}; }
};
extern IndexState indexState;

// Opens the file (a DOS path) for reading and updating.
int OpenIndex(std::string_view indexPath, uint32_t& recordCount);
// Creates the file with the header and no records, only where there is no
// file of that name (another bench's index is never truncated): 0, or 1
// with the DOS error in dosError (FileExists: one is there now).
int CreateIndex(std::string_view indexPath, int* dosError = nullptr);
// A page of the index as the selection screen and the printed list walk
// it: up to 40 records from First() on.  The page keeps no copy of its
// own: it points at the records in the window they were read with and
// decodes one when asked, so that paging costs the read alone (the screen
// shows 40 serial numbers and the details of one radio).  When the window
// has been read again since (the printed list, walked from the screen that
// holds this page), the page reads its records again at the next ask: the
// same records, as the file has them then.
class IndexPage {
public:
    int Count() const { return count_; }
    int32_t First() const { return first_; }
    // Record First() + k decoded: the full field widths, the date as
    // "MM-DD-YYYY"; an empty entry when it can no longer be read.
    IndexEntry Entry(int k);
    // Its SERIAL as the file has it (10 characters); valid until the index
    // is read again.  Empty when it can no longer be read.
    std::string_view Serial(int k) {
        const uint8_t* record = Record(k);
        if (!record) return {};
        return {reinterpret_cast<const char*>(record) + indexState.fieldOffset[dbf::kSerial],
                static_cast<std::size_t>(dbf::kFields[dbf::kSerial].length)};
    }

private:
    friend int ReadIndexPage(int32_t firstRecord, IndexPage& page);
    inline const uint8_t* Record(int k);
    const uint8_t* ReadAgain(int k);
    int32_t first_ = 0;
    int count_ = 0;
    int stride_ = 0;  // bytes from one record to the next in the window
    const uint8_t* records_ = nullptr;
    uint64_t window_ = 0;  // which reading of the window it points into
};

// Up to 40 records from record `firstRecord` on into the page; how many.
int ReadIndexPage(int32_t firstRecord, IndexPage& page);

// What a screen that pages the index takes from the DOS memory pool for its
// page: a buffer of 40 entries, as it always has, so that a PC short of
// memory refuses the screen where it did (the page itself fills only the
// first bytes of it).
constexpr uint32_t kPageBufferBytes = kPageEntries * sizeof(IndexEntry);
static_assert(sizeof(IndexPage) <= kPageBufferBytes);

// How many times the page window has been read into (never reset): a page
// knows by it whether its records are still in the window.
extern uint64_t indexWindowReadings;

inline const uint8_t* IndexPage::Record(int k) {
    if (k < 0 || k >= count_) return nullptr;
    if (window_ != indexWindowReadings) return ReadAgain(k);
    return records_ + static_cast<long>(k) * stride_;
}
// 0 and the record number and its FILENAME when found, 1 when not.  The
// comparison ignores the case of A-Z; the scan covers the counted records.
int FindSerial(std::string_view serial, int32_t& recordNumber, PString<12>& fileName);
// 0, 1 (positioning failed) or 2 (read failed).
int ReadRecordFileName(int32_t record, PString<12>& fileName);
int ReadRecordCustomer(int32_t record, PString<15>& customer);
// Adds a record for a new radio; its data file name is formed and returned
// in the entry.  0 on success; 2 when the count could not be raised
// ("Header Not Updated!!!!!"), other values for other failures.  The
// record is written and flushed before the header's count is raised.
// A failure to lock or write the table leaves in `failure` the line the
// screens write on the console for it ("Record was not added!!!!!",
// "Header Not Updated!!!!!"); other failures leave it as it was.
int AppendRecord(IndexEntry& entry, std::string_view* failure = nullptr);
// Rewrites MODEL, DATEPGM (8 characters "YYYYMMDD") and CUSTOMER.  0 or 1;
// a field that could not be locked or written names itself in `failure`
// ("Model Number field not updated!!!!!" and the like).
int UpdateRecord(int32_t record, std::string_view model, std::string_view date,
                 std::string_view customer, std::string_view* failure = nullptr);
void CloseIndex();

// The advisory lock of the open index, held by a save while it looks the
// radio up and changes its record, so that two benches saving into one
// folder never add the same radio twice or write over each other's count.
// Taking it reads the count again (another bench may have added radios)
// and adopts uncounted records.  Nested calls count; 0 when held, 1 when
// another program kept it for too long (waited for on the program's
// clock, `notice` told of the wait), 2 when the index cannot be written.
int LockIndex(LockNotice notice = nullptr);
void UnlockIndex();
// Waits for the lock of an open handle on the program's clock: 0, or the
// DOS error (LockViolation: still held after kLockWaitMilliseconds).
int WaitForLock(int handle, LockNotice notice);

// A whole record past the header's count: what a save cut short between
// the record and the count leaves.  It is adopted (counted) by the next
// locked write when it names its own radio's data file and that file is a
// whole image; otherwise the next new radio is written over it.
struct UncountedRecord {
    int32_t record = 0;
    IndexEntry entry;
    bool adoptable = false;
};
// The uncounted records of the open index, in file order.
std::vector<UncountedRecord> UncountedRecords();
// Counts the adoptable ones that follow the count without a gap (the index
// must be locked): how many were adopted, or -1 when the count could not
// be written.
int AdoptUncountedRecords();


// The DOS error's text as the run-time library gave it ("Path not found").
std::string_view DosErrorText(int dosError);

}  // namespace archive
