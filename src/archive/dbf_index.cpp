// The archive index: the dBASE III table read and written directly through
// the virtual PC's files.
#include "archive/dbf_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/data_file.h"
#include "codeplug/image.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/machine.h"

namespace archive {

IndexState indexState;
uint64_t indexWindowReadings = 0;

namespace {

// The most of a header read: 127 field descriptors and the end byte.
constexpr int kMaxHeaderRead = dbf::kDescriptorStart + 127 * dbf::kDescriptorLength + 2;

// Reads go through one buffer of whole records, so a scan of any index
// costs a few large reads and the same memory for 10 records or 100,000.
constexpr int kScanBufferSize = 64 * 1024;
uint8_t scanBuffer[kScanBufferSize];

// Pages are read a window of whole records at a time, so paging through
// (or printing) a large index costs a few large reads.  A window serves
// only for a second of program time and is dropped by every write and
// every open or close, so a page never shows what another bench changed
// more than a moment ago.
constexpr uint64_t kWindowFreshMicros = 1000000;
struct PageWindow {
    long start = -1;  // file position of its first byte; -1 none
    int length = 0;
    uint64_t takenAt = 0;
    bool atEnd = false;  // the read that filled it reached the end of the file
};
PageWindow window;
uint8_t windowBuffer[kScanBufferSize];

void ForgetWindow() { window = PageWindow{}; }

platform::DosFs* Fs() { return platform::Pc().fs.get(); }

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A failed write of the table names itself in the line DOS wrote on the
// console for it; the caller shows it.
void Note(std::string_view* failure, std::string_view line) {
    if (failure) *failure = line;
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool SameSerial(const uint8_t* field, const char* key) {
    for (int k = 0; k < 10; ++k)
        if (Upper(field[k]) != Upper(static_cast<uint8_t>(key[k]))) return false;
    return true;
}

long RecordPosition(int32_t record) {
    return static_cast<long>(indexState.headerLength) +
           static_cast<long>(record) * static_cast<long>(indexState.recordLength);
}

// Whole records between the header and the end of the file.
uint32_t RecordsInFile(long fileSize) {
    const long room = fileSize - indexState.headerLength;
    if (room <= 0 || indexState.recordLength <= 0) return 0;
    return static_cast<uint32_t>(room / indexState.recordLength);
}

// Where each field starts in a record.  The caller keeps a copy of its
// own, so that the entries' character stores cannot make the compiler read
// the offsets again for every field.
using FieldOffsets = std::array<int, dbf::kFieldCount>;

// The field's width is known here, so each copy is a fixed-size move.
template <int Field, std::size_t N>
void CopyField(const uint8_t* record, const FieldOffsets& at, PString<N>& out) {
    constexpr std::size_t length = static_cast<std::size_t>(dbf::kFields[Field].length);
    static_assert(length <= N);
    out.template AssignFixed<length>(reinterpret_cast<const char*>(record) + at[Field]);
}

void FillEntry(const uint8_t* record, const FieldOffsets& at, IndexEntry& entry) {
    CopyField<dbf::kSerial>(record, at, entry.serial);
    CopyField<dbf::kModel>(record, at, entry.model);
    CopyField<dbf::kFileName>(record, at, entry.fileName);
    CopyField<dbf::kCustomer>(record, at, entry.customer);
    // DATEPGM is YYYYMMDD; the entry shows MM-DD-YYYY.
    const char* d = reinterpret_cast<const char*>(record) + at[dbf::kDatePgm];
    const char date[10] = {d[4], d[5], '-', d[6], d[7], '-', d[0], d[1], d[2], d[3]};
    entry.date.AssignFixed<sizeof date>(date);
}

// Blank-padded (or cut) to the width.
std::string Padded(std::string_view text, int width) {
    std::string s(text.substr(0, static_cast<std::size_t>(width)));
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

int ReadField(int32_t record, int field, char* out) {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0 || record < 0) return 1;
    const long at = RecordPosition(record) + indexState.fieldOffset[field];
    if (fs->Seek(indexState.handle, at, SEEK_SET) != at) return 1;
    const int length = dbf::kFields[static_cast<std::size_t>(field)].length;
    if (fs->Read(indexState.handle, out, length) != length) return 2;
    return 0;
}

}  // namespace

std::string_view DosErrorText(int dosError) {
    switch (dosError) {
        case platform::doserr::FileNotFound: return "File not found";
        case platform::doserr::PathNotFound: return "Path not found";
        case platform::doserr::TooManyOpen: return "Too many open files";
        case platform::doserr::AccessDenied: return "File access denied";
        case platform::doserr::InvalidHandle: return "Invalid file handle";
        case platform::doserr::InvalidDrive: return "Invalid drive number";
        case platform::doserr::WriteFault: return "Disk write error";
        case platform::doserr::ReadFault: return "Disk read error";
        case platform::doserr::LockViolation: return "File locked by another program";
        case platform::doserr::DiskFull: return "Disk full";
        case platform::doserr::IsLink: return "A link, not a file: not followed";
        default: return "File error";
    }
}

namespace {

// Whether the header's length, its field descriptors and the record length
// tell one story: the descriptors end with 0x0D, the header ends right
// after it (with or without the filler byte), and a record is the
// deletion flag and every field.  A header length off by one would read
// every record shifted and write a record over its neighbour.
//
// A header of other software without the filler byte ends at the 0x0D, so
// its first record begins right after it with a deletion flag (a blank or
// "*"), or the file ends there (or with the end-of-file byte).  A header
// length one short of a header that has the filler (a 0x00 there) is
// damage: every record would be read a byte early.
bool HeaderAgrees(const uint8_t* header, int got, int headerLength, int recordLength) {
    long sum = 1;
    for (int at = dbf::kDescriptorStart; at < got; at += dbf::kDescriptorLength) {
        if (header[at] == 0x0D) {
            if (recordLength != sum) return false;
            if (headerLength == at + 2) return true;
            if (headerLength != at + 1) return false;
            const int first = at + 1;
            return first >= got || header[first] == ' ' || header[first] == '*' || header[first] == 0x1A;
        }
        if (at + dbf::kDescriptorLengthOffset >= got) break;
        sum += header[at + dbf::kDescriptorLengthOffset];
    }
    return false;
}

}  // namespace

int OpenIndex(std::string_view indexPath, uint32_t& recordCount) {
    CloseIndex();
    ForgetWindow();
    indexState.Reset();
    recordCount = 0;
    platform::DosFs* fs = Fs();
    if (!fs) return indexstatus::kNotOpened;
    // A link in place of the index is never followed: on a shared folder it
    // would have the bench read and update a file of its user's elsewhere.
    constexpr auto kNoLinks = platform::DosFs::Links::Refuse;
    int handle = fs->Open(indexPath, platform::DosFs::Mode::ReadWrite, kNoLinks);
    const bool writable = handle >= 0;
    // An index on a read-only share can still be browsed; saving to it
    // fails later with its own message.
    if (handle == -platform::doserr::AccessDenied)
        handle = fs->Open(indexPath, platform::DosFs::Mode::Read, kNoLinks);
    if (handle < 0) {
        indexState.reason = DosErrorText(-handle);
        if (handle == -platform::doserr::IsLink)
            indexState.reason = std::string(indexPath.substr(indexPath.find_last_of("\\:") + 1)) + " is a link: not opened";
        indexState.openError = -handle;
        return indexstatus::kNotOpened;
    }
    // Other dBASE software writes a five-field header of 193 bytes, without
    // the filler byte: an empty table of theirs is 193 bytes long.
    uint8_t* header = scanBuffer;
    std::memset(header, 0, dbf::kHeaderLength);
    const int got = fs->Read(handle, header, kMaxHeaderRead);
    if (got < dbf::kMinimumHeaderLength) {
        fs->Close(handle);
        indexState.reason = "Archive file is too short";
        return indexstatus::kNotOpened;
    }
    indexState.handle = handle;
    indexState.writable = writable;
    indexState.headerLength = Get16(header + dbf::kHeaderLengthOffset);
    indexState.recordLength = Get16(header + dbf::kRecordLengthOffset);
    const auto cut = indexPath.find_last_of("\\:");
    if (cut != std::string_view::npos) indexState.folder = indexPath.substr(0, cut + 1);
    int offset = 1;
    int sum = 1;
    bool eachAsLaidOut = true;
    for (int k = 0; k < dbf::kFieldCount; ++k) {
        indexState.fieldOffset[static_cast<std::size_t>(k)] = offset;
        const int length =
            header[dbf::kDescriptorStart + k * dbf::kDescriptorLength + dbf::kDescriptorLengthOffset];
        offset += length;
        sum += length;
        eachAsLaidOut = eachAsLaidOut && length == dbf::kFields[static_cast<std::size_t>(k)].length;
    }
    const long fileSize = fs->Size(handle);
    // Each field must have its own length, not only the five together: the
    // fields are read and written at their widths, so lengths that add up
    // to 61 in another order would put a CUSTOMER written here over the
    // next record.  Besides: a record shorter than the five fields,
    // or a header that cannot hold their descriptors or lies beyond the
    // file, would make records overlap the header or each other.
    const bool valid = sum == dbf::kRecordLength && eachAsLaidOut && indexState.recordLength >= dbf::kRecordLength &&
                       indexState.headerLength >= dbf::kMinimumHeaderLength &&
                       indexState.headerLength <= fileSize;
    if (!valid) {
        CloseIndex();
        return indexstatus::kInvalid;
    }
    indexState.damaged = !HeaderAgrees(header, got, indexState.headerLength, indexState.recordLength);
    indexState.recordCount = std::min(Get32(header + dbf::kCountOffset), RecordsInFile(fileSize));
    recordCount = indexState.recordCount;
    return indexstatus::kOpen;
}

int CreateIndex(std::string_view indexPath, int* dosError) {
    if (dosError) *dosError = 0;
    platform::DosFs* fs = Fs();
    if (!fs) return 1;
    std::vector<uint8_t> header(dbf::kHeaderLength, 0);
    header[0] = 0x03;
    std::memcpy(header.data() + 1, dbf::kDate, 3);
    Put32(header.data() + dbf::kCountOffset, 0);
    Put16(header.data() + dbf::kHeaderLengthOffset, dbf::kHeaderLength);
    Put16(header.data() + dbf::kRecordLengthOffset, dbf::kRecordLength);
    for (int k = 0; k < dbf::kFieldCount; ++k) {
        uint8_t* d = header.data() + dbf::kDescriptorStart + k * dbf::kDescriptorLength;
        const dbf::Field& f = dbf::kFields[static_cast<std::size_t>(k)];
        std::memcpy(d, f.name, std::strlen(f.name));
        d[dbf::kDescriptorTypeOffset] = static_cast<uint8_t>(f.type);
        d[dbf::kDescriptorLengthOffset] = static_cast<uint8_t>(f.length);
    }
    header[dbf::kDescriptorEnd] = 0x0D;
    header[dbf::kDescriptorEnd + 1] = 0x00;
    // Made beside and linked into place: no other bench's index is ever
    // truncated, and none sees a header half written.
    const int rc = fs->CreateFileExclusive(indexPath, header);
    if (rc == 0) return 0;
    if (dosError) *dosError = -rc;
    return 1;
}

int ReadIndexPage(int32_t firstRecord, IndexPage& page) {
    page = IndexPage{};
    page.first_ = firstRecord;
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0 || firstRecord < 0) return 0;
    // Records past the count are not there (a save cut short left them).
    if (static_cast<uint32_t>(firstRecord) >= indexState.recordCount) return 0;
    const int wanted = static_cast<int>(
        std::min<uint32_t>(kPageEntries, indexState.recordCount - static_cast<uint32_t>(firstRecord)));
    const int length = indexState.recordLength;
    const long at = RecordPosition(firstRecord);
    const long wantBytes = static_cast<long>(wanted) * length;
    if (wantBytes > kScanBufferSize) {
        // Records too long for the window (a table with many more fields):
        // read one at a time, the five fields of each (the first 62 bytes)
        // kept side by side in the window.
        ForgetWindow();
        ++indexWindowReadings;
        if (fs->Seek(indexState.handle, at, SEEK_SET) != at) return 0;
        int filled = 0;
        while (filled < wanted) {
            const int got = fs->Read(indexState.handle, scanBuffer, length);
            if (got < length) break;
            std::memcpy(windowBuffer + filled * dbf::kRecordLength, scanBuffer, dbf::kRecordLength);
            ++filled;
        }
        page.records_ = windowBuffer;
        page.stride_ = dbf::kRecordLength;
        page.count_ = filled;
        page.window_ = indexWindowReadings;
        return filled;
    }
    // Without a clock (a tool that only lists) a window never grows old.
    platform::Clock* clock = platform::Pc().clock.get();
    const uint64_t now = clock ? clock->NowMicros() : 0;
    const long windowEnd = window.start + window.length;
    const bool fresh = window.start >= 0 && now - window.takenAt <= kWindowFreshMicros;
    const bool inside = at >= window.start && (at + wantBytes <= windowEnd || (window.atEnd && at <= windowEnd));
    if (!fresh || !inside) {
        // A page before the last window (PgDn walks back towards record 0)
        // is read with the records before it, so that the next pages back
        // are in the window too; any other page with the records after it.
        const int perWindow = kScanBufferSize / length;
        int32_t startRecord = firstRecord;
        if (window.start >= 0 && at < window.start)
            startRecord = std::max<int32_t>(0, firstRecord + wanted - perWindow);
        const long start = RecordPosition(startRecord);
        ForgetWindow();
        ++indexWindowReadings;
        if (fs->Seek(indexState.handle, start, SEEK_SET) != start) return 0;
        const int request = perWindow * length;
        const int got = fs->Read(indexState.handle, windowBuffer, request);
        if (got < 0) return 0;
        window = PageWindow{start, got, now, got < request};
    }
    const long available = window.start + window.length - at;
    if (available <= 0) return 0;
    page.records_ = windowBuffer + (at - window.start);
    page.stride_ = length;
    page.count_ = static_cast<int>(std::min<long>(wanted, available / length));
    page.window_ = indexWindowReadings;
    return page.count_;
}

const uint8_t* IndexPage::ReadAgain(int k) {
    // The window was read again for another page: this page's records are
    // read again too, never more of them than it had.
    const int had = count_;
    ReadIndexPage(first_, *this);
    count_ = std::min(count_, had);
    return k < count_ ? records_ + static_cast<long>(k) * stride_ : nullptr;
}

IndexEntry IndexPage::Entry(int k) {
    IndexEntry entry;
    if (const uint8_t* record = Record(k)) FillEntry(record, indexState.fieldOffset, entry);
    return entry;
}

int FindSerial(std::string_view serial, int32_t& recordNumber, PString<12>& fileName) {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0) return 1;
    const std::string key = Padded(serial, 10);
    const long start = indexState.headerLength;
    if (fs->Seek(indexState.handle, start, SEEK_SET) != start) return 1;
    const int length = indexState.recordLength;
    const int perRead = std::max(1, kScanBufferSize / length);
    const int serialAt = indexState.fieldOffset[dbf::kSerial];
    const int nameAt = indexState.fieldOffset[dbf::kFileName];
    // A first look at the serial's first eight bytes as one word, with the
    // bit that tells a small letter from a capital cleared in both: every
    // record that matches passes it (and a few others, say '@' for '`'),
    // so only those are compared byte by byte.
    constexpr uint64_t kCaseBits = 0x2020202020202020u;
    uint64_t keyWord;
    std::memcpy(&keyWord, key.data(), sizeof keyWord);
    keyWord &= ~kCaseBits;
    int32_t record = 0;
    const auto counted = static_cast<int32_t>(indexState.recordCount);
    while (record < counted) {
        const int want = std::min(perRead, counted - record);
        const int got = fs->Read(indexState.handle, scanBuffer, want * length);
        if (got <= 0) return 1;
        const int whole = got / length;
        for (int k = 0; k < whole; ++k, ++record) {
            const uint8_t* r = scanBuffer + k * length;
            uint64_t word;
            std::memcpy(&word, r + serialAt, sizeof word);
            if ((word & ~kCaseBits) != keyWord) continue;
            if (SameSerial(r + serialAt, key.data())) {
                recordNumber = record;
                fileName.Assign(std::string_view(reinterpret_cast<const char*>(r) + nameAt, 12));
                return 0;
            }
        }
        if (whole < want) return 1;
    }
    return 1;
}

int ReadRecordFileName(int32_t record, PString<12>& fileName) {
    char field[12];
    const int rc = ReadField(record, dbf::kFileName, field);
    if (rc == 0) fileName.Assign(std::string_view(field, sizeof field));
    return rc;
}

int ReadRecordCustomer(int32_t record, PString<15>& customer) {
    char field[15];
    const int rc = ReadField(record, dbf::kCustomer, field);
    if (rc == 0) customer.Assign(std::string_view(field, sizeof field));
    return rc;
}

int WaitForLock(int handle, LockNotice notice) {
    platform::DosFs* fs = Fs();
    if (!fs) return platform::doserr::InvalidHandle;
    int rc = fs->Lock(handle, 0, kIndexLockLength);
    platform::Clock* clock = platform::Pc().clock.get();
    if (rc != -platform::doserr::LockViolation || !clock) return -rc;
    if (notice) notice(true);
    const uint64_t until = clock->NowMicros() + static_cast<uint64_t>(kLockWaitMilliseconds) * 1000u;
    while (rc == -platform::doserr::LockViolation && clock->NowMicros() < until) {
        clock->SleepMicros(static_cast<uint64_t>(kLockRetryMilliseconds) * 1000u);
        rc = fs->Lock(handle, 0, kIndexLockLength);
    }
    if (notice) notice(false);
    return -rc;
}

namespace {

// The header's count as it stands now (another bench may have raised it),
// never more than the whole records in the file.
void RefreshCount() {
    platform::DosFs* fs = Fs();
    uint8_t count[4];
    if (fs->Seek(indexState.handle, dbf::kCountOffset, SEEK_SET) != dbf::kCountOffset ||
        fs->Read(indexState.handle, count, 4) != 4)
        return;
    indexState.recordCount = std::min(Get32(count), RecordsInFile(fs->Size(indexState.handle)));
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (Upper(static_cast<uint8_t>(a[k])) != Upper(static_cast<uint8_t>(b[k]))) return false;
    return true;
}

}  // namespace

int LockIndex(LockNotice notice) {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0) return 1;
    if (indexState.lockDepth == 0) {
        if (!indexState.writable || indexState.damaged) return 2;
        if (WaitForLock(indexState.handle, notice) != 0) return 1;
        ForgetWindow();
        RefreshCount();
        AdoptUncountedRecords();
    }
    ++indexState.lockDepth;
    return 0;
}

void UnlockIndex() {
    if (indexState.lockDepth <= 0) return;
    if (--indexState.lockDepth == 0 && Fs() && indexState.handle >= 0)
        Fs()->Unlock(indexState.handle, 0, kIndexLockLength);
}

std::vector<UncountedRecord> UncountedRecords() {
    std::vector<UncountedRecord> out;
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0) return out;
    const uint32_t inFile = RecordsInFile(fs->Size(indexState.handle));
    std::vector<uint8_t> record(static_cast<std::size_t>(indexState.recordLength));
    for (uint32_t r = indexState.recordCount; r < inFile; ++r) {
        const long at = RecordPosition(static_cast<int32_t>(r));
        if (fs->Seek(indexState.handle, at, SEEK_SET) != at ||
            fs->Read(indexState.handle, record.data(), indexState.recordLength) != indexState.recordLength)
            break;
        UncountedRecord u;
        u.record = static_cast<int32_t>(r);
        FillEntry(record.data(), indexState.fieldOffset, u.entry);
        const std::string_view name = Trimmed(u.entry.fileName.view());
        if (IsPlainDosName(name) && SameNameIgnoringCase(name, DataFileName(u.entry.serial.view()).view())) {
            const std::string path = std::string(indexState.folder.view()) + std::string(name);
            const int h = fs->Open(path, platform::DosFs::Mode::Read, platform::DosFs::Links::Refuse);
            if (h >= 0) {
                u.adoptable = fs->Size(h) == codeplug::kImageSize;
                fs->Close(h);
            }
        }
        out.push_back(u);
    }
    return out;
}

int AdoptUncountedRecords() {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0 || !indexState.writable || indexState.damaged) return 0;
    uint32_t count = indexState.recordCount;
    int adopted = 0;
    for (const UncountedRecord& u : UncountedRecords()) {
        if (static_cast<uint32_t>(u.record) != count || !u.adoptable) break;
        ++count;
        ++adopted;
    }
    if (adopted == 0) return 0;
    uint8_t bytes[4];
    Put32(bytes, count);
    if (fs->Seek(indexState.handle, dbf::kCountOffset, SEEK_SET) != dbf::kCountOffset ||
        fs->Write(indexState.handle, bytes, 4) != 4 || fs->Commit(indexState.handle) != 0)
        return -1;
    indexState.recordCount = count;
    ForgetWindow();
    return adopted;
}

int AppendRecord(IndexEntry& entry, std::string_view* failure) {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0) return 1;
    if (LockIndex() != 0) {
        Note(failure, "Record was not added!!!!!");
        return 3;
    }
    struct Unlock {
        ~Unlock() { UnlockIndex(); }
    } unlock;
    ForgetWindow();
    const int h = indexState.handle;
    uint8_t header[dbf::kHeaderLength] = {};
    if (fs->Seek(h, 0, SEEK_SET) != 0 || fs->Read(h, header, dbf::kHeaderLength) < dbf::kMinimumHeaderLength)
        return 1;
    // Another program may have rewritten the table since it was opened.
    if (Get16(header + dbf::kHeaderLengthOffset) != indexState.headerLength ||
        Get16(header + dbf::kRecordLengthOffset) != indexState.recordLength)
        return 1;
    // Records go right after the last whole one, even when the header's
    // count claims more records than the file holds.
    const uint32_t oldCount = std::min(Get32(header + dbf::kCountOffset), RecordsInFile(fs->Size(h)));
    const long at = RecordPosition(static_cast<int32_t>(oldCount));
    if (fs->Seek(h, at, SEEK_SET) != at) return 1;

    entry.fileName = DataFileName(entry.serial.view());
    std::string record(static_cast<std::size_t>(indexState.recordLength), ' ');
    auto put = [&](int field, std::string_view text) {
        const int width = dbf::kFields[static_cast<std::size_t>(field)].length;
        record.replace(static_cast<std::size_t>(indexState.fieldOffset[field]),
                       static_cast<std::size_t>(width), Padded(text, width));
    };
    const std::string date = Padded(entry.date.view(), 10);
    put(dbf::kSerial, entry.serial.view());
    put(dbf::kModel, entry.model.view());
    put(dbf::kFileName, entry.fileName.view());
    put(dbf::kDatePgm, date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2));
    put(dbf::kCustomer, entry.customer.view());
    if (fs->Write(h, record.data(), indexState.recordLength) != indexState.recordLength ||
        fs->Commit(h) != 0) {
        Note(failure, "Record was not added!!!!!");
        return 1;
    }
    // Only a record that is on the disk is counted.
    uint8_t count[4];
    Put32(count, oldCount + 1);
    if (fs->Seek(h, dbf::kCountOffset, SEEK_SET) != dbf::kCountOffset || fs->Write(h, count, 4) != 4) {
        Note(failure, "Header Not Updated!!!!!");
        return 2;
    }
    if (fs->Commit(h) != 0) return 2;
    indexState.recordCount = oldCount + 1;
    return 0;
}

int UpdateRecord(int32_t record, std::string_view model, std::string_view date,
                 std::string_view customer, std::string_view* failure) {
    platform::DosFs* fs = Fs();
    if (!fs || indexState.handle < 0 || record < 0) return 1;
    if (LockIndex() != 0) {
        Note(failure, "Model Number field not updated!!!!!");
        return 1;
    }
    struct Unlock {
        ~Unlock() { UnlockIndex(); }
    } unlock;
    ForgetWindow();
    const int h = indexState.handle;
    // Only a counted record is there to be updated: one past the count is
    // not listed, and one past the end would grow the file with a hole.
    if (static_cast<uint32_t>(record) >= indexState.recordCount) return 1;
    struct Part {
        int field;
        std::string_view text;
        const char* failure;
    };
    const Part parts[] = {
        {dbf::kModel, model, "Model Number field not updated!!!!!"},
        {dbf::kDatePgm, date, "Date Field not updated!!!!!"},
        {dbf::kCustomer, customer, "Customer field not updated!!!!!"},
    };
    for (const Part& p : parts) {
        const long at = RecordPosition(record) + indexState.fieldOffset[p.field];
        if (fs->Seek(h, at, SEEK_SET) != at) return 1;
        const int width = dbf::kFields[static_cast<std::size_t>(p.field)].length;
        const std::string text = Padded(p.text, width);
        if (fs->Write(h, text.data(), width) != width) {
            Note(failure, p.failure);
            return 1;
        }
    }
    return fs->Commit(h) == 0 ? 0 : 1;
}

void CloseIndex() {
    if (indexState.handle >= 0 && Fs()) Fs()->Close(indexState.handle);
    indexState.handle = -1;
    indexState.lockDepth = 0;
    ForgetWindow();
}

}  // namespace archive
