// The archive index: the bytes it writes, the tables of other writers it
// reads, its refusals of damaged files and its console lines.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "archive_fixture.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "base/pstring.h"
#include "ui/status_line.h"

namespace {

using namespace archive_test;

class Index : public ArchiveFixture {
protected:
    int Open(const std::string& folder, int32_t& last) {
        PString<80> path;
        return archive::OpenArchive(PString<64>(folder), archive::kIndexFileName, last, path);
    }
    static archive::IndexEntry Entry(const std::string& serial, const std::string& customer = "") {
        archive::IndexEntry e;
        e.serial = serial;
        e.serial.Resize(10, ' ');
        e.model = "K71R5WJN1C";
        e.model.Resize(16, ' ');
        e.fileName = archive::kPlaceholderFileName;
        e.date = "07-04-1990";
        e.customer = customer;
        e.customer.Resize(15, ' ');
        return e;
    }
    // An index of n radios SER0000000, SER0000001, ... made here.
    void MakeIndex(int n) {
        ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
        int32_t last = 0;
        Open("", last);
        for (int k = 0; k < n; ++k) {
            char serial[11];
            std::snprintf(serial, sizeof serial, "SER%07d", k);
            archive::IndexEntry e = Entry(serial);
            ASSERT_EQ(archive::AppendRecord(e), 0);
        }
        archive::CloseIndex();
    }
    static std::string ScreenRow(int row) {
        std::string s;
        for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(platform::Pc().video.Read(c, row - 1).ch));
        return s;
    }
};

TEST_F(Index, AFreshIndexIsTheHeaderAloneAndOpensAsEmpty) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    const Bytes b = Get("QX71M.DBF");
    ASSERT_EQ(b.size(), 194u);
    // Worked out from the table layout: version, date 1987-03-10, count 0,
    // header length 194 (0xC2), record length 62 (0x3E).
    const Bytes head = {0x03, 0x57, 0x03, 0x0A, 0, 0, 0, 0, 0xC2, 0x00, 0x3E, 0x00};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), head);
    for (int k = 12; k < 32; ++k) EXPECT_EQ(b[k], 0) << k;
    struct Descriptor {
        const char* name;
        char type;
        int length;
    } descriptors[] = {{"SERIAL", 'C', 10}, {"MODEL", 'C', 16}, {"FILENAME", 'C', 12},
                       {"DATEPGM", 'D', 8}, {"CUSTOMER", 'C', 15}};
    for (int i = 0; i < 5; ++i) {
        const uint8_t* d = b.data() + 32 + 32 * i;
        char name[12] = {};
        std::memcpy(name, d, 11);
        EXPECT_STREQ(name, descriptors[i].name);
        EXPECT_EQ(std::strlen(name) < 11 ? d[std::strlen(name)] : 0, 0);  // padded with 0x00
        EXPECT_EQ(d[11], descriptors[i].type) << descriptors[i].name;
        EXPECT_EQ(d[16], descriptors[i].length) << descriptors[i].name;
        for (int k : {12, 13, 14, 15, 17}) EXPECT_EQ(d[k], 0) << descriptors[i].name << " byte " << k;
    }
    EXPECT_EQ(b[192], 0x0D);
    EXPECT_EQ(b[193], 0x00);

    int32_t last = 0;
    EXPECT_EQ(Open("", last), archive::indexstatus::kEmpty);
    EXPECT_EQ(last, -1);
}

TEST_F(Index, OneAppendAddsOneRecordAndCountsIt) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kEmpty);
    archive::IndexEntry e = Entry("SIM0000001", "ACME RADIO");
    ASSERT_EQ(archive::AppendRecord(e), 0);
    EXPECT_EQ(e.fileName.view(), "ASIM0000.001");
    archive::CloseIndex();

    const Bytes b = Get("QX71M.DBF");
    ASSERT_EQ(b.size(), 256u);
    EXPECT_EQ(Count(b), 1u);
    EXPECT_EQ(b[1], 0x57);
    EXPECT_EQ(b[2], 0x03);
    EXPECT_EQ(b[3], 0x0A);
    const std::string record(b.begin() + 194, b.end());
    EXPECT_EQ(record, std::string(" SIM0000001K71R5WJN1C      ASIM0000.00119900704ACME RADIO     "));
    EXPECT_EQ(Open("", last), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 0);
}

TEST_F(Index, AnotherWritersTableWithTheSameFieldLengthsIsReadAndExtended) {
    // Other names, a sixth field, its own date, a 0x1A after the records.
    auto fields = OtherNames();
    fields.push_back({"NOTE", 'C', 5});
    Put("QX71M.DBF", DbfTable(fields,
                              {RecordBody("AB100", "M1", "AAB100  .   ", "20240517", "SHOP") + "xyz",
                               RecordBody("ab200", "M2", "AAB200  .   ", "20231101", "FLEET") + "q"},
                              2, true));
    int32_t last = 0;
    ASSERT_EQ(Open("C:\\", last), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 1);
    archive::IndexPage page;
    ASSERT_EQ(archive::ReadIndexPage(0, page), 2);
    EXPECT_EQ(page.Entry(1).serial.view(), "ab200     ");
    EXPECT_EQ(page.Entry(1).model.view(), "M2              ");
    EXPECT_EQ(page.Entry(1).fileName.view(), "AAB200  .   ");
    EXPECT_EQ(page.Entry(1).date.view(), "11-01-2023");
    EXPECT_EQ(page.Entry(1).customer.view(), "FLEET          ");

    int32_t record = -1;
    PString<12> name;
    ASSERT_EQ(archive::FindSerial("AB200     ", record, name), 0);  // case ignored
    EXPECT_EQ(record, 1);
    EXPECT_EQ(name.view(), "AAB200  .   ");
    ASSERT_EQ(archive::FindSerial("ab100     ", record, name), 0);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(archive::FindSerial("AB300     ", record, name), 1);

    // The new record takes the place of the 0x1A, with the sixth field blank.
    archive::IndexEntry e = Entry("CD300");
    ASSERT_EQ(archive::AppendRecord(e), 0);
    archive::CloseIndex();
    const Bytes b = Get("QX71M.DBF");
    const std::size_t header = 32 + 6 * 32 + 1;
    ASSERT_EQ(b.size(), header + 3 * 67);
    EXPECT_EQ(Count(b), 3u);
    EXPECT_EQ(b[1], 124);  // its date bytes stay
    EXPECT_EQ(std::string(b.begin() + header + 2 * 67, b.end()),
              " CD300     K71R5WJN1C      ACD300  .   19900704" + std::string(15, ' ') + "     ");
}

TEST_F(Index, DamagedOrForeignFilesAreRefusedWithTheirTexts) {
    struct Case {
        const char* name;
        Bytes file;
        int status;
        const char* line1;
    };
    auto fiveWith = [](int serialLength) {
        auto f = OtherNames();
        f[0].length = serialLength;
        return f;
    };
    auto shuffled = OtherNames();  // 10, 16, 0, 32, 3: still 61 in all
    shuffled[2].length = 0;
    shuffled[3].length = 32;
    shuffled[4].length = 3;
    // 61, 0, 0, 0, 0 over a record: FindSerial took the FILENAME from past
    // the record's end.
    auto allInSerial = OtherNames();
    allInSerial[0].length = 61;
    for (std::size_t k = 1; k < 5; ++k) allInSerial[k].length = 0;
    Bytes headerBeyondFile = DbfTable(OtherNames(), {}, 0, false);
    headerBeyondFile[8] = 0x00;
    headerBeyondFile[9] = 0x10;  // 4096
    Bytes headerTooShort = DbfTable(OtherNames(), {RecordBody("X1", "", "", "", "")}, 1, false);
    headerTooShort[8] = 32;  // records would lie over the descriptors
    headerTooShort[9] = 0;
    Bytes cutHeader = DbfTable(OtherNames(), {}, 0, false);
    cutHeader.resize(180);
    Bytes recordTooShort = DbfTable(OtherNames(), {}, 0, false);
    recordTooShort[10] = 20;
    const Case cases[] = {
        {"other field lengths", DbfTable(fiveWith(12), {}, 0, false), 3, "Invalid Archive File"},
        {"lengths that add up but lie elsewhere", DbfTable(shuffled, {}, 0, false), 3, "Invalid Archive File"},
        {"all 61 bytes in the serial",
         DbfTable(allInSerial, {RecordBody("X1", "", "AX1     .   ", "", "")}, 1, false), 3,
         "Invalid Archive File"},
        {"header length beyond the file", headerBeyondFile, 3, "Invalid Archive File"},
        {"header length inside the descriptors", headerTooShort, 3, "Invalid Archive File"},
        {"record length below the fields", recordTooShort, 3, "Invalid Archive File"},
        {"truncated header", Bytes(100, 0x03), 1, "Archive File Not Found"},
        {"header cut inside the descriptors", cutHeader, 1, "Archive File Not Found"},
        {"empty file", Bytes{}, 1, "Archive File Not Found"},
    };
    for (const Case& c : cases) {
        Put("QX71M.DBF", c.file);
        int32_t last = 0;
        EXPECT_EQ(Open("", last), c.status) << c.name;
        EXPECT_EQ(ScreenRow(4).substr(41, std::strlen(c.line1)), c.line1) << c.name;
        EXPECT_LT(archive::indexState.handle, 0) << c.name << ": left open";
    }
}

TEST_F(Index, ACountBeyondTheRecordsIsTakenAsTheRecordsThereAre) {
    // A header that claims millions of records over a file of three.
    Put("QX71M.DBF", DbfTable(OtherNames(),
                              {RecordBody("R0", "", "AR0     .   ", "", ""), RecordBody("R1", "", "", "", ""),
                               RecordBody("R2", "", "", "", "")},
                              5000000, false));
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 2);
    archive::IndexPage page;
    EXPECT_EQ(archive::ReadIndexPage(0, page), 3);
    // An append goes right after the last record, not megabytes beyond it.
    archive::IndexEntry e = Entry("R3");
    ASSERT_EQ(archive::AppendRecord(e), 0);
    archive::CloseIndex();
    const Bytes b = Get("QX71M.DBF");
    EXPECT_EQ(b.size(), 193u + 4 * 62);  // its header has no filler byte
    EXPECT_EQ(Count(b), 4u);
}

TEST_F(Index, PagesAndRecordsFarIntoTheFile) {
    MakeIndex(45);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    archive::IndexPage page;
    EXPECT_EQ(archive::ReadIndexPage(0, page), 40);
    EXPECT_EQ(page.Entry(39).serial.view(), "SER0000039");
    ASSERT_EQ(archive::ReadIndexPage(40, page), 5);
    EXPECT_EQ(page.Entry(0).serial.view(), "SER0000040");
    EXPECT_EQ(page.Entry(4).serial.view(), "SER0000044");
    EXPECT_EQ(page.Entry(4).date.view(), "07-04-1990");
    archive::CloseIndex();
}

// Pages are served from a window of about a thousand records; walking
// forward (PgUp), back (PgDn, also from a page start that a find left off
// the 40s) and jumping about must give each page's own records wherever
// the window lies.
TEST_F(Index, PagesWalkedBothWaysAcrossWindowsHoldTheirOwnRecords) {
    constexpr int kRecords = 1200;
    MakeIndex(kRecords);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    archive::IndexPage page;
    auto check = [&](int32_t first) {
        const int want = std::min(40, kRecords - first);
        ASSERT_EQ(archive::ReadIndexPage(first, page), want) << "page at " << first;
        for (int k = 0; k < want; ++k) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "SER%07d", first + k);
            ASSERT_EQ(page.Entry(k).serial.view(), serial) << "page at " << first << ", entry " << k;
        }
    };
    for (int32_t first = 0; first <= last; first += 40) check(first);
    for (int32_t first = 1177;; first = std::max(0, first - 40)) {
        check(first);
        if (first == 0) break;
    }
    for (const int32_t first : {1160, 1100, 1060, 3, 1199, 1057, 1020}) check(first);
    archive::CloseIndex();
}

// A page points into the window it was read with.  Another page read from
// elsewhere in the file takes the window; the first page then reads its
// own records again when asked, and never grows past what it had.
TEST_F(Index, APageKeepsItsRecordsWhenAnotherPageTakesTheWindow) {
    constexpr int kRecords = 2300;  // a window holds about 1,050
    MakeIndex(kRecords);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    archive::IndexPage first, far, end;
    ASSERT_EQ(archive::ReadIndexPage(0, first), 40);
    ASSERT_EQ(archive::ReadIndexPage(1200, far), 40);
    ASSERT_EQ(archive::ReadIndexPage(2290, end), 10);
    EXPECT_EQ(first.Serial(0), "SER0000000");
    EXPECT_EQ(first.Entry(39).serial.view(), "SER0000039");
    EXPECT_EQ(first.Entry(39).fileName.view(), "ASER0000.039");
    EXPECT_EQ(far.Serial(7), "SER0001207");
    EXPECT_EQ(end.Serial(9), "SER0002299");
    EXPECT_EQ(end.Count(), 10);
    EXPECT_EQ(end.Serial(10), "");
    EXPECT_EQ(end.Entry(10).serial.view(), "");
    EXPECT_EQ(first.Serial(-1), "");
    // A radio added after the last page was read stays off that page.
    archive::IndexEntry added = Entry("SER0002300");
    ASSERT_EQ(archive::AppendRecord(added), 0);
    ASSERT_EQ(archive::ReadIndexPage(0, first), 40);
    EXPECT_EQ(end.Serial(0), "SER0002290");
    EXPECT_EQ(end.Count(), 10);
    // Pages taking the window from each other in turn, across a close and
    // a new open of the index.
    ASSERT_EQ(archive::ReadIndexPage(1100, far), 40);
    archive::CloseIndex();
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    ASSERT_EQ(archive::ReadIndexPage(40, first), 40);
    EXPECT_EQ(far.Serial(0), "SER0001100");
    EXPECT_EQ(first.Serial(0), "SER0000040");
    archive::CloseIndex();
    EXPECT_EQ(first.Serial(0), "SER0000040") << "still in the window it was read with";
    // With no index open nothing is read.
    archive::IndexPage closed;
    EXPECT_EQ(archive::ReadIndexPage(0, closed), 0);
    EXPECT_EQ(closed.Serial(0), "");
}

// Another writer's table with long records (seven more fields of 255
// characters: 1,847 bytes a record, so 40 of them are more than a window):
// its pages are read a record at a time and still hold their own records.
TEST_F(Index, PagesOfRecordsLongerThanTheWindowHoldTheirOwnRecords) {
    auto fields = OtherNames();
    for (char c = '1'; c <= '7'; ++c) fields.push_back({std::string("NOTE") + c, 'C', 255});
    std::vector<std::string> records;
    for (int k = 0; k < 45; ++k) {
        char serial[11];
        std::snprintf(serial, sizeof serial, "LONG%06d", k);
        records.push_back(RecordBody(serial, "M", "", "20240517", "SHOP") + std::string(1785, 'n'));
    }
    Put("QX71M.DBF", DbfTable(fields, records, 45, true));
    int32_t last = 0;
    ASSERT_EQ(Open("C:\\", last), archive::indexstatus::kOpen);
    ASSERT_EQ(archive::indexState.recordLength, 1847);
    archive::IndexPage first, second;
    ASSERT_EQ(archive::ReadIndexPage(0, first), 40);
    EXPECT_EQ(first.Serial(39), "LONG000039");
    EXPECT_EQ(first.Entry(39).date.view(), "05-17-2024");
    ASSERT_EQ(archive::ReadIndexPage(40, second), 5);
    EXPECT_EQ(second.Serial(4), "LONG000044");
    EXPECT_EQ(first.Serial(0), "LONG000000");
    EXPECT_EQ(first.Entry(12).customer.view(), "SHOP           ");
    EXPECT_EQ(second.Entry(0).serial.view(), "LONG000040");
}

TEST_F(Index, RecordsBeyondByte32767AreReadUpdatedAndListed) {
    MakeIndex(600);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 599);
    int32_t record = 0;
    PString<12> name;
    ASSERT_EQ(archive::FindSerial("ser0000550", record, name), 0);
    EXPECT_EQ(record, 550);
    EXPECT_EQ(name.view(), "ASER0000.550");
    ASSERT_EQ(archive::UpdateRecord(550, "NEW MODEL", "20011231", "LATE CUSTOMER"), 0);
    PString<15> customer;
    ASSERT_EQ(archive::ReadRecordCustomer(550, customer), 0);
    EXPECT_EQ(customer.view(), "LATE CUSTOMER  ");
    archive::IndexPage page;
    ASSERT_EQ(archive::ReadIndexPage(550, page), 40);
    EXPECT_EQ(page.Entry(0).model.view(), "NEW MODEL       ");
    EXPECT_EQ(page.Entry(0).date.view(), "12-31-2001");
    EXPECT_EQ(archive::ReadIndexPage(580, page), 20);
    // A record past the end is not written (it would grow the file).
    EXPECT_EQ(archive::UpdateRecord(600, "X", "20011231", "Y"), 1);
    archive::CloseIndex();
    const Bytes b = Get("QX71M.DBF");
    ASSERT_EQ(b.size(), 194u + 600 * 62);
    const std::size_t at = 194 + 550 * 62;  // byte 34294
    EXPECT_EQ(std::string(b.begin() + at, b.begin() + at + 62),
              " SER0000550NEW MODEL       ASER0000.55020011231LATE CUSTOMER  ");
}

TEST_F(Index, FolderRulesOfOpenArchive) {
    MakeFolder("ARCH");
    ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    struct Case {
        const char* folder;
        int status;
        const char* indexPath;
        const char* line1;
    } cases[] = {
        {"C:", 9, "C:\\QX71M.DBF", ""},
        {"C:\\ARCH\\", 9, "C:\\ARCH\\QX71M.DBF", ""},
        {"C:\\ARCH   ", 9, "C:\\ARCH\\QX71M.DBF", ""},
        {"", 9, "QX71M.DBF", ""},
        {"C:/ARCH", 2, "", ""},  // no message
        {"C:\\NOWHERE", 2, "", "Path Does Not Exist."},
        {"A:", 2, "", "Path Does Not Exist."},  // a diskette drive with no diskette in it
    };
    platform::Pc().fs->MapDrive('A', root_ + "/no-medium", true);
    for (const auto& c : cases) {
        ui::ShowStatus(0);
        int32_t last = 0;
        PString<80> path;
        EXPECT_EQ(archive::OpenArchive(PString<64>(c.folder), archive::kIndexFileName, last, path), c.status)
            << c.folder;
        EXPECT_EQ(path.view(), c.indexPath) << c.folder;
        EXPECT_EQ(ScreenRow(4).substr(41, 20), (std::string(c.line1) + std::string(20, ' ')).substr(0, 20))
            << c.folder;
        archive::CloseIndex();
    }
}

// Writes beyond this file size fail (as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// Each write of an append or an update that the disk refuses (an error,
// or a short count as on a full disk) ends the operation naming the line
// the console shows for it (the index itself draws nothing), and leaves
// what was not yet written as it was.
TEST_F(Index, EachRefusedWriteSaysWhichPartWasNotUpdated) {
    struct Case {
        const char* name;
        bool append;
        int skip;  // writes that go through first
        int error;
        int shortBy;
        int rc;
        const char* line;
        uint32_t count;  // the header's count afterwards
    } cases[] = {
        {"append: the record", true, 0, platform::doserr::WriteFault, 0, 1, "Record was not added!!!!!", 2},
        {"append: the count", true, 1, platform::doserr::WriteFault, 0, 2, "Header Not Updated!!!!!", 2},
        {"update: the model", false, 0, platform::doserr::DiskFull, 0, 1, "Model Number field not updated!!!!!", 2},
        {"update: the date", false, 1, 0, 3, 1, "Date Field not updated!!!!!", 2},
        {"update: the customer", false, 2, platform::doserr::WriteFault, 0, 1, "Customer field not updated!!!!!", 2},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Host("QX71M.DBF"));
        MakeIndex(2);
        int32_t last = 0;
        ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
        const Bytes before = Get("QX71M.DBF");
        platform::Pc().video.SetCursor(15, 0);
        platform::Pc().fs->InjectFault({platform::DosFs::Fault::Op::Write, "QX71M.DBF", c.error, c.shortBy, c.skip});
        std::string_view failure;
        if (c.append) {
            archive::IndexEntry e = Entry("SIM0000009");
            EXPECT_EQ(archive::AppendRecord(e, &failure), c.rc) << c.name;
        } else {
            EXPECT_EQ(archive::UpdateRecord(1, "NEWMODEL", "20240101", "NEWCUSTOMER", &failure), c.rc)
                << c.name;
        }
        EXPECT_EQ(failure, c.line) << c.name;
        EXPECT_EQ(ScreenRow(16), std::string(80, ' ')) << c.name;
        archive::CloseIndex();
        const Bytes after = Get("QX71M.DBF");
        EXPECT_EQ(Count(after), c.count) << c.name;
        if (!c.append && c.skip == 0) {
            EXPECT_EQ(after, before) << c.name;
        }
        // What the readers see: the two radios, never a third.
        ASSERT_EQ(Open("", last), archive::indexstatus::kOpen) << c.name;
        EXPECT_EQ(last, 1) << c.name;
        archive::CloseIndex();
    }
}

TEST_F(Index, AFailedAppendLeavesTheCountAndSaysSo) {
    MakeIndex(2);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    platform::Pc().video.SetCursor(20, 5);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(194 + 2 * 62);  // no room for a third record
        archive::IndexEntry e = Entry("SIM0000009");
        std::string_view failure;
        EXPECT_NE(archive::AppendRecord(e, &failure), 0);
        EXPECT_EQ(failure, "Record was not added!!!!!");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    archive::CloseIndex();
    const Bytes b = Get("QX71M.DBF");
    EXPECT_EQ(b.size(), 194u + 2 * 62);
    EXPECT_EQ(Count(b), 2u);  // never a count that points past the records
    EXPECT_EQ(ScreenRow(21), std::string(80, ' '));  // the screens write it, not the index
    ASSERT_EQ(Open("", last), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 1);
}

// Creation makes only a missing index: another bench's index is never
// truncated, and a failure names its DOS error for the screen's box
// instead of writing over the screen.
TEST_F(Index, CreationMakesOnlyAMissingIndexAndNamesItsError) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    int32_t last = 0;
    ASSERT_EQ(Open("", last), archive::indexstatus::kEmpty);
    archive::IndexEntry e;
    e.serial = "SER0000001";
    e.date = "07-04-1990";
    ASSERT_EQ(archive::AppendRecord(e), 0);
    archive::CloseIndex();
    const Bytes before = Get("QX71M.DBF");
    platform::Pc().video.SetCursor(10, 0);
    struct Case {
        const char* path;
        int rc;
        int dosError;
    } cases[] = {
        {"C:\\QX71M.DBF", 1, platform::doserr::FileExists},
        {"C:\\NOWHERE\\QX71M.DBF", 1, platform::doserr::PathNotFound},
        {"C:\\NEW.DBF", 0, 0},
    };
    for (const Case& c : cases) {
        int dosError = -1;
        EXPECT_EQ(archive::CreateIndex(c.path, &dosError), c.rc) << c.path;
        EXPECT_EQ(dosError, c.dosError) << c.path;
    }
    EXPECT_EQ(Get("QX71M.DBF"), before);
    EXPECT_EQ(Get("NEW.DBF").size(), 194u);
    EXPECT_EQ(ScreenRow(11), std::string(80, ' '));
    // Nothing of the creation is left beside the index.
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_FALSE(platform::DosFs::IsLeftoverTemporary(entry.path().filename().string())) << entry.path();
}

}  // namespace

namespace {

using namespace archive_test;

class OtherWriters : public ArchiveFixture {};

TEST_F(OtherWriters, AnEmptyFiveFieldTableWithoutFillerOpensAndTakesRecords) {
    Put("QX71M.DBF", DbfTable(OtherNames(), {}, 0, false));  // 193 bytes
    int32_t last = 0;
    PString<80> path;
    ASSERT_EQ(archive::OpenArchive(PString<64>(""), archive::kIndexFileName, last, path),
              archive::indexstatus::kEmpty);
    archive::IndexEntry e;
    e.serial = "SIM0000002";
    e.date = "07-04-1990";
    ASSERT_EQ(archive::AppendRecord(e), 0);
    archive::CloseIndex();
    const Bytes b = Get("QX71M.DBF");
    ASSERT_EQ(b.size(), 193u + 62);
    EXPECT_EQ(Count(b), 1u);
    EXPECT_EQ(std::string(b.begin() + 193, b.begin() + 193 + 11), " SIM0000002");
}

}  // namespace

namespace {

using namespace archive_test;

class PageFreshness : public ArchiveFixture {};

TEST_F(PageFreshness, OwnChangesShowAtOnceAndAnotherBenchsWithinASecond) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    int32_t last = 0;
    PString<80> path;
    archive::OpenArchive(PString<64>(""), archive::kIndexFileName, last, path);
    for (const char* s : {"R1", "R2", "R3"}) {
        archive::IndexEntry e;
        e.serial = s;
        e.date = "07-04-1990";
        e.customer = "OLD";
        ASSERT_EQ(archive::AppendRecord(e), 0);
    }
    archive::IndexPage page;
    ASSERT_EQ(archive::ReadIndexPage(0, page), 3);
    ASSERT_EQ(archive::UpdateRecord(1, "M", "20010101", "MINE"), 0);
    ASSERT_EQ(archive::ReadIndexPage(0, page), 3);
    EXPECT_EQ(page.Entry(1).customer.view(), "MINE           ");

    // Another bench rewrites record 2's customer behind our back.
    auto& fs = *platform::Pc().fs;
    const int other = fs.Open("C:\\QX71M.DBF", platform::DosFs::Mode::ReadWrite);
    ASSERT_GE(other, 0);
    ASSERT_EQ(fs.Seek(other, 194 + 2 * 62 + 47, SEEK_SET), 194 + 2 * 62 + 47);
    ASSERT_EQ(fs.Write(other, "THEIRS         ", 15), 15);
    fs.Close(other);
    platform::Pc().clock->SleepMicros(1100000);
    ASSERT_EQ(archive::ReadIndexPage(0, page), 3);
    EXPECT_EQ(page.Entry(2).customer.view(), "THEIRS         ");
    // And a page read again at once after opening shows the file as it is.
    ASSERT_EQ(archive::ReadIndexPage(1, page), 2);
    EXPECT_EQ(page.Entry(0).customer.view(), "MINE           ");
}

}  // namespace

namespace {

using namespace archive_test;

class Uncounted : public ArchiveFixture {};

// A record past the header's count is not there for any reader: not on
// the last page, not found by serial number; it is reported as uncounted,
// adoptable only with its own whole data file.
TEST_F(Uncounted, ARecordPastTheCountIsNotThereForAnyReader) {
    std::vector<std::string> records;
    for (int k = 0; k < 42; ++k) {
        char s[11];
        std::snprintf(s, sizeof s, "SER%07d", k);
        records.push_back(RecordBody(s, "K71R5WJN1C", archive::DataFileName(s).str(), "19900704", ""));
    }
    Put("QX71M.DBF", DbfTable({{"SERIAL", 'C', 10}, {"MODEL", 'C', 16}, {"FILENAME", 'C', 12}, {"DATEPGM", 'D', 8},
                               {"CUSTOMER", 'C', 15}},
                              records, 41, false));
    Put("ASER0000.041", Bytes(2560, 0));
    uint32_t count = 0;
    ASSERT_EQ(archive::OpenIndex("C:\\QX71M.DBF", count), archive::indexstatus::kOpen);
    EXPECT_EQ(count, 41u);
    archive::IndexPage page;
    EXPECT_EQ(archive::ReadIndexPage(40, page), 1);
    EXPECT_EQ(archive::ReadIndexPage(41, page), 0);
    int32_t record = -1;
    PString<12> name;
    EXPECT_EQ(archive::FindSerial("SER0000041", record, name), 1);
    EXPECT_EQ(archive::FindSerial("SER0000040", record, name), 0);
    auto uncounted = archive::UncountedRecords();
    ASSERT_EQ(uncounted.size(), 1u);
    EXPECT_EQ(uncounted[0].record, 41);
    EXPECT_TRUE(uncounted[0].adoptable);
    // A data file of another size is no whole image: not adopted.
    Put("ASER0000.041", Bytes(2400, 0));
    uncounted = archive::UncountedRecords();
    ASSERT_EQ(uncounted.size(), 1u);
    EXPECT_FALSE(uncounted[0].adoptable);
}

}  // namespace
