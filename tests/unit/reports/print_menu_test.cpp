// The print menu's F6: the archive list of the folder chosen on its own
// screen reaches the printer through the menu, and leaving that screen
// prints nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "archive/data_file.h"
#include "archive/dbf_index.h"
#include "reports/print_menu.h"
#include "reports_fixture.h"
#include "settings/settings.h"

namespace {

using namespace reports_test;

class PrintMenuArchive : public ReportFixture {
protected:
    // F10 for the menu once the job is over (during it, F10 aborts it),
    // noting the status line the menu shows then.
    void LeaveAfterTheJob() {
        Keys().onKeyWait = [this] {
            if (Printer().jobs == 1 && !leave_ && ScreenHas("PRINT MENU")) {
                leave_ = true;
                statusAfterJob_ = StatusLine();
                Keys().PushFunctionKey(F10);
            }
        };
    }
    bool leave_ = false;
    std::string statusAfterJob_;
    void SetUp() override {
        ReportFixture::SetUp();
        settings::settings = settings::Settings{};  // the archive in the current folder
        ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
        uint32_t count = 0;
        ASSERT_EQ(archive::OpenIndex("C:\\QX71M.DBF", count), 0);
        for (int k = 0; k < 3; ++k) {
            archive::IndexEntry e;
            char serial[11];
            std::snprintf(serial, sizeof serial, "SER%07d", k);
            e.serial = serial;
            e.model = "K71R5WJN1C";
            e.model.Resize(16, ' ');
            e.fileName = archive::kPlaceholderFileName;
            e.date = "07-04-1990";
            e.customer = "ACME";
            e.customer.Resize(15, ' ');
            ASSERT_EQ(archive::AppendRecord(e), 0);
        }
        archive::CloseIndex();
    }
};

TEST_F(PrintMenuArchive, F6ThenF5PrintsTheListOfTheFolder) {
    Press({F6, F5});
    LeaveAfterTheJob();
    reports::PrintMenu(3);
    EXPECT_EQ(statusAfterJob_, "Print Complete.");  // on the print menu
    const std::string bytes = Bytes();
    EXPECT_NE(bytes.find("ARCHIVE FILE LIST"), std::string::npos);
    for (const char* serial : {"SER0000000", "SER0000001", "SER0000002"})
        EXPECT_NE(bytes.find(serial), std::string::npos) << serial;
    EXPECT_NE(bytes.find("Page  1 of  1"), std::string::npos);
    EXPECT_EQ(Printer().jobs, 1);
    EXPECT_TRUE(Saw("PRINT:ARCHIVE FILE"));
    EXPECT_EQ(ui::context.labelSet, 3);  // the main menu's set, given on entry
}

TEST_F(PrintMenuArchive, LeavingTheListScreenPrintsNothing) {
    Press({F6, F10, F10});
    reports::PrintMenu(3);
    EXPECT_TRUE(Saw("PRINT:ARCHIVE FILE"));
    EXPECT_TRUE(Printer().bytes.empty());
    EXPECT_EQ(Printer().jobs, 0);
}

TEST_F(PrintMenuArchive, APrinterOutOfPaperIsToldOnThePrintMenu) {
    Printer().failAfter = 300;  // in the first page's headings
    Press({F6, F5});
    LeaveAfterTheJob();
    reports::PrintMenu(3);
    EXPECT_EQ(Printer().bytes.size(), 300u);
    EXPECT_EQ(statusAfterJob_, "Printer Out of Paper. Print Aborted.");
}

}  // namespace
