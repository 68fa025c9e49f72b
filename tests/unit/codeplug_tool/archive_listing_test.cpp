// qx71-codeplug archive DIR [--check] on index folders made by the program's
// own archive code: the listing, the check of every data file, the
// refusals.  Data file names are worked by hand ("A" + serial 1-7 + "." +
// serial 8-10).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/dbf_index.h"
#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "unit/codeplug_tool/tool_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes Factory(const char* serial, uint8_t modelCode = 140) {  // 140: K84R5WJP6C
    std::array<uint8_t, codeplug::kImageBufferSize> img;
    img.fill(0xFF);
    EXPECT_EQ(codeplug::BuildFactoryImage(modelCode, serial, img.data()), 0);
    return Bytes(img.begin(), img.begin() + codeplug::kImageSize);
}

// Each test gets a folder of its own, used twice over: as drive C: of the archive code that writes
// the index, and as the DIR argument of the tool that reads it.
class ArchiveListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx71_cparch_XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteFile(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // An index with these records, through the archive code on a machine
    // whose C: is the folder.
    void MakeIndex(const std::vector<std::array<const char*, 4>>& records) {
        // The machine has to be complete before InstallMachine, which takes it over and leaves m
        // empty. The clock comes before the keyboard, which is given a plain pointer to it.
        auto m = std::make_unique<platform::Machine>();
        m->clock = std::make_unique<platform::VirtualClock>();
        m->keyboard = std::make_unique<platform::QueueKeyboard>(m->clock.get());
        m->fs = std::make_unique<platform::DosFs>();
        m->fs->MapDrive('C', dir_);
        m->memory = std::make_unique<platform::MemoryPool>();
        platform::InstallMachine(std::move(m));
        // These ASSERTs leave only MakeIndex when they fail; the calling test goes on.
        ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
        uint32_t count = 0;
        ASSERT_EQ(archive::OpenIndex("C:\\QX71M.DBF", count), 0);
        for (const auto& r : records) {
            archive::IndexEntry e;
            // Records are given as serial, model, date, customer, whereas the listing prints the
            // customer before the date. The callers pad the model to 16 characters and the
            // customer to 15 with blanks.
            e.serial = r[0];
            e.model = r[1];
            e.date = r[2];
            e.customer = r[3];
            ASSERT_EQ(archive::AppendRecord(e), 0);
        }
        // Closed before the tool, or a test that patches the header, opens the same file from the
        // host side.
        archive::CloseIndex();
    }
    std::string dir_;
};

TEST_F(ArchiveListingTest, ListsAndChecksEveryRecord) {
    MakeIndex({{"7760001234", "K84R5WJP6C      ", "12-22-2026", "ACME TAXI      "},
               {"7760005678", "K84R5WJP6C      ", "01-02-2025", "               "},
               {"7760009999", "K71R5WJN1C      ", "07-04-1990", "CITY WATER     "},
               {"7760004321", "K84R5WJP6C      ", "03-10-1987", "BUS DEPOT      "},
               {"7760002222", "K84R5WJP6C      ", "03-11-1987", "SPARE          "}});
    WriteFile("A7760001.234", Factory("7760001234"));
    WriteFile("B7760001.234", Factory("7760001234"));
    WriteFile("A7760009.999", Bytes(100, 0));
    WriteFile("A7760004.321", Factory("7760001234"));   // another radio's codeplug
    Bytes warned = Factory("7760002222");
    warned[0x00] = 'X';  // the identification text: warnings, still a valid image
    WriteFile("a7760002.222", warned);                   // a name in lower case is the same file on C:

    const ToolRun list = Tool({"archive", dir_});
    ASSERT_EQ(list.status, 0) << list.err;
    for (const char* line : {
             ", 5 records\n",
             "Serial      Model             Customer         Date        Data file     Present  Generations\n",
             "7760001234  K84R5WJP6C        ACME TAXI        12-22-2026  A7760001.234  yes      A B\n",
             "7760005678  K84R5WJP6C                         01-02-2025  A7760005.678  MISSING  -\n",
             "7760009999  K71R5WJN1C        CITY WATER       07-04-1990  A7760009.999  yes      A\n",
             "7760002222  K84R5WJP6C        SPARE            03-11-1987  A7760002.222  yes      A\n",
         })
        EXPECT_NE(list.out.find(line), std::string::npos) << line << list.out;
    EXPECT_EQ(list.out.find("Check"), std::string::npos);

    const ToolRun check = Tool({"archive", dir_, "--check"});
    EXPECT_EQ(check.status, 1) << check.err;
    for (const char* line : {
             "  record 2 (7760005678): data file A7760005.678 is missing\n",
             "  record 3 (7760009999): data file A7760009.999 has 100 bytes, not a codeplug image\n",
             "  record 4 (7760004321): data file A7760004.321 holds serial 7760001234, not the record's\n",
             "  record 5 (7760002222): warning: Bad Copyright Message in Internal Code Plug\n",
             "  3 records have a problem\n",
         })
        EXPECT_NE(check.out.find(line), std::string::npos) << line << check.out;
    EXPECT_EQ(check.out.find("record 1 "), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("record 5 (7760002222): data"), std::string::npos) << check.out;

    // The missing and bad files put right, but radio 3's with another
    // model's codeplug under its serial number: still a problem.
    WriteFile("A7760005.678", Factory("7760005678"));
    WriteFile("A7760009.999", Factory("7760009999"));
    WriteFile("A7760004.321", Factory("7760004321"));
    const ToolRun model = Tool({"archive", dir_, "--check"});
    EXPECT_EQ(model.status, 1) << model.out;
    EXPECT_NE(model.out.find("  record 3 (7760009999): data file A7760009.999 holds model K84R5WJP6C, not the "
                             "record's K71R5WJN1C\n"),
              std::string::npos)
        << model.out;
    EXPECT_NE(model.out.find("  1 record has a problem\n"), std::string::npos) << model.out;
    // Its own model's codeplug: the check passes.
    WriteFile("A7760009.999", Factory("7760009999", 1));
    const ToolRun again = Tool({"archive", dir_, "--check"});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("  every record has a valid data file\n"), std::string::npos) << again.out;

    // A data file that is a link to a whole codeplug elsewhere is not taken.
    fs::create_directory(dir_ + "/elsewhere");
    WriteFile("elsewhere/A7760005.678", Factory("7760005678"));
    fs::remove(dir_ + "/A7760005.678");
    fs::create_symlink("elsewhere/A7760005.678", dir_ + "/A7760005.678");
    const ToolRun link = Tool({"archive", dir_, "--check"});
    EXPECT_EQ(link.status, 1) << link.out;
    EXPECT_NE(link.out.find("  record 2 (7760005678): data file A7760005.678 is a link, not a file (not followed)\n"),
              std::string::npos)
        << link.out;
}

TEST_F(ArchiveListingTest, Refusals) {
    fs::create_directory(dir_ + "/empty");
    fs::create_directory(dir_ + "/invalid");
    std::ofstream(dir_ + "/invalid/QX71M.DBF", std::ios::binary) << std::string(300, '\0');
    // Status 2 stands for wrong arguments, 3 for a folder or index that can't be used. The unknown
    // option gives 2 although dir_ has no index yet, so arguments are judged before the folder.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"archive", dir_ + "/none"}, 3, "/none: no such folder"},
        {{"archive", dir_ + "/empty"}, 3, "/empty: no archive index QX71M.DBF"},
        {{"archive", dir_ + "/invalid"}, 3, "/invalid: QX71M.DBF is not a valid archive index"},
        {{"archive"}, 2, "archive: which DIR?"},
        {{"archive", dir_, "--fix"}, 2, "archive: unknown option --fix"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // An index without records lists none and checks clean.
    MakeIndex({});
    const ToolRun r = Tool({"archive", dir_, "--check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(", 0 records\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Records past the index's count (a save stopped before the count) are not
// listed; the check says what the next save will do with each.
TEST_F(ArchiveListingTest, RecordsPastTheCountAreReportedNotListed) {
    MakeIndex({{"7760001234", "K84R5WJP6C      ", "12-22-2026", "ACME TAXI      "},
               {"7760005678", "K84R5WJP6C      ", "01-02-2025", "               "},
               {"7760009999", "K71R5WJN1C      ", "07-04-1990", "               "}});
    WriteFile("A7760001.234", Factory("7760001234"));
    WriteFile("A7760005.678", Factory("7760005678"));
    {
        // The count says 1: records 2 and 3 are past it; only record 2 has
        // its data file.
        std::fstream f(dir_ + "/QX71M.DBF", std::ios::in | std::ios::out | std::ios::binary);
        // A DBF header keeps its record count from byte 4, low byte first. The count is 3 here
        // with zero upper bytes, so one byte makes it 1. Opening for both in and out keeps the
        // rest of the file, where out alone would empty it.
        f.seekp(4);
        f.put(1);
    }
    const ToolRun check = Tool({"archive", dir_, "--check"});
    // Records past the count don't fail the check, not even record 3, which has no data file.
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find(", 1 record\n"), std::string::npos) << check.out;
    // The serial does occur in the check's lines; the leading newline limits the search to a row
    // of the listing.
    EXPECT_EQ(check.out.find("\n7760005678 "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("record 2 (7760005678): past the record count; the next save counts it"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("record 3 (7760009999): past the record count, without its data file"),
              std::string::npos)
        << check.out;
}

}  // namespace
