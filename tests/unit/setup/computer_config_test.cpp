// The computer configuration screen: path rules, the port toggle, keeping
// and saving, reset, and the keys it refuses.
#include <functional>
#include <vector>

#include "setup/config_screens.h"
#include "setup/setup_screens.h"
#include "setup_fixture.h"
#include "ui/colours.h"
#include "ui/status_line.h"

namespace setuptest {
namespace {

// A path setting without the blanks it is padded with.
std::string Trim(const Str65& p) {
    // Works on a copy, so the setting keeps its padding. A path of blanks alone becomes an empty
    // string.
    std::string s = p.str();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class ComputerConfigTest : public SetupTest {
protected:
    // Binds the screen under test to the fixture's step runner. The steps run in order, one for
    // each time the screen runs out of keys, and the test fails if the screen ends before all have
    // run.
    void Run(std::vector<std::function<void()>> steps) {
        RunScreen(setup::ComputerConfiguration, std::move(steps));
    }
};

TEST_F(ComputerConfigTest, ValidatePathRules) {
    std::filesystem::create_directory(folder + "/QX71");
    auto dirA = folder + "/floppy";
    std::filesystem::create_directory(dirA);
    // Drive A is mapped so that "A:" can succeed, while B stays unmapped and gives the failing
    // drive case.
    platform::Pc().fs->MapDrive('A', dirA, true);
    struct Case {
        const char* path;
        int result;
        const char* after;
        const char* status;
    };
    // Form is judged before existence: "C:/QX71" is refused as invalid although the folder QX71
    // exists. Lower case "c:\qx71" is accepted for the same folder, so the lookup ignores case,
    // but the text keeps the case it was typed in.
    const std::vector<Case> cases = {
        {"", setup::kPathValid, "", ""},
        {"    ", setup::kPathValid, "", ""},
        {"\\", setup::kPathValid, "\\", ""},
        {"A:", setup::kPathValid, "A:\\", ""},          // a bare drive gets its backslash
        {"C:\\", setup::kPathValid, "C:\\", ""},         // the root keeps it
        {"C:\\QX71\\", setup::kPathValid, "C:\\QX71", ""},  // tested without the final one
        {"c:\\qx71   ", setup::kPathValid, "c:\\qx71", ""},
        {"QX71", setup::kPathValid, "QX71", ""},
        {"C:/QX71", setup::kPathInvalid, "C:/QX71", "Invalid Path."},
        {"/", setup::kPathInvalid, "/", "Invalid Path."},
        {"C:\\MISSING", setup::kPathInvalid, "C:\\MISSING", "Path Does Not Exist."},
        {"B:", setup::kPathInvalid, "B:\\", "Path Does Not Exist."},  // no such drive
        {"C:\\QX71\\..\\..\\..", setup::kPathInvalid, "C:\\QX71\\..\\..\\..",
         "Path Does Not Exist."},  // never leaves the drive's folder
    };
    for (const Case& c : cases) {
        // Clears the status line, so a message left by an earlier case cannot count for this one.
        ui::ShowStatus(0);
        Str65 p = c.path;
        EXPECT_EQ(setup::ValidatePath(p), c.result) << c.path;
        // ValidatePath edits its argument in place, and does so even when it refuses the path:
        // "B:" comes back as "B:\" together with the error.
        EXPECT_EQ(p.str(), c.after) << c.path;
        EXPECT_EQ(StatusLine(), c.status) << c.path;
    }
}

TEST_F(ComputerConfigTest, DrawsTheScreenFromTheSettings) {
    std::filesystem::create_directory(folder + "/ARCH");
    settings::settings.archivePath = "C:\\ARCH";
    settings::settings.backupPath = "A:\\";
    settings::settings.psdbPath = "C:\\PSDB";
    // The ports are set opposite to what a reset gives, so "COM 2" on the screen must come from
    // the settings.
    settings::settings.radioPort = 2;
    settings::settings.secondPort = 1;
    Run({[this] {
        EXPECT_EQ(WorkText(31, 2, 18), "CONFIGURE COMPUTER");
        EXPECT_EQ(WorkText(31, 3, 18), std::string(18, '\xC4'));
        EXPECT_EQ(WorkText(4, 5, 18), "DEFAULT PATH NAMES");
        EXPECT_EQ(WorkText(5, 6, 7), "Archive");
        EXPECT_EQ(WorkText(5, 7, 6), "Backup");
        EXPECT_EQ(WorkText(4, 10, 12), "SERIAL PORTS");
        // The name and its dots fill columns 5 to 30, so the port value starts at column 31.
        EXPECT_EQ(WorkText(5, 11, 26), "PXU.......................");
        // A path field is 64 columns wide: 7 characters of path and 57 blanks. The blanks are
        // compared too, so leftovers from earlier text would show.
        EXPECT_EQ(WorkText(13, 6, 64), "C:\\ARCH" + std::string(57, ' '));
        EXPECT_EQ(WorkText(13, 7, 3), "A:\\");
        EXPECT_EQ(WorkText(13, 8, 7), "C:\\PSDB");
        EXPECT_EQ(WorkText(31, 11, 5), "COM 2");
        F(10);
    }});
}

TEST_F(ComputerConfigTest, PortTogglesAtOnceAndRefusesTyping) {
    Run({[] {
             Type("\t\t\t");                  // to the port field
             Ext(platform::scan::Up);
         },
         [this] {
             EXPECT_EQ(settings::settings.radioPort, 2);
             // The two ports move as a pair. Whichever one the radio takes, the second port gets
             // the other, so both can never name the same COM port through this field.
             EXPECT_EQ(settings::settings.secondPort, 1);
             EXPECT_EQ(WorkText(31, 11, 5), "COM 2");
             Ext(platform::scan::Down);
         },
         [this] {
             EXPECT_EQ(settings::settings.radioPort, 1);
             EXPECT_EQ(settings::settings.secondPort, 2);
             EXPECT_EQ(WorkText(31, 11, 5), "COM 1");
             // The count is still zero here, so the two arrow keys were accepted silently. The two
             // beeps expected in the next step therefore belong to "x" and "8", one each.
             EXPECT_EQ(Beeps(), 0u);
             Type("x");  // not editable: beeps, the edit goes on
             Type("8");  // ends the edit with 24: not a valid entry here
         },
         [this] {
             EXPECT_EQ(Beeps(), 2u);
             EXPECT_EQ(StatusLine(), "Not A Valid Entry.");
             EXPECT_EQ(settings::settings.radioPort, 1);
             F(10);
         }});
}

TEST_F(ComputerConfigTest, ABadArchivePathKeepsTheUserInTheField) {
    Run({[] {
             Type("C:/X\t");
         },
         [this] {
             EXPECT_EQ(StatusLine(), "Invalid Path.");
             EXPECT_EQ(Beeps(), 1u);
             F(10);  // not even F10 leaves with a bad path
         },
         [this] {
             EXPECT_EQ(Beeps(), 2u);
             Type("C:\\NOPE\t");
         },
         [this] {
             EXPECT_EQ(StatusLine(), "Path Does Not Exist.");
             EXPECT_EQ(Beeps(), 3u);
             // Empty the field and leave.
             for (int k = 0; k < 7; ++k) Ext(platform::scan::Del);
             // The seven deletes match the seven characters of C:\NOPE. An empty archive path
             // passes the check, so F10 can now leave.
             F(10);
         }});
    EXPECT_EQ(Trim(settings::settings.archivePath), "");
}

TEST_F(ComputerConfigTest, F10KeepsThePathsForTheRunWithoutWritingTheFile) {
    // The archive path is checked when its field is left, so the folder has to exist. Drive A is
    // not mapped in this test, yet a:\bak is accepted in the backup field.
    std::filesystem::create_directory(folder + "/DATA");
    Run({[] {
        Type("c:\\data\\\t");  // upper case on; the final backslash goes
        Type("a:\\bak\t");      // the backup path is not checked
        Type("x\t");
        F(10);
    }});
    EXPECT_EQ(Trim(settings::settings.archivePath), "C:\\DATA");
    EXPECT_EQ(Trim(settings::settings.backupPath), "A:\\BAK");
    EXPECT_EQ(Trim(settings::settings.psdbPath), "X");
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(ComputerConfigTest, F8WritesTheConfigurationAndGoesToField1) {
    std::filesystem::create_directory(folder + "/DATA");
    Run({[] {
             Type("\t");            // leave field 1 empty
             Type("C:\\SAVED");     // backup path, still being edited
             // The backup field has not been left when F8 comes, so the save must first take over
             // the text still being edited. The file is later expected to hold C:\SAVED.
             F(8);
         },
         [this] {
             EXPECT_TRUE(ConfigWritten());
             // Back in field 1: what is typed now lands in the archive path.
             Type("C:\\DATA");
             F(10);
         }});
    // This copy holds what the screen left in memory, not what comes from the file. The globals
    // are then cleared and filled by ReadConfiguration, so the two sets can be compared: the
    // archive path is C:\DATA in the copy and empty in the file.
    settings::Settings read = settings::settings;
    settings::settings = settings::Settings{};
    ui::colours = ui::kColourDefaults;
    ASSERT_EQ(services::ReadConfiguration(), 0);
    EXPECT_EQ(Trim(settings::settings.backupPath), "C:\\SAVED");
    EXPECT_EQ(Trim(settings::settings.archivePath), "");  // typed after the save
    EXPECT_EQ(Trim(read.archivePath), "C:\\DATA");
}

TEST_F(ComputerConfigTest, F9ResetsPathsAndPorts) {
    // The expected values are found by running the reset once and putting the old settings back,
    // so the test does not fix what the defaults are.
    settings::Settings expected = settings::settings;
    {
        const settings::Settings keep = settings::settings;
        services::ResetSettings(services::reset::PathsAndPorts);
        expected = settings::settings;
        settings::settings = keep;
    }
    settings::settings.backupPath = "C:\\OLD";
    settings::settings.radioPort = 2;
    settings::settings.secondPort = 1;
    // A marker colour. F9 on this screen resets paths and ports, so the 3 must survive.
    ui::colours.textColour = 3;
    Run({[] { F(9); },
         [this, &expected] {
             EXPECT_EQ(WorkText(31, 11, 5), expected.radioPort == 2 ? "COM 2" : "COM 1");
             F(10);
         }});
    // Compared without Trim, so the blank padding that the reset writes has to match as well.
    EXPECT_EQ(settings::settings.backupPath, expected.backupPath);
    EXPECT_EQ(settings::settings.radioPort, expected.radioPort);
    EXPECT_EQ(ui::colours.textColour, 3);  // colours are not touched
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(ComputerConfigTest, UndefinedKeysAndEscape) {
    Run({[] { F(2); },
         [this] {
             EXPECT_EQ(StatusLine(), "Not A Valid Entry.");
             EXPECT_EQ(Beeps(), 1u);
             Ext(platform::scan::Up);  // Up on a path field beeps
         },
         [this] {
             EXPECT_EQ(Beeps(), 2u);
             Type("\x1b");
         }});
    // The screen function returns nothing, so the key that ended it is left in ui::lastKeyCode for
    // the caller to look at.
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);  // Esc goes on up to the main menu
}

TEST_F(ComputerConfigTest, CommTestWithoutARadioReportsTheFailure) {
    Run({[] {
             Type("\t\t\t");
             F(3);
         },
         [this] {
             // The exact message is left open. The test asks for some text other than the success
             // line, since the test machine has no radio to answer.
             EXPECT_NE(StatusLine(), "Radio Communications OK.");
             EXPECT_FALSE(StatusLine().empty());
             F(10);
         }});
}

}  // namespace
}  // namespace setuptest
