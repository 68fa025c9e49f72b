/*
 * Runs the overlay check against a scripted loader or real module files, and compares the returned
 * code, the error box on the screen, the status lines and the module pointers. Steps queued with
 * Then or Press run while the checked code waits for a key, so they have to be queued before the
 * call that opens a box. The counter and result at the top are shared by the scripted tests and
 * wiped before every test; the two tests that put files on disk leave the scripted loader unset.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/loader.h"
#include "shell_fixture.h"
#include "support/table_loader.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/status_line.h"

namespace {

using shelltest::HostPath;
using shelltest::ShellTest;

// A message box line stands centred: from screen column 41 - len/2.
std::string BoxLineAt(int row, std::string_view expected) {
    // 22 characters start at 41 - 11 = 30, and 21 characters at 41 - 10 = 31, since the division
    // drops the half. Only as many cells as the expected text has are read.
    return probe::TextAt(41 - static_cast<int>(expected.size()) / 2, row,
                         static_cast<int>(expected.size()));
}

// Filled inside a key step and compared afterwards, because the box is already gone when the call
// under test returns.
struct SeenBox {
    std::array<std::string, 4> lines;
};

// Reads the four interior text rows of an open box (screen rows 13-16),
// trimmed.
SeenBox ReadBox() {
    SeenBox b;
    for (int i = 0; i < 4; ++i) {
        std::string s = probe::TextAt(21, 13 + i, 40);
        // A blank row has no first character. The npos test below turns it into an empty string;
        // substr with npos as its start would throw.
        const auto first = s.find_first_not_of(' ');
        const auto last = s.find_last_not_of(' ');
        b.lines[static_cast<std::size_t>(i)] =
            first == std::string::npos ? "" : s.substr(first, last - first + 1);
    }
    return b;
}

// Zero means a good load, so a test that does not set this gets a module that loads.
int loadResult = 0;
int loadCalls = 0;
// The module number is ignored: whichever module is asked for gets the same result.
int LoadWithResult(int) {
    ++loadCalls;
    return loadResult;
}

class OverlayCheckTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // These globals outlive the fixture object, so values left by the test before would
        // otherwise leak into this one.
        loadCalls = 0;
        loadResult = 0;
    }
};

// The third line has no field because it is the same for every code and is compared as a literal.
struct ErrorCase {
    int code;
    const char* line1;
    const char* line2;
    const char* line4;
};

TEST_F(OverlayCheckTest, LoadErrorsShowTheirBoxAndAreReturned) {
    // The numbers stand right-aligned in two places, so code 1 has two blanks before it and code
    // 17 has one. Codes 2 and 4 share their text, which leaves the fourth line as the only
    // difference. Code 17 shows that a code without a text of its own gets the other heading.
    const ErrorCase cases[] = {
        {1, "OVERLAY ERROR DETECTED", "OVERLAY FILE NOT FOUND", "Error #  1  OverLay #  2"},
        {2, "OVERLAY ERROR DETECTED", "DISK ERROR READING FILE", "Error #  2  OverLay #  2"},
        {3, "OVERLAY ERROR DETECTED", "PREMATURE END OF FILE", "Error #  3  OverLay #  2"},
        {4, "OVERLAY ERROR DETECTED", "DISK ERROR READING FILE", "Error #  4  OverLay #  2"},
        {5, "OVERLAY ERROR DETECTED", "FILE HANDLE ERROR", "Error #  5  OverLay #  2"},
        {17, "UNKNOWN ERROR DETECTED ON", "OVERLAY LOAD OPERATION", "Error # 17  OverLay #  2"},
    };
    testsupport::TestLoader().result = LoadWithResult;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        loadResult = c.code;
        SeenBox seen;
        Then([&seen] {
            seen = ReadBox();
            probe::PushKey("F10");  // a type 0 box does not take F10 ...
        });
        // This step runs only if the box is still waiting after F10. Had F10 closed the box, the
        // step would be left over and AllStepsRun would fail.
        Then([] { probe::PushKey("F2"); });  // ... only F2
        // The beep counter keeps running from round to round, so only the difference counts. It
        // must come to exactly one, which also means that opening the box makes no sound.
        const uint64_t beeps = probe::Beeps();
        EXPECT_EQ(services::OverlayCheck(2, 3), c.code);
        EXPECT_TRUE(AllStepsRun());
        EXPECT_EQ(seen.lines[0], c.line1);
        EXPECT_EQ(seen.lines[1], c.line2);
        EXPECT_EQ(seen.lines[2], "Function Will Not Be Executed");
        EXPECT_EQ(seen.lines[3], c.line4);
        EXPECT_EQ(probe::Beeps() - beeps, 1u) << "F10 in a CONTINUE box beeps";
        // Module 2 is the one behind the editor pointer, and a failed load has to leave that
        // pointer null.
        EXPECT_EQ(services::modules.editor, nullptr);
        // The box is gone and the caller's labels are back.
        EXPECT_EQ(probe::TextAt(21, 13, 22), std::string(22, ' '));
        EXPECT_EQ(ui::context.labelSet, 3);
    }
}

TEST_F(OverlayCheckTest, BoxLinesStandCentred) {
    // The columns are worked out from the lengths of the program's own lines, while the wording is
    // compared with literals, so both a changed text and a shifted line are noticed.
    const services::OverlayErrorLines box = services::OverlayErrorBox(3, 1);
    testsupport::TestLoader().result = LoadWithResult;
    loadResult = 3;
    // The expectations in the step count for nothing if the step does not run, so the flag proves
    // that it did.
    bool looked = false;
    Then([&] {
        looked = true;
        EXPECT_EQ(BoxLineAt(13, box.line1.view()), "OVERLAY ERROR DETECTED");
        EXPECT_EQ(BoxLineAt(14, box.line2.view()), "PREMATURE END OF FILE");
        EXPECT_EQ(BoxLineAt(15, box.line3.view()), "Function Will Not Be Executed");
        EXPECT_EQ(BoxLineAt(16, box.line4.view()), "Error #  3  OverLay #  1");
        // Status message 62 is cleared while a box is open; the message line
        // asks for F2.
        EXPECT_EQ(probe::TextAt(42, 2, 21), "Press F2 To Continue.");
        probe::PushKey("F2");
    });
    EXPECT_EQ(services::OverlayCheck(1, 3), 3);
    EXPECT_TRUE(looked);
}

TEST_F(OverlayCheckTest, ReadyModuleShowsNoBoxAndLeavesLoadingMessage) {
    // Static, because the check keeps the table's address in services::modules and because a
    // lambda without captures can name it.
    static const services::ServiceModuleEntries table = {
        services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
        nullptr, nullptr, nullptr, nullptr, nullptr};
    testsupport::TestLoader().result = LoadWithResult;
    testsupport::TestLoader().table = [](int) -> const void* { return &table; };
    // With no step queued, a box would find no key. The throw turns that wait into a failure.
    probe::Keys().SetStarvedHook([] { throw std::runtime_error("a box waited for a key"); });
    EXPECT_EQ(services::OverlayCheck(1, 3), 0);
    EXPECT_EQ(services::modules.service, &table);
    EXPECT_EQ(probe::TextAt(42, 4, 29), "Loading Overlay. Please Wait.");
    // Bit 7 of a text attribute is the blink bit; the colours in the other bits are not compared.
    EXPECT_EQ(probe::AttrAt(42, 4) & 0x80, 0x80) << "shown blinking";
    EXPECT_EQ(probe::TextAt(42, 2, 38), std::string(38, ' ')) << "message line emptied";
}

// This build's header for module 1, changed by `change`.
template <typename Change>
services::ModuleTableHeader ServiceHeader(Change change) {
    // Starting from a header that would be accepted leaves the changed field as the only reason
    // for a refusal.
    services::ModuleTableHeader h = services::ModuleHeader(1, sizeof(services::ServiceModuleEntries));
    change(h);
    return h;
}

TEST_F(OverlayCheckTest, ATableOfAnotherModuleVersionOrBuildIsRefused) {
    using H = services::ModuleTableHeader;
    struct Case {
        const char* what;
        services::ModuleTableHeader header;
        bool namesTheFile;  // only a module made for another build says which file
    };
    // A differing version or stamp marks another build and names the file; a wrong module number,
    // magic or size is refused without a name. Flipping one bit of the stamp gives a different
    // value whatever the stamp is.
    const Case cases[] = {
        {"module 2's table", services::ModuleHeader(2, sizeof(services::EditorModuleEntries)), false},
        {"bad magic", ServiceHeader([](H& h) { h.magic = 0x12345678u; }), false},
        {"an older program's table", ServiceHeader([](H& h) { h.version = 1; }), true},
        {"short table", ServiceHeader([](H& h) { h.size = 8; }), false},
        {"another build's stamp", ServiceHeader([](H& h) { h.stamp ^= 1; }), true},
        {"no stamp at all", ServiceHeader([](H& h) { h.stamp = 0; }), true},
    };
    // The table keeps its address through all rounds and only the header is replaced. The entries
    // stay null, as the check alone does not call them.
    static services::ServiceModuleEntries table{};
    testsupport::TestLoader().result = LoadWithResult;
    testsupport::TestLoader().table = [](int) -> const void* { return &table; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the file name shown in one round could still stand on the status line in
        // the next, where none is expected.
        ui::ShowStatus(0);
        table.header = c.header;
        SeenBox seen;
        Then([&seen] {
            seen = ReadBox();
            probe::PushKey("F2");
        });
        // The loader itself reports 0 here. The refusal comes from the header, and is given as the
        // same code 5 that a load error of that kind has.
        EXPECT_EQ(services::OverlayCheck(1, 3), services::overlayerr::FileHandle);
        EXPECT_EQ(seen.lines[0], "OVERLAY ERROR DETECTED");
        EXPECT_EQ(seen.lines[1], "FILE HANDLE ERROR");
        EXPECT_EQ(seen.lines[3], "Error #  5  OverLay #  1");
        EXPECT_EQ(services::modules.service, nullptr);
        // Comparing two truth values checks both directions: the text must be there when the file
        // is to be named and absent when it is not.
        EXPECT_EQ(probe::TextAt(42, 4, 31) == "Module File Of Another Version:", c.namesTheFile)
            << probe::TextAt(42, 4, 38);
    }
    // This build's own header is taken.
    table.header = services::ModuleHeader(1, sizeof(services::ServiceModuleEntries));
    // A refusal is not remembered: the same address that was turned down six times is accepted
    // once its header fits.
    EXPECT_EQ(services::OverlayCheck(1, 3), 0);
    EXPECT_EQ(services::modules.service, &table);
}

// Real module files on drive C: and in the installed folder: one made by
// this build loads, one made for another build of the program (a copy left
// behind by an upgrade) is refused and named, wherever it lies.
TEST_F(OverlayCheckTest, AModuleFileOfAnotherBuildIsRefusedAndNamed) {
    auto readAll = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> current = readAll(QX71_STUB_MODULE);
    const std::vector<char> stale = readAll(QX71_STALE_STUB_MODULE);
    // A path that cannot be opened gives an empty vector, so these two checks also catch a module
    // file that was not built.
    ASSERT_GT(current.size(), 1024u);
    ASSERT_GT(stale.size(), 1024u);
    const std::string drive = HostPath("\\");
    const std::string installed = drive + "/installed";
    std::filesystem::create_directories(installed);
    // The file system and the loader each take the folder list, so both are given the same one.
    platform::Pc().fs->SetProgramFolders({installed});
    platform::Pc().loader->SetProgramFolders({installed});
    // Files put aside, not removed: a new file then never reuses the inode
    // of one loaded before (the system's loader would hand out that one).
    int aside = 0;
    // The counter goes up on every call, so no file put aside overwrites another. A rename that
    // finds no file fails, and its result is ignored on purpose.
    auto clear = [&aside](const std::string& file) {
        std::rename(file.c_str(), (file + ".old" + std::to_string(++aside)).c_str());
    };
    // The stream closes at the end of the call, so the bytes are written out before the loader
    // opens the file.
    auto put = [](const std::string& file, const std::vector<char>& bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };

    struct Case {
        const char* what;
        const std::vector<char>* onDrive;    // null: no copy on C:
        const std::vector<char>* instaled;   // null: none installed
        int code;
        std::string named;  // the status line's second line, when refused
    };
    // The first two rows fix the order of search: the copy on C: decides, and a stale one there is
    // refused even though a good one is installed.
    const Case cases[] = {
        {"this build's copy on C:", &current, &stale, 0, ""},
        {"a stale copy on C: before a good installed one", &stale, &current, 5, "C:\\QX71OVL1.OVL"},
        {"a stale installed copy", nullptr, &stale, 5, installed + "/QX71OVL1.OVL"},
        {"this build's installed copy", nullptr, &current, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear(drive + "/QX71OVL1.OVL");
        clear(installed + "/QX71OVL1.OVL");
        if (c.onDrive) put(drive + "/QX71OVL1.OVL", *c.onDrive);
        if (c.instaled) put(installed + "/QX71OVL1.OVL", *c.instaled);
        ui::ShowStatus(0);
        SeenBox seen;
        // A box opens only on a refusal. A step queued for a good load would stay unused and fail
        // the AllStepsRun check below.
        if (c.code != 0)
            Then([&seen] {
                seen = ReadBox();
                probe::PushKey("F2");
            });
        EXPECT_EQ(services::OverlayCheck(1, 3), c.code);
        EXPECT_TRUE(AllStepsRun());
        if (c.code == 0) {
            EXPECT_NE(services::modules.service, nullptr);
            continue;
        }
        // The first round left a loaded module here, so the second also shows that a refusal
        // clears the earlier pointer.
        EXPECT_EQ(services::modules.service, nullptr);
        EXPECT_EQ(seen.lines[1], "FILE HANDLE ERROR");
        EXPECT_EQ(probe::TextAt(42, 4, 31), "Module File Of Another Version:");
        // The line has 38 columns. A path of 50 characters is shown as three dots and its last 35,
        // so the file name at the end survives; the 15 characters of the C: path fit whole.
        const std::string shown = c.named.size() > 38 ? "..." + c.named.substr(c.named.size() - 35) : c.named;
        EXPECT_EQ(probe::TextAt(42, 5, static_cast<int>(shown.size())), shown);
    }
}

TEST_F(OverlayCheckTest, OffDriveCTheProgramDiskIsAskedForFirst) {
    testsupport::TestLoader().result = LoadWithResult;
    loadResult = 1;
    platform::Pc().fs->MapDrive('A', HostPath("\\"));
    // Drives count from 0, so this makes A: the current drive. It is mapped to the same host
    // folder as C:.
    platform::Pc().fs->SetCurrentDrive(0);
    std::vector<SeenBox> boxes;
    Then([&boxes] {
        boxes.push_back(ReadBox());
        // While the disk is being asked for, the status line is blank.
        EXPECT_EQ(probe::TextAt(42, 4, 38), std::string(38, ' '));
        probe::PushKey("F2");
    });
    Then([&boxes] {
        boxes.push_back(ReadBox());
        probe::PushKey("F2");
    });
    EXPECT_EQ(services::OverlayCheck(2, 3), 1);
    // An assertion, because the lines below index both boxes and would read past the end if one
    // were missing.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].lines[0], "Overlay File not Found.");
    EXPECT_EQ(boxes[0].lines[1], "Please insert TALVEN QX71 Program");
    EXPECT_EQ(boxes[0].lines[2], "Disk 2 into drive A.");
    EXPECT_EQ(boxes[0].lines[3], "");
    EXPECT_EQ(boxes[1].lines[0], "OVERLAY ERROR DETECTED");
    // Two boxes but one load: loading is not tried both before and after the disk request.
    EXPECT_EQ(loadCalls, 1);
}

TEST_F(OverlayCheckTest, OnDriveCAMissingFileGivesOnlyTheErrorBox) {
    testsupport::TestLoader().result = LoadWithResult;
    loadResult = 1;
    SeenBox seen;
    Then([&seen] {
        seen = ReadBox();
        probe::PushKey("F2");
    });
    // A second box would wait for a key no step gives, and fail the test.
    EXPECT_EQ(services::OverlayCheck(1, 3), 1);
    EXPECT_EQ(seen.lines[0], "OVERLAY ERROR DETECTED");
    EXPECT_EQ(seen.lines[1], "OVERLAY FILE NOT FOUND");
}

// The machine's own loader on files in the program's folder.
TEST_F(OverlayCheckTest, MissingGarbageAndTruncatedFilesNeverCrash) {
    const std::string folder = HostPath("\\");
    // With no program folders set, the file written to C: alone decides the result.
    platform::Pc().loader->SetProgramFolders({});
    const std::string file = folder + "/QX71OVL1.OVL";

    std::vector<char> exe;
    {
        // The running test binary serves as a genuine executable file whose beginning can be cut
        // off.
        std::ifstream in("/proc/self/exe", std::ios::binary);
        exe.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The cut below takes 4096 bytes, so this makes sure that they exist and that the larger part
    // of the file is missing.
    ASSERT_GT(exe.size(), 8192u);

    struct Case {
        const char* what;
        std::vector<char> content;  // empty: no file
        bool present;
        int code;
    };
    // Bytes that are no module at all give 5, while a proper beginning with the rest missing gives
    // 3.
    const Case cases[] = {
        {"no file", {}, false, 1},
        {"not a module at all", {'h', 'e', 'l', 'l', 'o'}, true, 5},
        {"cut short", std::vector<char>(exe.begin(), exe.begin() + 4096), true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(file.c_str());
        if (c.present) {
            std::ofstream out(file, std::ios::binary);
            out.write(c.content.data(), static_cast<std::streamsize>(c.content.size()));
        }
        SeenBox seen;
        Then([&seen] {
            seen = ReadBox();
            probe::PushKey("F2");
        });
        EXPECT_EQ(services::OverlayCheck(1, 3), c.code);
        EXPECT_EQ(seen.lines[0], "OVERLAY ERROR DETECTED");
        // The two blanks are fixed because the codes in this table have one digit.
        EXPECT_EQ(seen.lines[3], "Error #  " + std::to_string(c.code) + "  OverLay #  1");
    }
}

// Entries called through the table after the check.
int serviceCalls = 0;
int serviceLabelSet = 0;
// The module table holds plain function pointers, so the call is recorded in globals instead of
// captured variables.
void FakeService(int labelSet) {
    ++serviceCalls;
    serviceLabelSet = labelSet;
    ui::lastKeyCode = ui::key::Leave;  // as an Esc deep inside would leave it
}

TEST_F(OverlayCheckTest, ClonePreparationStopsTheCloneWhenTheModuleIsMissing) {
    testsupport::TestLoader().result = LoadWithResult;
    loadResult = 1;
    Press({"F2"});
    // The starting values differ from the expected ones, so a variable left untouched fails. The
    // load code comes back as the return value, while error is set to 0 and stop to 1.
    uint16_t error = 77;
    uint8_t stop = 0, reported = 0;
    EXPECT_EQ(services::CallClonePreparation(&error, &stop, 5, &reported), 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(ui::context.labelSet, 5);
}

TEST_F(OverlayCheckTest, BandLimitsAreZeroWithoutTheModule) {
    testsupport::TestLoader().result = LoadWithResult;
    loadResult = 3;
    Press({"F2"});
    // Both start nonzero, so the zeros below must have been written by the call.
    uint16_t low = 1, high = 2;
    EXPECT_EQ(services::CallBandLimits(&low, &high, 4), 3);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(OverlayCheckTest, ServiceEntryIsCalledWithTheLabelSet) {
    // Only the first entry is filled: a call through another slot would go to a null pointer.
    static const services::ServiceModuleEntries table = {
        services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
        FakeService, nullptr, nullptr, nullptr, nullptr};
    serviceCalls = 0;
    testsupport::TestLoader().result = LoadWithResult;
    testsupport::TestLoader().table = [](int) -> const void* { return &table; };
    EXPECT_EQ(services::CallService(3), 0);
    EXPECT_EQ(serviceCalls, 1);
    EXPECT_EQ(serviceLabelSet, 3);
}

}  // namespace
