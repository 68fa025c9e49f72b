// The archive file list on the captured printer: its pages and lines, the
// choose-directory screen of the print menu, and a printer that fails in
// the middle of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_screens/archive_list.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "archive_fixture.h"
#include "support/screen_probe.h"
#include "archive_screens/archive_screens.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "ui/field_editor.h"
#include "ui/keys.h"
#include "ui/utility.h"

namespace {

using namespace archive_test;

class ArchiveList : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        MakeFolder("ARCH");
        settings::settings.archivePath = "C:\\ARCH";
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        keys_ = dynamic_cast<platform::QueueKeyboard*>(platform::Pc().keyboard.get());
        ASSERT_NE(keys_, nullptr);
        // A key the test did not give ends the screen rather than the test.
        // (Printing polls for F10 all the time: only a long wait counts.)
        keys_->SetStarvedHook([this] {
            if (++emptyPolls_ < 100000) return;
            emptyPolls_ = 0;
            starved_ = true;
            keys_->PushExtended(platform::scan::F10);
        });
    }
    int32_t OpenIndex() {
        int32_t last = 0;
        PString<80> path;
        archive::OpenArchive(PString<64>("C:\\ARCH"), archive::kIndexFileName, last, path);
        return last;
    }
    void AddRadios(int n) {
        OpenIndex();
        for (int k = 0; k < n; ++k) {
            char s[11];
            std::snprintf(s, sizeof s, "SER%07d", k);
            archive::IndexEntry e;
            e.serial = s;
            e.model = "K71R5WJN1C";
            e.date = "07-04-1990";
            e.customer = k == 3 ? "BAD\x0C" "FEED" : "ACME";
            ASSERT_EQ(archive::AppendRecord(e), 0);
        }
        archive::CloseIndex();
    }
    platform::CapturePrinter& Printer() { return dynamic_cast<platform::CapturePrinter&>(*platform::Pc().printer); }
    // The printed lines (CR LF ends a line; a form feed stands on its own).
    std::vector<std::string> Lines() {
        std::vector<std::string> lines(1);
        for (uint8_t b : Printer().bytes) {
            if (b == '\n') lines.emplace_back();
            else if (b != '\r') lines.back().push_back(static_cast<char>(b));
        }
        return lines;
    }
    int Count(const std::string& text) {
        int n = 0;
        for (const std::string& l : Lines()) n += l.find(text) != std::string::npos;
        return n;
    }
    static std::string StatusLine() {
        std::string s;
        for (int c = 41; c < 79; ++c) s.push_back(static_cast<char>(platform::Pc().video.Read(c, 3).ch));
        return s;
    }
    // An entry line worked out from the columns: serial from 3, model at
    // 22, customer at 42, date at 62.
    static std::string EntryLine(const std::string& serial, const std::string& customer) {
        std::string line = "  " + serial + std::string(9, ' ') + "K71R5WJN1C      " + std::string(4, ' ');
        std::string c = customer;
        c.resize(15, ' ');
        return line + c + std::string(5, ' ') + "07-04-1990";
    }

    platform::QueueKeyboard* keys_ = nullptr;
    bool starved_ = false;
    int emptyPolls_ = 0;
};

TEST_F(ArchiveList, FortyOneRadiosPrintOnTwoPages) {
    AddRadios(41);
    const int32_t last = OpenIndex();
    ASSERT_EQ(last, 40);
    archive::PrintArchiveList(4, last);
    EXPECT_EQ(Count("ARCHIVE FILE LIST"), 2);
    EXPECT_EQ(Count("Archive Path: C:\\ARCH"), 2);
    EXPECT_EQ(Count("Page  1 of  2"), 1);
    EXPECT_EQ(Count("Page  2 of  2"), 1);
    const std::vector<std::string> lines = Lines();
    int heading = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("SERIAL #") != std::string::npos) {
            heading = static_cast<int>(i);
            break;
        }
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines[heading], "  SERIAL #" + std::string(11, ' ') + "MODEL #" + std::string(13, ' ') + "CUSTOMER" +
                                  std::string(12, ' ') + "DATE");
    EXPECT_EQ(lines[heading + 1], "  --------" + std::string(11, ' ') + "-------" + std::string(13, ' ') +
                                      "--------" + std::string(12, ' ') + "----");
    EXPECT_EQ(lines[heading + 2], EntryLine("SER0000000", "ACME"));
    // A control character in a field prints as ".", never moving the paper.
    EXPECT_EQ(lines[heading + 5], EntryLine("SER0000003", "BAD.FEED"));
    EXPECT_EQ(Count("SER00000"), 41);
    int onFirstPage = 0;
    for (std::size_t i = 0; i < lines.size() && lines[i].find("Page  1 of  2") == std::string::npos; ++i)
        onFirstPage += lines[i].find("SER00000") != std::string::npos;
    EXPECT_EQ(onFirstPage, 40);
    EXPECT_NE(Count(EntryLine("SER0000040", "ACME")), 0);
    EXPECT_EQ(StatusLine().substr(0, 15), "Print Complete.");
    // The selection screen's index stays open.
    EXPECT_GE(archive::indexState.handle, 0);
    EXPECT_FALSE(starved_);
}

TEST_F(ArchiveList, FromThePrintMenuAnEmptyIndexPrintsOnePageOfHeadings) {
    keys_->PushExtended(platform::scan::F1 + 4);  // F5 PRINT ARCHIVE
    archive::PrintArchiveList(3, -1);
    EXPECT_EQ(Count("ARCHIVE FILE LIST"), 1);
    EXPECT_EQ(Count("SERIAL #"), 1);
    EXPECT_EQ(Count("Page  1 of  1"), 1);
    EXPECT_EQ(Count("SER000"), 0);
    EXPECT_LT(archive::indexState.handle, 0);  // opened and closed here
    EXPECT_FALSE(starved_);
}

TEST_F(ArchiveList, LeavingTheChooseScreenPrintsNothing) {
    AddRadios(2);
    struct Case {
        const char* name;
        std::vector<uint8_t> scans;
    } cases[] = {
        {"F10 before F5", {platform::scan::F10}},
        {"F2, then F10 in the path entry", {platform::scan::F1 + 1, platform::scan::F10}},
        {"a path without an index, then Esc", {}},
    };
    for (const Case& c : cases) {
        Printer().bytes.clear();
        if (c.scans.empty()) {
            settings::settings.archivePath = "C:\\";
            keys_->PushChar(27);
        }
        for (uint8_t s : c.scans) keys_->PushExtended(s);
        ui::lastKeyCode = ui::key::Neutral;
        archive::PrintArchiveList(3, -1);
        EXPECT_TRUE(Printer().bytes.empty()) << c.name;
        EXPECT_EQ(Printer().jobs, 0) << c.name;
        EXPECT_FALSE(starved_) << c.name;
    }
}

TEST_F(ArchiveList, APrinterThatFailsInThePageStopsTheEntries) {
    AddRadios(41);
    const int32_t last = OpenIndex();
    Printer().failAfter = 1000;  // inside the entries of page 1
    Printer().failStatus = platform::prn::OutOfPaper;
    archive::PrintArchiveList(4, last);
    EXPECT_EQ(Printer().bytes.size(), 1000u);  // nothing after the failure, no footer
    EXPECT_EQ(Count("Page "), 0);
    EXPECT_EQ(StatusLine().substr(0, 36), "Printer Out of Paper. Print Aborted.");
}

// The page buffer of the list and of the selection screen is 40 entries of
// DOS memory, as it always was: a PC with room for the screen's items and
// a few hundred bytes more, but not for the 40 entries, is told so and the
// screen does not open.
TEST_F(ArchiveList, APageBufferOfFortyEntriesThatDoesNotFitIsRefused) {
    AddRadios(3);
    auto& pool = *platform::Pc().memory;
    const uint32_t items = ui::BlockParagraphs(43 * sizeof(ui::FieldRecord));
    const uint32_t page = ui::BlockParagraphs(40 * sizeof(archive::IndexEntry));
    ASSERT_EQ(page, 171u);  // 2,720 bytes
    auto sawNoMemory = [] { return probe::ScreenHasCp437("You Do Not Have Enough Memory"); };

    pool.SetSizeParagraphs(pool.UsedParagraphs() + page - 1);
    bool shown = false;
    // F2 CONTINUE for the box; any screen that opened after all is left.
    keys_->SetStarvedHook([&] {
        const bool box = sawNoMemory();
        shown = shown || box;
        keys_->PushExtended(box ? platform::scan::F1 + 1 : platform::scan::F10);
    });
    archive::PrintArchiveList(4, OpenIndex());
    EXPECT_TRUE(shown) << "the list";
    EXPECT_TRUE(Printer().bytes.empty());
    archive::CloseIndex();

    pool.SetSizeParagraphs(pool.UsedParagraphs() + items + page - 1);
    shown = false;
    PString<12> fileName = "KEPT";
    archive::SelectRadioFromArchive(fileName, archive::kIndexFileName);
    EXPECT_TRUE(shown) << "the selection screen";
    EXPECT_EQ(fileName.view(), "KEPT");
    EXPECT_EQ(pool.UsedParagraphs() + items + page - 1, pool.SizeParagraphs()) << "a block left allocated";
    keys_->SetStarvedHook([this] { keys_->PushExtended(platform::scan::F10); });  // `shown` ends here
}

}  // namespace
