// QX71OPT.CFG, the settings beside QX71.CFG's fixed record: what each line
// sets, what the technician is told about a line or a file the program
// cannot use, and that such a setting keeps its default.
#include <filesystem>
#include <fstream>

#include "services/config_file.h"
#include "services/options_file.h"
#include "shell_fixture.h"

namespace {

using shelltest::HostPath;
using shelltest::ShellTest;

void PutText(const std::string& text) {
    std::ofstream out(HostPath(services::kOptionsFileName), std::ios::binary | std::ios::trunc);
    out << text;
}

using OptionsFileTest = ShellTest;

TEST_F(OptionsFileTest, LinesAndWhatTheySet) {
    struct Case {
        const char* text;
        bool verify;
        const char* problem;
    };
    const Case cases[] = {
        {"", true, ""},
        {"VERIFY=OFF\n", false, ""},
        {"VERIFY=ON\n", true, ""},
        {"verify = off\r\n", false, ""},  // any case, blanks, DOS line ends
        {"; bench 3\n# written by hand\n\n  VERIFY=OFF", false, ""},
        {"VERIFY=OFF\nVERIFY=ON\n", true, ""},  // the last line says
        {"VERIFY=MAYBE\n", true, "Line 1: VERIFY=MAYBE"},
        {"VERIFY=OFF\nSPEED=FAST\n", false, "Line 2: SPEED=FAST"},  // the good line still counts
        {"VERIFY=OFF\nVERIFY=MAYBE\n", true, "Line 2: VERIFY=MAYBE"},  // a bad value: the default
        {"VERIFY\n", true, "Line 1: VERIFY"},
        {"VERIFY=\x01OFF\n", true, "Line 1: VERIFY=?OFF"},
        {"a\nVERIFY=OF\nVERIFY=OFF\nb\n", false, "Line 1: a"},  // the first bad line is named
        {"VERIFY=OFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n", true, "Line 1: VERIFY=OFFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings::Settings s;
        EXPECT_EQ(services::ApplyOptionsText(c.text, s), c.problem);
        EXPECT_EQ(s.verifyAfterProgram, c.verify);
    }
}

TEST_F(OptionsFileTest, TheFileOnDriveC) {
    struct Case {
        const char* name;
        void (*make)();
        bool verify;
        const char* problem;
    };
    const Case cases[] = {
        {"no file: the defaults", [] {}, true, ""},
        {"verify off", [] { PutText("VERIFY=OFF\n"); }, false, ""},
        {"a bad line", [] { PutText("VERIFY=NO\n"); }, true, "Line 1: VERIFY=NO"},
        {"longer than any the program documents",
         [] { PutText("VERIFY=OFF\n" + std::string(services::kOptionsFileLimit, ';')); }, true,
         "Longer Than 4096 Bytes"},
        {"a folder in its place", [] { std::filesystem::create_directory(HostPath(services::kOptionsFileName)); },
         true, "Cannot Be Read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(HostPath(services::kOptionsFileName));
        c.make();
        settings::settings.verifyAfterProgram = !c.verify;  // what the file must set
        EXPECT_EQ(services::ReadOptionsFile(), c.problem);
        EXPECT_EQ(settings::settings.verifyAfterProgram, c.verify);
    }
    std::filesystem::remove_all(HostPath(services::kOptionsFileName));
}

// QX71.CFG stays the 212-byte record older copies of the program read:
// the new setting is not in it.
TEST_F(OptionsFileTest, TheConfigurationRecordKeepsItsSize) {
    settings::Settings on, off;
    off.verifyAfterProgram = false;
    EXPECT_EQ(services::EncodeConfiguration(ui::colours, on), services::EncodeConfiguration(ui::colours, off));
    EXPECT_EQ(services::cfg::Size, 212u);
}

}  // namespace
