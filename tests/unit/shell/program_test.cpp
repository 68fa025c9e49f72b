/*
 * Runs the whole program on the emulated machine with scripted keys and checks the screen, serial
 * ports, files and memory during and after the run. Queued steps are used in order as the program
 * waits for keys, so a test lists them as its screens come: title, main menu, exit box. Tests that
 * want an ordinary start write a configuration first, since without one SETUP opens before the
 * title. Two tests call inner functions directly instead of running the program from start to end.
 */
#include "platform/memory.h"
#include "platform/uart.h"
#include "print/printer_output.h"
#include "help_screens/identity.h"
#include "shell_fixture.h"
#include "serial/radio_identity.h"
#include "support/table_loader.h"
#include "ui/colours.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace {

using shelltest::ShellTest;
using shelltest::WriteDefaultConfiguration;

// A UART that is there, with nothing on the line.
class QuietLine : public platform::SerialLine {
public:
    // The port has to report itself as present, so that the program finds a UART to set up and
    // later to restore.
    bool Present() override { return true; }
    void Configure(uint16_t, uint8_t) override {}
    void Transmit(uint8_t) override {}
    bool Receive(uint8_t&, uint8_t&) override { return false; }
    // Returns at once whatever time is asked for, so polling the line does not slow the test.
    bool WaitForInput(uint64_t) override { return false; }
};

void ProgramUart(platform::Uart& u, uint16_t divisor, uint8_t lcr, uint8_t ier) {
    namespace reg = platform::uart_reg;
    // Bit 7 of the line control register switches the first two register addresses over to the
    // divisor latch, so it must be set before the divisor bytes are written. A divisor of 0x0180
    // goes out as 0x80 and then 0x01.
    u.Out(reg::LCR, static_cast<uint8_t>(lcr | 0x80));
    u.Out(reg::DLL, static_cast<uint8_t>(divisor & 0xFF));
    u.Out(reg::DLM, static_cast<uint8_t>(divisor >> 8));
    // Writing the value without bit 7 brings the normal registers back. The interrupt enable
    // register shares its address with the high divisor byte, so it can only be written after
    // this.
    u.Out(reg::LCR, lcr);
    u.Out(reg::IER, ier);
}

// Only trailing blanks go. Leading ones stay, because the tests compare them to check where a line
// starts.
std::string Trimmed(std::string s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? "" : s.substr(0, last + 1);
}

class ProgramTest : public ShellTest {
protected:
    // Title screen: any key.  Then the main menu's first wait.
    void PastTitle() { Press({"Enter"}); }
    // The first F10 chooses EXIT in the main menu and opens the confirmation box; the second
    // answers it with QUIT.
    void ExitKeys() { Press({"F10"}), Press({"F10"}); }
    // The steps must be queued before this call, which returns only when the program has ended. A
    // step left over means that fewer key waits came than the test expected.
    int Run() {
        const int rc = shell::RunProgram();
        EXPECT_TRUE(AllStepsRun()) << "the program ended before every step ran";
        return rc;
    }
};

TEST_F(ProgramTest, TitleScreenIsLaidOutAndCentred) {
    WriteDefaultConfiguration();
    Then([] {
        EXPECT_EQ(probe::TextAt(30, 8, 22), "RADIO SERVICE SOFTWARE");
        EXPECT_EQ(probe::TextAt(37, 9, 7), "for the");
        // 40 - (11 + 1) / 2 = 34 blanks before an 11-character name.
        EXPECT_EQ(probe::TextAt(1, 10, 45), std::string(34, ' ') + "TALVEN QX71");
        // The version fills columns 16 to 32, and after 23 blanks the date starts at column 56.
        EXPECT_EQ(Trimmed(probe::RowText(12)),
                  std::string(15, ' ') + "VERSION R01.00.00" + std::string(23, ' ') + "04-Jul-90");
        // 25 characters: 40 - 13 = 27 blanks.
        EXPECT_EQ(Trimmed(probe::RowText(14)), std::string(27, ' ') + "Press Any Key To Continue");
        EXPECT_NE(Trimmed(probe::RowText(16)), "");
        EXPECT_EQ(Trimmed(probe::RowText(1)), "") << "no frame on the title screen";
        EXPECT_FALSE(platform::Pc().video.CursorVisible());
        probe::PushKey("F7");  // an extended key: both bytes are taken
    });
    Then([] {
        // The main menu, not a second reading of the key's second byte.
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        probe::PushKey("F10");
    });
    // Answers the exit box that the F10 in the step above has opened.
    Press({"F10"});
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramTest, MainMenuShowsItsItemsAndLabelsIncludingTheLastCell) {
    WriteDefaultConfiguration();
    PastTitle();
    Then([] {
        EXPECT_EQ(probe::TextAt(1, 1, 1), "╔");
        EXPECT_EQ(probe::TextAt(2, 2, 31), "VORANTEK Radio Service Software");
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        EXPECT_EQ(probe::TextAt(37, 9, 9), "─────────");
        EXPECT_EQ(probe::TextAt(9, 11, 10), "F1  - HELP");
        EXPECT_EQ(Trimmed(probe::TextAt(9, 13, 70)),
                  "F3  - GET/SAVE/Program Codeplug Data From/To Disk/Codeplug");
        // F6 keeps its number in the list but has no text, and its caption below is blank as well.
        EXPECT_EQ(Trimmed(probe::TextAt(9, 16, 70)), "F6  -");
        EXPECT_EQ(Trimmed(probe::TextAt(9, 19, 70)), "F9  - SETUP Computer Configuration");
        EXPECT_EQ(Trimmed(probe::TextAt(9, 20, 70)),
                  "F10 - EXIT Radio Programmer Program, Return to DOS");
        EXPECT_EQ(probe::TextAt(42, 2, 29), "Select Function Key F1 - F10.");
        EXPECT_EQ(probe::RowText(23),
                  " F1       F2       F3      F4      F5      F6      F7      F8      F9      F10  ");
        EXPECT_EQ(probe::TextAt(1, 24, 79),
                  "HELP   SERVICE    GET    CHANGE   PRINT                          SETUP     EXIT");
        EXPECT_EQ(probe::TextAt(72, 25, 9), "   TO DOS");
        // Writing the last cell of the screen can push everything up by one row. The H of HELP
        // still standing on row 24 shows that this did not happen.
        EXPECT_EQ(probe::TextAt(1, 24, 1), "H") << "nothing scrolled";
        // 0x70 is black on light grey, so the key captions reach right into the bottom right cell.
        EXPECT_EQ(probe::AttrAt(80, 25), 0x70);
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
}

TEST_F(ProgramTest, ExitPutsBackVideoModeScreenColourAndBothUarts) {
    WriteDefaultConfiguration();
    auto& pc = platform::Pc();
    // Mode, cursor, colour and port settings are all given values unlike those the program uses
    // itself, so finding them again at the end proves that they were restored.
    pc.video.SetMode(7);
    pc.video.SetCursor(4, 9);
    // Write takes the column first and SetCursor the row first, so both name the same cell. The
    // attribute 0x4E is background 4 with foreground 14.
    pc.video.Write(9, 4, {'A', 0x4E});  // red background under the cursor
    pc.video.SetCursorShape(1, 13);
    pc.com[0].SetLine(std::make_unique<QuietLine>());
    pc.com[1].SetLine(std::make_unique<QuietLine>());
    // The two ports get different values, so restoring one with the other's settings would be
    // noticed.
    ProgramUart(pc.com[0], 0x0180, 0x1B, 0x05);
    ProgramUart(pc.com[1], 0x0003, 0x07, 0x01);

    PastTitle();
    Then([&pc] {
        // While the program runs, the radio port idles at 9600 8N1.
        EXPECT_EQ(pc.com[0].Divisor(), 12);
        // 0x03 means eight data bits, one stop bit and no parity; the divisor 12 above is 115200 /
        // 9600.
        EXPECT_EQ(pc.com[0].LineControl(), 0x03);
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();

    EXPECT_EQ(pc.video.Mode(), 7);
    EXPECT_EQ(pc.video.CursorRow(), 0);
    EXPECT_EQ(pc.video.CursorCol(), 0);
    EXPECT_TRUE(pc.video.CursorVisible());
    // The border takes the background half of the attribute found at the start: 0x4E shifted right
    // by four bits is 4.
    EXPECT_EQ(pc.video.Border(), 4);
    // All 2000 cells must be blank in the old attribute. The assertion stops at the first wrong
    // one, so a failure does not print thousands of lines.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(pc.video.Read(col, row), (platform::Cell{' ', 0x4E})) << col << "," << row;
    EXPECT_EQ(pc.com[0].Divisor(), 0x0180);
    EXPECT_EQ(pc.com[0].LineControl(), 0x1B);
    EXPECT_EQ(pc.com[0].InterruptEnable(), 0x05);
    EXPECT_EQ(pc.com[1].Divisor(), 0x0003);
    EXPECT_EQ(pc.com[1].LineControl(), 0x07);
    EXPECT_EQ(pc.com[1].InterruptEnable(), 0x01);
}

TEST_F(ProgramTest, FirstStartWithoutConfigurationGoesThroughSetup) {
    // Each step adds its screen's name, so the comparison at the end checks the order as well as
    // the screens themselves.
    std::vector<std::string> seen;
    Then([&seen] {
        seen.push_back("setup");
        EXPECT_EQ(probe::TextAt(24, 8, 35), "SERVICE SOFTWARE CONFIGURATION MENU");
        EXPECT_EQ(probe::TextAt(2, 5, 5), "SETUP");
        EXPECT_EQ(probe::TextAt(2, 3, 4), "QX71") << "header model line drawn";
        probe::PushKey("F10");
    });
    Then([&seen] {
        seen.push_back("title");
        EXPECT_EQ(probe::TextAt(30, 8, 22), "RADIO SERVICE SOFTWARE");
        probe::PushKey("Enter");
    });
    Then([&seen] {
        seen.push_back("main");
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        EXPECT_EQ(probe::TextAt(2, 5, 39), std::string(39, ' ')) << "main menu path is empty";
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"setup", "title", "main"}));
    EXPECT_TRUE(shell::shellState.setupForced);
    // The path is a fixed field of 64 characters padded with blanks, so an unset one is not an
    // empty string.
    EXPECT_EQ(settings::settings.archivePath.view(), std::string(64, ' '));
    EXPECT_EQ(settings::settings.radioPort, 1);
    EXPECT_EQ(settings::settings.secondPort, 2);
    EXPECT_EQ(ui::colours.textColour, 14);
}

// A QX71.CFG that is there but holds no whole record is not a first start:
// a box says what is wrong with it before SETUP opens, the defaults are
// used, and the file is left as it was (nothing is saved here).
TEST_F(ProgramTest, ADamagedConfigurationIsSaidBeforeSetupAndKept) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int openFault;  // a DOS error for the open, or 0
        const char* line2;
    } cases[] = {
        {"short", std::vector<uint8_t>(100, 3), 0, "Holds 100 Of Its 212 Bytes."},
        {"one byte short", std::vector<uint8_t>(211, 3), 0, "Holds 211 Of Its 212 Bytes."},
        {"empty", {}, 0, "Is Empty."},
        {"unreadable", std::vector<uint8_t>(212, 3), platform::doserr::AccessDenied,
         "Cannot Be Read (DOS Error 5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to succeed, because without the file the round would test a first start instead
        // of a damaged file.
        ASSERT_EQ(platform::Pc().fs->WriteFileAtomic(services::kConfigFileName, c.bytes), 0);
        // Only the unreadable case has a fault. Its file has the full 212 bytes, so the message
        // can come only from the failed open and not from the length.
        if (c.openFault)
            platform::Pc().fs->InjectFault({platform::DosFs::Fault::Op::Open, services::kConfigFileName, c.openFault});
        std::vector<std::string> seen;
        Then([&seen, &c] {
            seen.push_back("box");
            EXPECT_TRUE(probe::ScreenHasCp437("Configuration File QX71.CFG"));
            EXPECT_TRUE(probe::ScreenHasCp437(c.line2));
            EXPECT_TRUE(probe::ScreenHasCp437("Defaults Are Used; The File Is Kept"));
            // The box must come while SETUP is not yet on the screen, as the user has to learn the
            // reason before the defaults appear.
            EXPECT_FALSE(probe::ScreenHasCp437("SERVICE SOFTWARE CONFIGURATION MENU")) << "SETUP before the box";
            probe::PushKey("F2");
        });
        Then([&seen] {
            // The name is added only if SETUP is really showing, so another screen at this point
            // makes the list at the end too short. Esc then leaves SETUP without saving.
            if (probe::TextAt(24, 8, 35) == "SERVICE SOFTWARE CONFIGURATION MENU") seen.push_back("setup");
            probe::PushKey("Esc");
        });
        PastTitle();
        ExitKeys();
        Run();
        EXPECT_EQ(seen, (std::vector<std::string>{"box", "setup"}));
        EXPECT_TRUE(shell::shellState.setupForced);
        EXPECT_EQ(ui::colours.textColour, 14) << "the defaults";
        std::vector<uint8_t> after;
        // The program's own open has met the injected fault, and this later read is expected to
        // work again.
        ASSERT_EQ(platform::Pc().fs->ReadWholeFile(services::kConfigFileName, after), 0);
        EXPECT_EQ(after, c.bytes) << "the file was overwritten";
    }
}

TEST_F(ProgramTest, UndefinedKeysGiveStatusSevenAndOneBeep) {
    WriteDefaultConfiguration();
    PastTitle();
    // Besides the three function keys without a menu text, the list has ordinary and extended keys
    // that the menu does not use.
    for (const char* key : {"F6", "F7", "F8", "Enter", "Tab", "Up"}) {
        const std::string name = key;
        // The steps run later, inside Run, when this round's variables are gone. The name is
        // therefore copied, and the counter lives in shared memory that both steps hold.
        auto beepsBefore = std::make_shared<uint64_t>(0);
        Then([name, beepsBefore] {
            *beepsBefore = probe::Beeps();
            probe::PushKey(name);
        });
        // Runs at the next wait, when the key has been dealt with. It pushes no key itself; the
        // next round's first step does, or ExitKeys after the last round.
        Then([name, beepsBefore] {
            EXPECT_EQ(probe::Beeps() - *beepsBefore, 1u) << name;
            EXPECT_EQ(probe::TextAt(42, 4, 33), "Key Not Defined.  See Menu Below.") << name;
            EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU") << name;
        });
    }
    ExitKeys();
    Run();
}

TEST_F(ProgramTest, TheSameStatusMessageIsDrawnOnceUntilAScreenIsEnteredOrLeft) {
    WriteDefaultConfiguration();
    PastTitle();
    Press({"F6"});
    Then([] {
        // TextAt counts from 1 and video.Write from 0, so column 42, row 4 here is the same cell
        // as (41, 3) below.
        EXPECT_EQ(probe::TextAt(42, 4, 3), "Key");
        // Mark the status line behind the program's back ...
        platform::Pc().video.Write(41, 3, {'#', 0x1F});
        probe::PushKey("F7");
    });
    Then([] {
        // ... the second status message 7 leaves it alone.
        EXPECT_EQ(probe::TextAt(42, 4, 3), "#ey");
        probe::PushKey("F9");
    });
    // Leaves SETUP. Entering or leaving a screen makes the program forget which status message it
    // drew last.
    Press({"F10"});
    Then([] {
        EXPECT_EQ(probe::TextAt(42, 4, 3), "   ") << "leaving setup emptied the status line";
        // The mark is set again, so that this time it must disappear: message 7 has to be drawn
        // anew although it was also the last one before SETUP.
        platform::Pc().video.Write(41, 3, {'#', 0x1F});
        probe::PushKey("F8");
    });
    Then([] {
        EXPECT_EQ(probe::TextAt(42, 4, 3), "Key") << "after a screen change it is drawn again";
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
}

TEST_F(ProgramTest, ChangeViewBeforeAnyCodeplugShowsItsBoxAndLoadsNothing) {
    WriteDefaultConfiguration();
    static int loads = 0;
    // A static keeps its value when the test is repeated in one process, so it is set back by
    // hand.
    loads = 0;
    // The loader would report success, so a count of zero means that the program did not even ask
    // for the editor.
    testsupport::TestLoader().result = [](int) {
        ++loads;
        return 0;
    };
    PastTitle();
    Press({"F4"});
    Then([] {
        EXPECT_EQ(probe::TextAt(30, 13, 23), "A CodePlug Must Be READ");
        EXPECT_EQ(probe::TextAt(31, 14, 21), "Via GET/SAVE Function");
        EXPECT_EQ(probe::TextAt(32, 15, 19), "Before CHANGE/VIEW.");
        // One blank row separates the text from the key row: three lines fill rows 13 to 15, so
        // the key stands on row 17.
        EXPECT_EQ(probe::TextAt(40, 17, 2), "F2");
        probe::PushKey("F2");
    });
    Then([] {
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
    EXPECT_EQ(loads, 0);
}

int serviceEntered = 0;
// Has the signature of a table entry, so it can be put straight into the module table.
void ServiceLeavingWithEsc(int labelSet) {
    ++serviceEntered;
    EXPECT_EQ(labelSet, 3);
    ui::lastKeyCode = ui::key::Leave;  // as an Esc deep inside leaves it
}

TEST_F(ProgramTest, SERVICEComesBackToTheMainMenuEvenWhenItLeftTheLeaveCode) {
    WriteDefaultConfiguration();
    static const services::ServiceModuleEntries table = {
        services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
        ServiceLeavingWithEsc, nullptr, nullptr, nullptr, nullptr};
    serviceEntered = 0;
    // Only module 1 loads. A request for another module would fail and open a box, which takes the
    // keys meant for the menu.
    testsupport::TestLoader().result = [](int module) { return module == 1 ? 0 : 1; };
    testsupport::TestLoader().table = [](int) -> const void* { return &table; };
    PastTitle();
    Press({"F2"});
    // The exit box leaves the same Leave code after QUIT, so one left over from the service must
    // be cleared, or the menu would end the program.
    Then([] {
        EXPECT_EQ(serviceEntered, 1);
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
    // Checked again after the run, which shows that coming back to the menu did not enter the
    // service a second time.
    EXPECT_EQ(serviceEntered, 1);
}

TEST_F(ProgramTest, ExitConfirmationInBothFormsAndItsAnswers) {
    WriteDefaultConfiguration();
    PastTitle();
    // Called directly, so that single passes of the main menu can be made below. The queued Enter
    // answers the title screen that it shows.
    ASSERT_TRUE(shell::StartUp());
    ui::lastKeyCode = ui::key::Neutral;

    struct Case {
        uint8_t state;
        const char* key;  // the key that opens the box
        std::array<const char*, 4> lines;
    };
    // States 1 and 2 give the short question and state 3 the warning about changes not saved. Esc
    // and F10 open the same box.
    const Case cases[] = {
        {1, "F10", {"Press F10 to Exit to DOS or", "Press F2 to Continue.", "", ""}},
        {2, "Esc", {"Press F10 to Exit to DOS or", "Press F2 to Continue.", "", ""}},
        {3, "F10",
         {"!!! WARNING !!!", "Codeplug Modifications Have", "NOT Been PROGRAMMED or SAVED",
          "And Will Be Lost."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " key " + c.key);
        // The state is set by hand; the box depends on this value, so no codeplug has to be read.
        codeplug::memory.codeplugState = c.state;
        const std::string open = c.key;
        Press({open});
        Then([&c] {
            int count = 0;
            for (int i = 0; i < 4; ++i) {
                const std::string want = c.lines[static_cast<std::size_t>(i)];
                // Empty entries are left out of the count, which decides further down where the
                // key row must be.
                if (want.empty()) continue;
                ++count;
                // The interior is 40 columns wide from column 21. A text of 27 characters gets 20
                // - 13 = 7 blanks and starts at column 28.
                EXPECT_EQ(Trimmed(probe::TextAt(21, 13 + i, 40)),
                          std::string(20 - want.size() / 2, ' ') + want)
                    << "line " << i + 1;
            }
            // Key row on the interior's last row, captions on the frame.
            const int keyRow = count == 4 ? 18 : 16;
            // Four lines fill rows 13 to 16 and put the keys on row 18; two lines end on row 14
            // and put them on row 16. A blank row lies between in both forms.
            EXPECT_EQ(probe::TextAt(22, keyRow, 38), "      F2                    F10       ");
            EXPECT_EQ(probe::TextAt(22, keyRow + 1, 38), "   CONTINUE                 QUIT      ");
            EXPECT_EQ(probe::TextAt(42, 2, 21), "Press F2 To Continue.");
            probe::PushKey("F2");
        });
        shell::MainMenuPass();  // opens the box, F2 answers it
        // Matters most for the row opened with Esc: the opening key must not count as leaving once
        // F2 has chosen to continue.
        EXPECT_NE(ui::lastKeyCode, ui::key::Leave);
        EXPECT_EQ(codeplug::memory.codeplugState, c.state) << "data untouched";

        Press({open});
        Press({"F10"});
        shell::MainMenuPass();
        EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);
        // The next round must not start with the Leave code that QUIT has just set.
        ui::lastKeyCode = ui::key::Neutral;
    }
    EXPECT_TRUE(AllStepsRun());
}

TEST_F(ProgramTest, EscTwoLevelsDownComesBackToTheMainMenuNotToDos) {
    WriteDefaultConfiguration();
    PastTitle();
    Press({"F9"});
    Then([] {
        EXPECT_EQ(probe::TextAt(2, 5, 5), "SETUP");
        probe::PushKey("F7");  // the colour screen below setup
    });
    // One Esc on the colour screen passes through SETUP as well, so the next wait is already the
    // main menu's.
    Press({"Esc"});
    Then([] {
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU") << "Esc went all the way up";
        EXPECT_EQ(ui::context.screenPath.view(), "");
        probe::PushKey("F9");
    });
    Then([] { probe::PushKey("F7"); });
    // The same way down again, but F10 closes only the colour screen and SETUP must be showing
    // next.
    Press({"F10"});
    Then([] {
        EXPECT_EQ(probe::TextAt(24, 8, 35), "SERVICE SOFTWARE CONFIGURATION MENU")
            << "F10 went one level up";
        probe::PushKey("Esc");
    });
    Then([] {
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
}

TEST_F(ProgramTest, NoMemoryForTheCodeplugRecordsEndsTheProgramCleanly) {
    WriteDefaultConfiguration();
    // 600 paragraphs of 16 bytes are 9600 bytes.
    platform::Pc().memory->SetSizeParagraphs(600);  // less than the two records need
    // Gives the screen a known colour before the start, which must fill it again after the program
    // ends.
    platform::Pc().video.Write(0, 0, {' ', 0x17});
    PastTitle();
    Then([] {
        EXPECT_EQ(probe::TextAt(27, 13, 28), "There Is Insufficient Memory");
        EXPECT_EQ(probe::TextAt(31, 14, 21), "To Use This Function.");
        probe::PushKey("F10");  // not taken
    });
    // Closes the box. No main menu keys follow, because the program ends here, after the title but
    // before the menu.
    Press({"F2"});
    EXPECT_EQ(Run(), 0);
    // Whatever was taken before the memory ran out must be given back too, so the full 600 are
    // free again.
    EXPECT_EQ(platform::Pc().memory->FreeParagraphs(), 600u) << "no block left taken";
    EXPECT_EQ(probe::AttrAt(40, 12), 0x17);
    EXPECT_TRUE(platform::Pc().video.CursorVisible());
}

TEST_F(ProgramTest, OutOfRangeStoredValuesStartWithoutHarm) {
    // Starts from the defaults, so that only the values changed below are out of range.
    services::ResetSettings(services::reset::All);
    auto& c = ui::colours;
    c.textColour = c.statusLineColour = c.messageLineColour = c.highlightColour = 255;
    c.screenOutlineColour = c.popupOutlineColour = 200;
    c.backgroundColour = 250;
    settings::settings.radioPort = 7;
    // A complete record is written, so the start goes to the title and not through SETUP, and the
    // odd values are really read back.
    ASSERT_EQ(services::WriteConfiguration(), 0);
    PastTitle();
    Then([] {
        EXPECT_EQ(probe::TextAt(37, 8, 9), "MAIN MENU");
        EXPECT_EQ(serial::driver.base, serial::kCom1Base) << "a port other than 2 is COM1";
        probe::PushKey("F10");
    });
    Press({"F10"});
    Run();
}

TEST_F(ProgramTest, ProgramInformationFieldsStandAtTheirPlaces) {
    // Fills the program's own texts, such as version and date, which the information page shows.
    help::SetIdentificationTexts();
    struct Case {
        const char* model;
        const char* band;
    };
    // The band follows from the third character: 4 gives UHF, 3 VHF and 1 LOW BAND, while 2 gives
    // none. In D4 the digit stands in second place, so that name and the empty one have no band
    // either.
    const Case cases[] = {{"D14KXB1234", "UHF"}, {"D13KXB", "VHF"}, {"D11", "LOW BAND"},
                          {"D12KXB", ""},        {"D4", ""},        {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The whole screen is cleared so that a longer model name from the round before cannot
        // show behind a shorter one. The work window is then selected because the fields are
        // placed relative to it.
        ui::SelectWindow(ui::win::Full);
        ui::ClearWindow();
        ui::SelectWindow(ui::win::Work);
        serial::identity.currentModel = c.model;
        serial::identity.currentSerial = "426ABC1234";
        serial::identity.radioSoftware = "R03";
        help::WriteProgramInformation();
        // The work area starts at screen column 2, row 7.
        EXPECT_EQ(probe::TextAt(23, 11, 5), " 0000");
        EXPECT_EQ(probe::TextAt(23, 12, 9), "R01.00.00");
        EXPECT_EQ(probe::TextAt(23, 13, 9), "04-Jul-90");
        // The 19 columns reach from 61 to 79, so anything left behind the model name would be
        // seen.
        EXPECT_EQ(Trimmed(probe::TextAt(61, 9, 19)), c.model);
        EXPECT_EQ(probe::TextAt(61, 10, 10), "426ABC1234");
        EXPECT_EQ(probe::TextAt(61, 11, 3), "R03");
        EXPECT_EQ(Trimmed(probe::TextAt(61, 13, 19)), c.band);
    }
}

}  // namespace
