// The help viewer on the test machine: a help file built by the compiler is
// put on drive C:, keys are given one at a time when the viewer waits for
// one, and the screen is looked at each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "help_screens/help.h"
#include "help/help_compiler.h"
#include "help/help_file.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "print/printer_output.h"
#include "serial/radio_identity.h"
#include "settings/settings.h"
#include "support/screen_probe.h"
#include "support/test_machine.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "ui/ui_state.h"

namespace {

// Gives the next key only once a key read has begun (every key read first
// flushes type-ahead), so a key is never taken by the printer's F10 poll;
// keeps the screen as it was each time a key was given.
class StepKeyboard : public platform::Keyboard {
public:
    explicit StepKeyboard(platform::Clock* clock) : clock_(clock) {}
    void Push(std::string_view name) {
        // Reuse the probe's key names through a throw-away queue.
        platform::QueueKeyboard q(nullptr);
        std::vector<uint8_t> bytes;
        auto* saved = platform::Pc().keyboard.release();
        platform::Pc().keyboard.reset(&q);
        probe::PushKey(name);
        while (!q.Empty()) bytes.push_back(q.ReadChar());
        platform::Pc().keyboard.release();
        platform::Pc().keyboard.reset(saved);
        keys_.push_back(bytes);
    }
    bool KeyReady() override {
        if (!current_.empty()) return true;
        if (armed_ && !keys_.empty()) {
            std::vector<std::string> rows;
            for (int r = 1; r <= 25; ++r) rows.push_back(probe::Cp437Row(r));
            screens.push_back(rows);
            beeps.push_back(probe::Beeps());
            current_.assign(keys_.front().begin(), keys_.front().end());
            keys_.pop_front();
            armed_ = false;
            return true;
        }
        clock_->SleepMicros(10000);
        if (++idle_ > 200000) throw std::runtime_error("the program waited for a key the test did not give");
        return false;
    }
    uint8_t ReadChar() override {
        while (current_.empty()) KeyReady();
        idle_ = 0;
        uint8_t c = current_.front();
        current_.pop_front();
        return c;
    }
    bool DiscardKey() override {
        armed_ = true;
        return false;
    }
    bool AllUsed() const { return keys_.empty() && current_.empty(); }

    std::vector<std::vector<std::string>> screens;  // rows 1-25 when key i was given
    std::vector<uint64_t> beeps;                    // beeps so far when key i was given

private:
    platform::Clock* clock_;
    std::deque<std::vector<uint8_t>> keys_;
    std::deque<uint8_t> current_;
    bool armed_ = false;
    long idle_ = 0;
};

// A printer that keeps what it was sent and is always ready.
class KeepingPrinter : public platform::Printer {
public:
    uint8_t PrintByte(uint8_t ch) override {
        bytes.push_back(ch);
        return platform::prn::Ready;
    }
    uint8_t Status() override { return platform::prn::Ready; }
    std::vector<uint8_t> bytes;
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe::ResetMachine();
        auto& pc = platform::Pc();
        if (!pc.fs) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("qx71-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(dir_);
            pc.fs = std::make_unique<platform::DosFs>();
            pc.fs->MapDrive('C', dir_.string());
        }
        if (!pc.memory) pc.memory = std::make_unique<platform::MemoryPool>();
        pc.printer = std::make_unique<KeepingPrinter>();
        auto kb = std::make_unique<StepKeyboard>(pc.clock.get());
        keys_ = kb.get();
        pc.keyboard = std::move(kb);
        help::helpState.Reset();
        print::printState.Reset();
        ui::lastKeyCode = ui::key::Neutral;
    }
    void TearDown() override {
        platform::InstallMachine(platform::MakeTestMachine());
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    void WriteHelpFile(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(platform::Pc().fs->WriteFileAtomic("QX71.HLP", bytes), 0);
    }
    void WriteHelpSource(const std::string& text) {
        std::vector<help::HelpSource> src{{"t.txt", text}};
        auto r = help::CompileHelp(src);
        ASSERT_TRUE(r.ok()) << r.errors.front();
        WriteHelpFile(r.bytes);
    }
    void Keys(std::initializer_list<std::string_view> names) {
        for (auto n : names) keys_->Push(n);
    }
    // Row r (1-25) of the screen when key i (from 0) was given.
    std::string At(std::size_t i, int row, int col = 1, int len = -1) {
        EXPECT_LT(i, keys_->screens.size());
        if (i >= keys_->screens.size()) return {};
        std::string s = keys_->screens[i][static_cast<std::size_t>(row - 1)];
        return len < 0 ? s.substr(static_cast<std::size_t>(col - 1))
                       : s.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
    }
    std::vector<uint8_t>& Printed() {
        return dynamic_cast<KeepingPrinter&>(*platform::Pc().printer).bytes;
    }

    StepKeyboard* keys_ = nullptr;
    std::filesystem::path dir_;
};

// A chapter index and a three-page topic.
const char* kBook =
    "@topic 3000\nCHAPTER THREE INDEX\n"
    "@topic 3300\nFIRST PAGE\nmore\n@page\nSECOND PAGE\n@page\nTHIRD PAGE\n"
    "@topic 1300\nKEYBOARD PAGE\n"
    "@topic 3700\nONLY PAGE\n";

TEST_F(HelpViewerTest, PagesForwardAndBackAndF1GoesToTheChapterIndexAndBack) {
    WriteHelpSource(kBook);
    Keys({"PgDn", "PgDn", "PgDn", "PgUp", "F1", "F1", "F1", "F10"});
    help::ShowHelp(3300, 3);
    ASSERT_TRUE(keys_->AllUsed());
    // Key 0 was given on page 1: the indicator in the path window (screen
    // row 4 from column 2), the text from work-area row 1 after one blank.
    EXPECT_EQ(At(0, 4, 2, 15), "Page = 01 of 03");
    EXPECT_EQ(At(0, 7, 2, 12), " FIRST PAGE ");
    EXPECT_EQ(At(0, 8, 2, 6), " more ");
    EXPECT_EQ(At(1, 4, 2, 15), "Page = 02 of 03");
    EXPECT_EQ(At(1, 7, 2, 13), " SECOND PAGE ");
    EXPECT_EQ(At(1, 8, 2, 6), "      ");  // the page before was cleared
    EXPECT_EQ(At(2, 7, 2, 12), " THIRD PAGE ");
    // PgDn on the last page beeps and stays.
    EXPECT_EQ(keys_->beeps[3], keys_->beeps[2] + 1);
    EXPECT_EQ(At(3, 7, 2, 12), " THIRD PAGE ");
    EXPECT_EQ(At(4, 7, 2, 13), " SECOND PAGE ");  // PgUp
    EXPECT_EQ(At(5, 7, 2, 12), " THIRD PAGE ");   // F1 = next page
    // F1 on the last page: the chapter index, a single page.
    EXPECT_EQ(At(6, 7, 2, 21), " CHAPTER THREE INDEX ");
    EXPECT_EQ(At(6, 4, 2, 16), std::string(16, ' '));
    EXPECT_EQ(At(6, 2, 42, 27), "Press F10 To Return To Menu");
    // F1 there: back to the topic asked for, page 1.
    EXPECT_EQ(At(7, 7, 2, 12), " FIRST PAGE ");
    EXPECT_EQ(At(7, 4, 2, 15), "Page = 01 of 03");
    // The help context's path while it ran.
    EXPECT_NE(At(0, 5, 2).find(":HELP"), std::string::npos);
    EXPECT_EQ(help::helpState.chapterBase, 0);
}

TEST_F(HelpViewerTest, SinglePageBeepsOnPagingAndTheScreenComesBack) {
    WriteHelpSource(kBook);
    // What the caller had on the screen and the message line.
    ui::messageLines.line1 = "Caller prompt";
    ui::ShowPrompt(-1);
    for (int r = 6; r <= 21; ++r)
        for (int c = 1; c <= 79; ++c)
            platform::Pc().video.Write(c - 1, r - 1, {static_cast<uint8_t>('a' + (r + c) % 26), 0x1E});
    auto before = probe::Snapshot();
    Keys({"PgDn", "PgUp", "F10"});
    help::ShowHelp(3700, 3);
    EXPECT_EQ(At(0, 7, 2, 11), " ONLY PAGE ");
    EXPECT_EQ(At(0, 2, 42, 27), "Press F10 To Return To Menu");
    EXPECT_EQ(keys_->beeps[2], keys_->beeps[0] + 2);
    auto after = probe::Snapshot();
    for (int r = 6; r <= 21; ++r)
        for (int c = 1; c <= 79; ++c)
            EXPECT_EQ(after[(r - 1) * 80 + (c - 1)], before[(r - 1) * 80 + (c - 1)]) << "col " << c << " row " << r;
    EXPECT_EQ(ui::messageLines.line1.view(), "Caller prompt");
    EXPECT_EQ(probe::TextAt(42, 2, 13), "Caller prompt");
    EXPECT_EQ(ui::lastKeyCode, ui::key::Neutral);
}

TEST_F(HelpViewerTest, KeyboardHelpProgramInformationAndHome) {
    WriteHelpSource(std::string(kBook) + "@topic 1901\nPROGRAM INFO\n");
    serial::identity.currentSerial = "426ABC1234";
    Keys({"F2", "Home", "F9", "F10"});
    help::ShowHelp(3300, 3);
    serial::identity = serial::RadioIdentity{};
    EXPECT_EQ(At(1, 7, 2, 15), " KEYBOARD PAGE ");
    EXPECT_EQ(At(2, 7, 2, 12), " FIRST PAGE ");
    EXPECT_EQ(At(3, 7, 2, 14), " PROGRAM INFO ");
    // The program information page alone carries the fields (the serial at
    // column 60 of the work area's row 4).
    EXPECT_EQ(At(3, 10, 61, 10), "426ABC1234");
    EXPECT_EQ(At(2, 10, 61, 10), std::string(10, ' '));
}

TEST_F(HelpViewerTest, ShiftF1OpensTheChapterIndexDirectly) {
    WriteHelpSource(kBook);
    ui::lastKeyCode = ui::key::ShiftF1;
    Keys({"F10"});
    help::ShowHelp(3300, 3);
    EXPECT_EQ(At(0, 7, 2, 21), " CHAPTER THREE INDEX ");
}

TEST_F(HelpViewerTest, MissingFileEndsHelpAtOnce) {
    // No help file, and no keys: help must not wait for one.
    help::ShowHelp(1000, 3);
    // The message stays on the caller's screen after help has gone.
    EXPECT_EQ(probe::TextAt(42, 4, 20), "Help File Not Found.");
    EXPECT_EQ(ui::lastKeyCode, ui::key::Neutral);
    // The squelch-code help too.
    ui::ShowStatus(0);
    help::ShowHelp(2660, 3);
    EXPECT_EQ(probe::TextAt(42, 4, 20), "Help File Not Found.");
}

TEST_F(HelpViewerTest, MissingTopicSaysSoAndEscThenGoesToTheMainMenu) {
    WriteHelpSource(kBook);
    Keys({"Esc"});
    uint64_t start = probe::Beeps();
    uint64_t t0 = platform::Pc().clock->NowMicros();
    help::ShowHelp(5000, 3);
    ASSERT_EQ(keys_->screens.size(), 1u);
    EXPECT_EQ(At(0, 4, 42, 18), "No HELP Available.");
    // The viewer's beep and pause, then help's own beep before its key.
    EXPECT_EQ(keys_->beeps[0], start + 2);
    EXPECT_GE(platform::Pc().clock->NowMicros() - t0, 1000000u);
    EXPECT_TRUE(ui::context.leftWithEscFlag);
    EXPECT_EQ(ui::lastKeyCode, ui::key::Leave);
}

TEST_F(HelpViewerTest, EscInsideTheViewerEndsHelpLikeF10) {
    WriteHelpSource(kBook);
    Keys({"Esc"});
    help::ShowHelp(3300, 3);
    EXPECT_FALSE(ui::context.leftWithEscFlag);
    EXPECT_EQ(ui::lastKeyCode, ui::key::Neutral);
}

TEST_F(HelpViewerTest, SquelchHelpHasItsOwnPathAndOnlyF1F10Esc) {
    WriteHelpSource("@topic 2660\nSQUELCH TEXT\n@topic 1300\nKEYBOARD PAGE\n");
    ui::SetActivity(ui::activity::Service);
    Keys({"F10"});
    help::ShowHelp(2660, 3);
    EXPECT_NE(At(0, 5, 2).find(":SQUELCH"), std::string::npos);
    EXPECT_EQ(At(0, 7, 2, 14), " SQUELCH TEXT ");
    EXPECT_EQ(At(0, 24, 1, 4), "HELP");  // label set 15 of SERVICE
    EXPECT_EQ(At(0, 24, 76, 4), "EXIT");

    // Without its topic in the file: after "No HELP Available." only F1
    // (look again), F10 and Esc do anything; F2 is not keyboard help here.
    WriteHelpSource("@topic 1300\nKEYBOARD PAGE\n");
    keys_->screens.clear();
    keys_->beeps.clear();
    Keys({"F2", "F9", "F1", "Esc"});
    help::ShowHelp(2660, 3);
    ASSERT_TRUE(keys_->AllUsed());
    ASSERT_EQ(keys_->screens.size(), 4u);
    EXPECT_EQ(At(1, 4, 42, 18), "No HELP Available.");
    EXPECT_EQ(keys_->beeps[1], keys_->beeps[0] + 1);  // F2: a beep, nothing shown
    EXPECT_EQ(keys_->beeps[2], keys_->beeps[1] + 1);  // F9 likewise
    for (const auto& screen : keys_->screens)
        EXPECT_EQ(screen[6].find("KEYBOARD PAGE"), std::string::npos);
    EXPECT_TRUE(ui::context.leftWithEscFlag);
}

TEST_F(HelpViewerTest, F5PrintsAThreePageTopicOnTwoSheets) {
    WriteHelpSource(kBook);
    Keys({"PgDn", "F5", "PgDn", "F10"});
    help::ShowHelp(3300, 3);
    std::string out(Printed().begin(), Printed().end());
    auto count = [&](const std::string& s) {
        int n = 0;
        for (std::size_t p = out.find(s); p != std::string::npos; p = out.find(s, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("HELP PRINT"), 2);
    EXPECT_EQ(count("Page  1 of  2"), 1);
    EXPECT_EQ(count("Page  2 of  2"), 1);
    EXPECT_EQ(count("\f"), 2);
    // Pages 1 and 2 on the first sheet, page 3 after the first form feed.
    std::size_t ff = out.find('\f');
    EXPECT_LT(out.find("SECOND PAGE"), ff);
    EXPECT_GT(out.find("THIRD PAGE"), ff);
    EXPECT_NE(out.find("   FIRST PAGE\r\n"), std::string::npos);  // tab to column 2 after the margin
    // Paging goes on where it was: PgDn after printing page 2 shows page 3.
    EXPECT_EQ(At(3, 7, 2, 12), " THIRD PAGE ");
}

TEST_F(HelpViewerTest, ControlBytesInAPageNeverReachThePrinterAsCommands) {
    std::vector<uint8_t> f{10, 0};
    std::vector<uint8_t> e(8);
    help::EncodeIndexEntry({1000, 1, 0}, e.data());
    f.insert(f.end(), e.begin(), e.end());
    for (int b : {0x41, 0x0C, 0x1B, 0x42, 0x0A, 0x04}) f.push_back(static_cast<uint8_t>(b));
    WriteHelpFile(f);
    Keys({"F5", "F10"});
    help::ShowHelp(1000, 3);
    std::string out(Printed().begin(), Printed().end());
    EXPECT_NE(out.find("A..B"), std::string::npos);
    EXPECT_EQ(out.find('\x1B'), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);  // the footer's only

    // A page of 40 lines prints its first 15, so the footer stays the 61st
    // line of the sheet.
    f.resize(10);
    for (int l = 0; l < 40; ++l) {
        f.push_back(static_cast<uint8_t>('a' + l % 26));
        f.push_back(0x0A);
    }
    f.push_back(0x04);
    WriteHelpFile(f);
    Printed().clear();
    Keys({"F5", "F10"});
    help::ShowHelp(1000, 3);
    out.assign(Printed().begin(), Printed().end());
    std::size_t footer = out.find("VORANTEK, Inc.");
    ASSERT_NE(footer, std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(footer), '\n'), 60);
    EXPECT_NE(out.find("   o\r\n"), std::string::npos);   // line 15
    EXPECT_EQ(out.find("   p\r\n"), std::string::npos);   // line 16 is not printed
}

TEST_F(HelpViewerTest, DamagedFilesNeverReadOutsideAndShowWhatTheyCan) {
    auto entry = [](uint16_t topic, uint8_t pages, uint32_t offset) {
        std::vector<uint8_t> e(8);
        help::EncodeIndexEntry({topic, pages, offset}, e.data());
        return e;
    };
    auto file = [&](uint16_t h, std::vector<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> f{static_cast<uint8_t>(h & 0xFF), static_cast<uint8_t>(h >> 8)};
        for (auto& p : parts) f.insert(f.end(), p.begin(), p.end());
        return f;
    };
    const std::vector<uint8_t> text{'O', 'K', 0x0A, 0x04};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool shows;  // " OK" on work-area row 1, else "No HELP Available."
    };
    const Case cases[] = {
        {"empty file", {}, false},
        {"one byte", {10}, false},
        {"index cut short", file(18, {entry(1000, 1, 0)}), false},
        {"header larger than the file", file(200, {entry(1000, 1, 0), text}), false},
        {"odd header size", file(11, {entry(1000, 1, 0), {0}, text}), true},
        {"index points past the end", file(10, {entry(1000, 1, 5000), text}), false},
        {"page without its end byte", file(10, {entry(1000, 1, 0), {'O', 'K', 0x0A}}), true},
        {"more pages than the viewer keeps", file(10, {entry(1000, 250, 0), text}), true},
        {"no pages", file(10, {entry(1000, 0, 0), text}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHelpFile(c.bytes);
        keys_->screens.clear();
        keys_->beeps.clear();
        Keys({"PgDn", "PgDn", "F10"});
        help::ShowHelp(1000, 3);
        ASSERT_TRUE(keys_->AllUsed());
        if (c.shows)
            EXPECT_EQ(At(0, 7, 2, 4), " OK ");
        else
            EXPECT_EQ(At(0, 4, 42, 18), "No HELP Available.");
    }
    // A topic with more pages than the viewer keeps shows "of 10" and stops
    // paging at the tenth.
    std::vector<uint8_t> pages;
    for (int i = 0; i < 12; ++i) {
        pages.push_back(static_cast<uint8_t>('A' + i));
        pages.push_back(0x0A);
        pages.push_back(0x04);
    }
    WriteHelpFile(file(10, {entry(1000, 12, 0), pages}));
    keys_->screens.clear();
    keys_->beeps.clear();
    Keys({"PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "PgDn", "F10"});
    help::ShowHelp(1000, 3);
    EXPECT_EQ(At(9, 4, 2, 15), "Page = 10 of 10");
    EXPECT_EQ(At(9, 7, 2, 3), " J ");
    EXPECT_EQ(At(10, 7, 2, 3), " J ");
    EXPECT_EQ(keys_->beeps[10], keys_->beeps[9] + 1);
}

TEST_F(HelpViewerTest, LongLinesAndManyLinesStayInsideTheWorkArea) {
    std::vector<uint8_t> page;
    for (int l = 0; l < 20; ++l) {
        for (int i = 0; i < 120; ++i) page.push_back(static_cast<uint8_t>('a' + l));
        page.push_back(0x0A);
    }
    page.push_back(0x04);
    std::vector<uint8_t> f{10, 0};
    std::vector<uint8_t> e(8);
    help::EncodeIndexEntry({1000, 1, 0}, e.data());
    f.insert(f.end(), e.begin(), e.end());
    f.insert(f.end(), page.begin(), page.end());
    WriteHelpFile(f);
    Keys({"F10"});
    help::ShowHelp(1000, 3);
    // 15 rows of the work area, each cut at column 79; the frame and the row
    // under the work area untouched.
    EXPECT_EQ(At(0, 7, 2, 78), " " + std::string(77, 'a'));
    EXPECT_EQ(At(0, 21, 2, 78), " " + std::string(77, 'o'));
    EXPECT_EQ(At(0, 22, 2, 1), " ");
    EXPECT_EQ(At(0, 7, 80, 1), probe::Cp437At(80, 7, 1));
}

}  // namespace
