// An index written here, read back by another dBASE III reader (Python's
// dbfread, installed by tools/install-deps.sh): the same five fields, types
// and lengths, every record with its values, the dates as dates.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "archive_fixture.h"

namespace {

using namespace archive_test;

// Checks the index format from outside: the archive code creates, fills and updates an index, then
// a Python script prints its header, fields and records for comparison with fixed text. The index
// has to be opened before records are appended, and it is closed before the script reads it.
class DbaseReader : public ArchiveFixture {};

// The exit status is dropped; the caller adds 2>&1, so a Python error shows up as text that
// differs from the expected output.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

TEST_F(DbaseReader, DbfreadReadsWhatTheArchiveWrites) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    int32_t last = 0;
    PString<80> path;
    ASSERT_EQ(archive::OpenArchive(PString<64>(""), archive::kIndexFileName, last, path), archive::indexstatus::kEmpty);
    struct Radio {
        const char* serial;
        const char* date;
        const char* customer;
    } radios[] = {{"SIM0000001", "07-04-1990", "ACME RADIO"}, {"abc12", "12-31-2001", ""}, {"Z9", "01-02-2026", "FLEET 7"}};
    for (const Radio& r : radios) {
        archive::IndexEntry e;
        e.serial = r.serial;
        // Fields are padded to their widths in the record. The file name is not set here:
        // AppendRecord derives it from the serial.
        e.serial.Resize(10, ' ');
        e.model = "K71R5WJN1C";
        e.model.Resize(16, ' ');
        e.date = r.date;
        e.customer = r.customer;
        e.customer.Resize(15, ' ');
        ASSERT_EQ(archive::AppendRecord(e), 0);
    }
    // Records count from 0, so this changes abc12. The date is given as YYYYMMDD here, but as
    // MM-DD-YYYY in an entry.
    ASSERT_EQ(archive::UpdateRecord(1, "K71R5WJN2C", "20020101", "LATER"), 0);
    archive::CloseIndex();

    const std::string script = Host("read.py");
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it runs.
    std::ofstream(script) << R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
print(t.header.dbversion, t.date, t.header.headerlen, t.header.recordlen, len(t))
print(' '.join('%s:%s:%d' % (f.name, f.type, f.length) for f in t.fields))
for r in t:
    print('|'.join(str(v) for v in r.values()))
)";
    const std::string out = RunCommand("/usr/bin/python3 " + script + " " + Host("QX71M.DBF") + " 2>&1");
    // Header length 194 is 32 + 5 * 32 + 2, and record length 62 is the deletion flag plus 10 + 16
    // + 12 + 8 + 15. The reader strips trailing blanks, so "Aabc12  ." ends at its dot.
    EXPECT_EQ(out,
              "3 1987-03-10 194 62 3\n"
              "SERIAL:C:10 MODEL:C:16 FILENAME:C:12 DATEPGM:D:8 CUSTOMER:C:15\n"
              "SIM0000001|K71R5WJN1C|ASIM0000.001|1990-07-04|ACME RADIO\n"
              "abc12|K71R5WJN2C|Aabc12  .|2002-01-01|LATER\n"
              "Z9|K71R5WJN1C|AZ9     .|2026-01-02|FLEET 7\n");
}

}  // namespace
