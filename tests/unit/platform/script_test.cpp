/*
 * Feeds session scripts to the parser, runs the parsed commands against a small fake program on a
 * simulated PC, and then does the same through the launcher's command line. A script's text goes
 * through ParseScript into a list of commands; RunScriptSession plays them while the program runs,
 * and gives back a status with the output written to a file. Program, script and bench line meet
 * in the machine behind Pc(), so a test installs a machine before it touches the screen, the clock
 * or a serial port. The launcher tests leave that installation to RunLauncher and swap in the fake
 * program through its hooks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/launcher.h"
#include "platform/machine.h"
#include "platform/script.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using platform::Pc;

TEST(ScriptParser, MalformedLinesGiveTheirLineNumber) {
    struct Case {
        const char* script;
        int line;
    } cases[] = {
        {"bogus", 1},
        {"# fine\n\nkey F11", 3},
        {"key", 1},
        {"key \"ab\"", 1},
        {"key Enter Sideways", 1},
        {"type TEXT", 1},
        {"type \"unclosed", 1},
        {"type \"\xE2\x82\xAC\"", 1},  // no such character on the PC
        {"wait", 1},
        {"wait soon", 1},
        {"wait -1", 1},
        {"until \"x\" forever", 1},
        {"until x", 1},
        {"snap 1", 1},
        {"expect 0 1 \"x\"", 1},
        {"expect 81 1 \"x\"", 1},
        {"expect 1 26 \"x\"", 1},
        {"expect 79 1 \"xyz\"", 1},  // runs past the right edge
        {"expect 1 1 x", 1},
        {"expect-attr 1 1 1FF", 1},
        {"expect-attr 1 1 G1", 1},
        {"beeps many", 1},
        {"quit now", 1},
        {"monitor", 1},
        {"monitor TX", 1},
        {"adjust Up", 1},
        {"adjust Sideways \"TX\"", 1},
        {"adjust \"8\" \"TX\"", 1},
        {"adjust Up \"TX\" 0", 1},
        {"adjust Up \"TX\" many", 1},
        {"snap\r\nsnap\r\nkey \"\"", 3},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so a line number or message left by an earlier case can't
        // make a later one pass.
        std::vector<platform::ScriptCommand> cmds;
        platform::ScriptError err;
        EXPECT_FALSE(platform::ParseScript(c.script, cmds, err)) << c.script;
        EXPECT_EQ(err.line, c.line) << c.script;
        EXPECT_FALSE(err.message.empty()) << c.script;
    }
}

TEST(ScriptParser, CommandsAndTheirArguments) {
    const char* text =
        "# a session\n"
        "key F1 S-F1 \"8\" Enter   # trailing comment\n"
        "type \"A\\\"b\"\n"
        "wait 0.5\n"
        "until \"READ ───\"\n"
        "until \"Done\" 2\n"
        "expect 3 4 \"╔═\"\n"
        "expect-attr 80 25 1f\n"
        "expect-attr 1 1 0x70\n"
        "beeps 2\n"
        "snap\n"
        "quit\n";
    std::vector<platform::ScriptCommand> c;
    platform::ScriptError err;
    ASSERT_TRUE(platform::ParseScript(text, c, err)) << err.line << ": " << err.message;
    using K = platform::ScriptCommand::Kind;
    // An assertion that stops the test, as the checks below index up to c[10] and would read past
    // the end of a shorter list.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, K::Key);
    EXPECT_EQ(c[0].line, 2);
    // F1 is 0 and 3B, S-F1 is 0 and 54, then '8' and a CR: six bytes. The length is given because
    // the string starts with a zero byte, and the literal is split because "\x548" would be read
    // as one hex escape.
    EXPECT_EQ(c[0].keys, std::string("\0\x3B\0\x54" "8\r", 6));
    EXPECT_EQ(c[1].keys, "A\"b");
    // Seconds in the script become microseconds: 0.5 gives 500000.
    EXPECT_EQ(c[2].micros, 500000u);
    EXPECT_EQ(c[3].text, "READ ───");
    // An until without a limit of its own gets 60 seconds; the next one names 2 and gets 2000000.
    EXPECT_EQ(c[3].micros, 60000000u);
    EXPECT_EQ(c[4].micros, 2000000u);
    EXPECT_EQ(c[5].col, 3);
    EXPECT_EQ(c[5].row, 4);
    // The attribute is read as hex in either case, with or without 0x: "1f" gives 1F and "0x70"
    // gives 70.
    EXPECT_EQ(c[6].value, 0x1F);
    EXPECT_EQ(c[7].value, 0x70);
    EXPECT_EQ(c[8].value, 2);
    EXPECT_EQ(c[10].kind, K::Quit);
}

// Each command with the fewest and the most arguments it takes: the kind
// it becomes and what it keeps of them.
TEST(ScriptParser, EachCommandAtItsArgumentBounds) {
    using K = platform::ScriptCommand::Kind;
    // The long key line gives 26 bytes: eleven keys before F10 take two bytes when extended, F10
    // two more, and Tab and Bksp one each. "abc" at column 78 ends exactly in column 80, the last
    // that fits. An adjust without a count may press 200 times.
    struct Case {
        const char* line;
        K kind;
        std::string keys, text;
        uint64_t micros;
        int value;
    } cases[] = {
        {"key Esc", K::Key, "\x1b", "", 0, 0},
        {"key Up Down Left Right Home End PgUp PgDn Ins Del Tab S-Tab Bksp F10", K::Key,
         std::string("\0\x48\0\x50\0\x4B\0\x4D\0\x47\0\x4F\0\x49\0\x51\0\x52\0\x53\t\0\x0F\b\0\x44", 26),
         "", 0, 0},
        {"type \"ab c\"", K::Type, "ab c", "", 0, 0},
        {"wait 0", K::Wait, "", "", 0, 0},
        {"until \"x\"", K::Until, "", "x", 60000000u, 0},
        {"until \"x\" 0.25", K::Until, "", "x", 250000u, 0},
        {"snap", K::Snap, "", "", 0, 0},
        {"quit", K::Quit, "", "", 0, 0},
        {"expect 78 25 \"abc\"", K::Expect, "", "abc", 0, 0},
        {"expect-attr 1 1 0", K::ExpectAttr, "", "", 0, 0},
        {"beeps 0", K::Beeps, "", "", 0, 0},
        {"monitor \"TX 40\"", K::Monitor, "", "TX 40", 0, 0},
        {"adjust Up \"TX 40\"", K::Adjust, std::string("\0\x48", 2), "TX 40", 0, 200},
        {"adjust PgDn \"dev 3.0\" 100000", K::Adjust, std::string("\0\x51", 2), "dev 3.0", 0, 100000},
    };
    for (const Case& c : cases) {
        std::vector<platform::ScriptCommand> cmds;
        platform::ScriptError err;
        ASSERT_TRUE(platform::ParseScript(c.line, cmds, err)) << c.line << ": " << err.message;
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        EXPECT_EQ(cmds[0].kind, c.kind) << c.line;
        EXPECT_EQ(cmds[0].keys, c.keys) << c.line;
        EXPECT_EQ(cmds[0].text, c.text) << c.line;
        EXPECT_EQ(cmds[0].micros, c.micros) << c.line;
        EXPECT_EQ(cmds[0].value, c.value) << c.line;
    }
}

// A small program for the session to drive: a title, a beep for every key
// that is not Enter, and a "transfer" after F2 whose text stands on the
// screen only while it runs.
void Put(int col, int row, const std::string& text, uint8_t attr = 0x07) {
    // One byte fills one cell, so the text must be in the PC's own codes, not UTF-8. Nothing wraps
    // or clips here: the caller keeps the text inside the row. Columns and rows count from 0,
    // while scripts count from 1, so row 1 here is row 2 in an expect.
    for (std::size_t i = 0; i < text.size(); ++i)
        Pc().video.Write(col + static_cast<int>(i), row, {static_cast<uint8_t>(text[i]), attr});
}

// Returns only on F10 (status 0) or 'q' (status 3). Otherwise it goes back to wait for a key, so a
// script that runs out while it waits relies on the session to end the run.
int FakeProgram() {
    Put(0, 0, "FAKE PROGRAM", 0x1F);
    for (;;) {
        uint8_t c = Pc().keyboard->ReadChar();
        if (c == 0) {
            // An extended key comes as a zero and then its scan code. The second byte must be
            // taken here: left for the next round, the 3C of F2 would pass for '<' and beep.
            c = Pc().keyboard->ReadChar();
            if (c == platform::scan::F10) return 0;
            if (c == 0x3C) {
                Put(0, 10, "Reading block");
                // A hundred sleeps of 10 ms make one second on the machine's clock, the time in
                // which a script can find "Reading block" on the screen.
                for (int i = 0; i < 100; ++i) Pc().clock->SleepMicros(10000);
                // Padded to the 13 characters of "Reading block", so that no tail of the old text
                // is left behind it.
                Put(0, 10, "Done         ");
            }
            // Other extended keys do nothing and don't beep, nor does F2 after its transfer.
            continue;
        }
        if (c == '\r') {
            Put(0, 1, "ENTER");
            continue;
        }
        if (c == 'q') return 3;
        Pc().speaker.Beep();
        // Each character goes to the same cell, so after "ab" only the 'b' is left to expect.
        Put(0, 2, std::string(1, static_cast<char>(c)));
    }
}

// A line whose bench instrument counts the beeps so far.
class BeepCountingLine : public platform::SerialLine {
public:
    bool Present() override { return true; }
    void Configure(uint16_t, uint8_t) override {}
    void Transmit(uint8_t) override {}
    bool Receive(uint8_t&, uint8_t&) override { return false; }
    bool WaitForInput(uint64_t) override { return false; }
    // Worked out anew at each call from the speaker's running total. A beeps line in a script
    // doesn't set that total back: after three beeps a second adjust to "beeps 3" presses nothing,
    // and the beeps line after it counts 0.
    std::string BenchReading() override { return "beeps " + std::to_string(Pc().speaker.Count()); }
};

// Returns the session's status and replaces `output` with what the session wrote.
int RunText(const std::string& text, std::string& output) {
    std::vector<platform::ScriptCommand> cmds;
    platform::ScriptError err;
    // Not an ASSERT, which can only be used in a function that returns void; a script that fails
    // to parse is reported and the run goes on.
    EXPECT_TRUE(platform::ParseScript(text, cmds, err)) << err.message;
    // A new machine for each session, so that screen and beep count start afresh. The line is
    // plugged in afterwards, as it belongs to the machine just installed.
    platform::InstallMachine(platform::MakeTestMachine());
    Pc().com[0].SetLine(std::make_unique<BeepCountingLine>());
    std::FILE* out = std::tmpfile();
    const int status = platform::RunScriptSession(cmds, FakeProgram, out);
    // The stream was just written to; C requires a repositioning before it is read, and the
    // reading has to start at the top.
    std::rewind(out);
    output.clear();
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) output.append(buf, n);
    std::fclose(out);
    return status;
}

TEST(ScriptSession, OutcomesOfSessions) {
    // An expect reads as many cells as its text is long: "FAKER" against the title finds "FAKE "
    // with the blank. The beeps case sounds two in all, but only one since the first beeps line,
    // so its second check fails with 1.
    struct Case {
        const char* what;
        const char* script;
        int status;
        const char* inOutput;
    } cases[] = {
        {"all checks hold", "expect 1 1 \"FAKE\"\nexpect-attr 1 1 1F\nkey Enter\nexpect 1 2 \"ENTER\"\n"
                            "type \"ab\"\nbeeps 2\nexpect 1 3 \"b\"\nkey F10\n", 0, ""},
        {"a wrong text", "expect 1 1 \"FAKER\"\nkey F10\n", 1, "script line 1: expect 1 1 \"FAKER\": found \"FAKE \""},
        {"a wrong attribute", "expect-attr 1 1 07\n", 1, "found 1F"},
        {"beeps count since the last beeps line", "type \"x\"\nbeeps 1\ntype \"y\"\nbeeps 2\n", 1,
         "script line 4: beeps 2: 1 sounded"},
        {"a text seen only during the transfer", "key F2\nuntil \"Reading block\" 5\nuntil \"Done\" 5\nkey F10\n", 0, ""},
        {"until gives up", "until \"Never\" 3\n", 1, "not on the screen"},
        {"program ends with lines left", "key F10\nexpect 1 1 \"FAKE\"\n", 1, "before script line 2"},
        {"quit ends early", "quit\nexpect 1 1 \"nothing\"\n", 0, ""},
        {"script ends while the program waits", "expect 1 1 \"FAKE\"\n", 0, ""},
        {"snap prints the screen", "snap\nsnap\n", 0, "--- snap 2 ---\nFAKE PROGRAM"},
        {"the monitor reads", "monitor \"beeps 0\"\ntype \"x\"\nmonitor \"beeps 1\"\nkey F10\n", 0, ""},
        {"the monitor reads something else", "monitor \"TX 40\"\n", 1,
         "script line 1: monitor \"TX 40\": the monitor reads \"beeps 0\""},
        {"adjust presses until the monitor reads", "adjust Bksp \"beeps 3\"\nbeeps 3\nadjust Bksp \"beeps 3\"\n"
                                                   "beeps 0\nkey F10\n", 0, ""},
        {"adjust gives up", "adjust Bksp \"beeps 9\" 4\n", 1, "not \"beeps 9\", after 4 presses"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunText(c.script, output), c.status) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.inOutput), std::string::npos) << c.what << "\n" << output;
        // A failed session also prints the screen, so the reader sees what the program showed at
        // that moment.
        if (c.status == 1) {
            EXPECT_NE(output.find("--- screen ---"), std::string::npos) << c.what;
        }
    }
}

// A session that ends while the program is in the middle of its work stops
// the program where it is: nothing is thrown through the program's frames
// (which would run their clean-ups, or be caught and let the program go on),
// and the status comes back all the same.
bool programSawAnUnwind = false;
// An exception thrown through the program to stop it would end up in this catch-all, set the flag
// and return 9, a status that no case expects.
int ProgramThatCatchesEverything() {
    try {
        return FakeProgram();
    } catch (...) {
        programSawAnUnwind = true;
        return 9;
    }
}

TEST(ScriptSession, EndingMidProgramUnwindsNothing) {
    // One case for each way a session ends early: quit, the last line done, a failed check, and a
    // limit that runs out. The last falls inside F2's transfer, when the program is sleeping and
    // not waiting for a key.
    const struct {
        const char* what;
        const char* script;
        int status;
    } cases[] = {
        {"quit at a key wait", "key Enter\nquit\n", 0},
        {"the script runs out", "expect 1 1 \"FAKE\"\n", 0},
        {"a failed check", "expect 1 1 \"NOPE\"\n", 1},
        {"until gives up during the transfer", "key F2\nuntil \"Never\" 1\n", 1},
    };
    for (const auto& c : cases) {
        std::vector<platform::ScriptCommand> cmds;
        platform::ScriptError err;
        ASSERT_TRUE(platform::ParseScript(c.script, cmds, err)) << err.message;
        platform::InstallMachine(platform::MakeTestMachine());
        Pc().com[0].SetLine(std::make_unique<BeepCountingLine>());
        // Cleared for each case, so that an unwind is charged to the session that caused it.
        programSawAnUnwind = false;
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(platform::RunScriptSession(cmds, ProgramThatCatchesEverything, out), c.status) << c.what;
        std::fclose(out);
        EXPECT_FALSE(programSawAnUnwind) << c.what;
    }
}

TEST(ScriptSession, WaitLetsProgramTimePass) {
    std::string output;
    platform::InstallMachine(platform::MakeTestMachine());
    std::vector<platform::ScriptCommand> cmds;
    platform::ScriptError err;
    ASSERT_TRUE(platform::ParseScript("wait 5\nkey F10\n", cmds, err));
    const uint64_t before = Pc().clock->NowMicros();
    EXPECT_EQ(platform::RunScriptSession(cmds, FakeProgram, stdout), 0);
    const uint64_t spent = Pc().clock->NowMicros() - before;
    // The wait must take its full 5 seconds of the machine's clock; the upper bound leaves a tenth
    // of a second for the key and the program's end.
    EXPECT_GE(spent, 5000000u);
    EXPECT_LT(spent, 5100000u);
}

TEST(ScriptSession, SnapRowsAreExactly80Characters) {
    platform::InstallMachine(platform::MakeTestMachine());
    // C9 and BB are the double-line corners of CP437. Each takes three bytes in UTF-8, so the 80
    // characters of the row come to 3 + 78 + 3 = 84 bytes.
    Pc().video.Write(0, 0, {0xC9, 0x07});
    Pc().video.Write(79, 0, {0xBB, 0x07});
    Pc().video.Write(1, 0, {0x00, 0x07});
    const std::string row = platform::ScreenRowText(Pc().video, 0);
    EXPECT_EQ(row.substr(0, 3), "╔");
    EXPECT_EQ(row.substr(3, 1), " ");  // code 0 shows as a blank
    EXPECT_EQ(row.substr(row.size() - 3), "╗");
    EXPECT_EQ(row.size(), 3u + 78u + 3u);
}

// The launcher, run whole, with a script and the fake program.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the name it made in place of the six X's.
        char pattern[] = "/tmp/qx71-launch-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(std::vector<std::string> args) {
        // The program name goes in before the pointers are taken: an insert after that could move
        // the strings and leave argv pointing at nothing. The null at the end is as main gets it,
        // and isn't counted in argc.
        args.insert(args.begin(), "qx71");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        platform::LauncherHooks hooks;
        hooks.program = FakeProgram;
        return platform::RunLauncher(static_cast<int>(args.size()), argv.data(), hooks);
    }
    std::string Script(const std::string& text) {
        const std::string path = dir_ + "/s.qxs";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the launcher opens it. The path is the same for each call: a second script
        // replaces the first, so run one before writing the next.
        std::ofstream(path) << text;
        return path;
    }
    std::string dir_;
};

TEST_F(LauncherTest, ScriptedSessionThroughTheLauncher) {
    const std::string ok = Script(
        "# through the launcher\n"
        "expect 1 1 \"FAKE PROGRAM\"\n"
        "expect-attr 1 1 1F\n"
        "beeps 0\n"
        "type \"z\"\n"
        "beeps 1\n"
        "expect 1 3 \"z\"\n"
        "key F10\n");
    EXPECT_EQ(Run({"--script", ok, "--virtual-time", "--lpt1", "none", "--drive", "C=" + dir_}), 0);
    // The machine the launcher installed is still there after it returns, which lets the test look
    // at its clock and drives.
    EXPECT_TRUE(Pc().clock->IsVirtual());
    EXPECT_TRUE(Pc().fs->DirectoryExists("C:\\"));

    const std::string bad = Script("expect-attr 1 1 07\nkey F10\n");
    EXPECT_EQ(Run({"--script", bad, "--virtual-time", "--lpt1", "none"}), 1);

    // The good first line doesn't run: the whole script is parsed before the session starts.
    // Status 2 means refused, where 1 means a check failed.
    const std::string malformed = Script("key F10\nexpect 1 1 FAKE\n");
    EXPECT_EQ(Run({"--script", malformed, "--virtual-time"}), 2);
    EXPECT_EQ(Run({"--script", dir_ + "/none.qxs"}), 2);
}

// A script with a malformed line is refused before the program starts:
// status 2 and one line on stderr naming the file, the line and what is
// wrong with it, in the words of the command the line names.
TEST_F(LauncherTest, AMalformedLineIsRefusedWithItsPlace) {
    struct Case {
        const char* text;
        const char* said;  // after "qx71: FILE "
    } cases[] = {
        {"bogus", "line 1: unknown command bogus"},
        {"\"key\" F1", "line 1: a line starts with a command, not a text"},
        {"snap\nkey", "line 2: key: no key named"},
        {"snap 1", "line 1: snap: wrong number of arguments"},
        {"quit now", "line 1: quit: wrong number of arguments"},
        {"type", "line 1: type: wrong number of arguments"},
        {"type text", "line 1: type: the text must be in double quotes"},
        {"wait 1 2", "line 1: wait: wrong number of arguments"},
        {"until \"x\" 1 2", "line 1: until: wrong number of arguments"},
        {"until \"x\" soon", "line 1: until: not a number of seconds: soon"},
        {"expect 1 1", "line 1: expect: wrong number of arguments"},
        {"expect 1 1 x", "line 1: expect: the text must be in double quotes"},
        {"expect-attr 1 26 07", "line 1: expect-attr: column 1-80 and row 1-25 expected"},
        {"expect-attr 1 1 \"07\"", "line 1: expect-attr: not a hex byte: 07"},
        {"beeps", "line 1: beeps: wrong number of arguments"},
        {"beeps -1", "line 1: beeps: not a count: -1"},
        {"monitor TX", "line 1: monitor: the reading must be in double quotes"},
        {"adjust Up", "line 1: adjust: wrong number of arguments"},
        {"adjust Up \"TX\" 5 6", "line 1: adjust: wrong number of arguments"},
        {"adjust Up TX", "line 1: adjust: the reading must be in double quotes"},
    };
    for (const Case& c : cases) {
        // The added line is well formed, so the complaint has to come from the case's own text.
        const std::string path = Script(std::string(c.text) + "\nkey F10\n");
        testing::internal::CaptureStderr();
        const int status = Run({"--script", path, "--virtual-time", "--lpt1", "none"});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.text;
        // Compared whole, not searched, so a second line on stderr or a changed word fails the
        // case.
        EXPECT_EQ(said, "qx71: " + path + " " + c.said + "\n") << c.text;
    }
}

TEST_F(LauncherTest, OptionsAndTheirRefusals) {
    struct Case {
        std::vector<std::string> args;
        // 0 to go on, 1 for --help and --version, 2 for a refusal. A value may follow its option
        // as the next argument or after '='; a plain switch such as --slow-bus takes none.
        int parsed;
    } cases[] = {
        {{}, 0},
        {{"--help"}, 1},
        {{"--version"}, 1},
        {{"--com1", "sim:radio.img", "--com2=none", "--slow-bus", "--bus-trace"}, 0},
        {{"--drive", "D=" + dir_, "--removable", "D"}, 0},
        {{"--drive", "D=" + dir_ + "/missing"}, 2},
        {{"--drive", "D"}, 2},
        {{"--removable", "E"}, 2},  // not mapped
        {{"--com1"}, 2},
        {{"--slow-bus=yes"}, 2},
        {{"--frobnicate"}, 2},
        {{"-x"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "qx71");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        platform::LaunchOptions o;
        std::string error;
        EXPECT_EQ(platform::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.parsed)
            << (c.args.empty() ? "" : c.args[0]) << ": " << error;
        // An error text comes with a refusal and only then; --help and --version leave it empty.
        EXPECT_EQ(error.empty(), c.parsed != 2);
    }
    // Defaults, and what the options fill in.
    std::vector<std::string> args = {"qx71", "--com1", "sim", "--radio-fault", "noecho", "--radio-fault",
                                     "nak:3", "--slow-bus"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    platform::LaunchOptions o;
    std::string error;
    ASSERT_EQ(platform::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), o, error), 0);
    EXPECT_EQ(o.machine.com1, "sim");
    // Not given on this command line, so this is the default, as is the printer below.
    EXPECT_EQ(o.machine.com2, "/dev/ttyS1");
    EXPECT_EQ(o.machine.lpt1, "file:QX71.PRN");
    EXPECT_TRUE(o.machine.slowBus);
    // Each --radio-fault adds to the list; a later one doesn't replace the one before.
    EXPECT_EQ(o.machine.radioFaults.size(), 2u);
    // Without a --drive the program still gets one: C, on the current folder.
    ASSERT_EQ(o.drives.size(), 1u);
    EXPECT_EQ(o.drives[0].first, 'C');
    EXPECT_EQ(o.drives[0].second, ".");

    EXPECT_EQ(Run({"--drive", "C=" + dir_ + "/nope"}), 2);
    EXPECT_EQ(Run({"--lpt1", "file:" + dir_ + "/nope/x.prn"}), 2);
    EXPECT_EQ(Run({"--lpt1", "printer"}), 2);
    // A file printer in a folder that cannot be written: refused at start
    // with one line on stderr, before any screen.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--lpt1", "file:/proc/QX71.PRN"}), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    // The end of the line is the system's own text for the error that creating a file in /proc
    // gives, even to root.
    EXPECT_EQ(said, "qx71: --lpt1 file:/proc/QX71.PRN: /proc/QX71.PRN cannot be written: No such file or directory\n");
}

}  // namespace
