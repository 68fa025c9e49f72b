// The console of qx71-radio, line by line: what each command answers and
// what it does to the radio on the bench.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "serial/bus_protocol.h"
#include "sim/bench_console.h"

namespace {

namespace fs = std::filesystem;

// Holds one bench with the answer to the latest line and whether the console is still open. The
// tables below build a new Console for each row, so a row that erases the radio or cuts its power
// has no effect on the next.
struct Console {
    sim::BenchRadio bench;
    std::vector<std::string> said;
    bool open = true;

    // EXPECT rather than ASSERT, because a fatal gtest assertion returns a value and so does not
    // compile in a constructor.
    Console() { EXPECT_EQ(bench.radio.LoadFactory(2, "SIM0000001"), 0); }
    // The lines answered to one line typed.
    std::vector<std::string> Type(const std::string& line) {
        // The callback only appends, so without this clear the answers of earlier lines would pile
        // up in front of the new ones.
        said.clear();
        open = sim::RunConsoleLine(bench, line, [this](const std::string& s) { said.push_back(s); });
        return said;
    }
    std::string One(const std::string& line) {
        auto lines = Type(line);
        // A wrong number of lines fails the test here but does not stop it. The empty string
        // returned below keeps lines[0] from being read when nothing was said.
        EXPECT_EQ(lines.size(), 1u) << line;
        return lines.empty() ? std::string() : lines[0];
    }
};

using Lines = std::vector<std::string>;

TEST(BenchConsole, DecodesWordsApartFromTheirMeaning) {
    const struct {
        const char* line;
        std::string command;
        Lines args;
    } cases[] = {
        {"", "", {}},
        {"   \t ", "", {}},
        {"status", "status", {}},
        {"  poke\tB640  5A A5 ", "poke", {"B640", "5A", "A5"}},
        {"factory 0x52 BENCH00042\r", "factory", {"0x52", "BENCH00042"}},
    };
    for (const auto& c : cases) {
        const sim::ConsoleLine l = sim::DecodeConsoleLine(c.line);
        EXPECT_EQ(l.command, c.command) << c.line;
        EXPECT_EQ(l.args, c.args) << c.line;
        // The index is one past the last argument, for example Arg(3) for the poke line with its
        // three arguments. Asking there must give an empty string, which lets a command test for a
        // missing argument without checking the count first.
        EXPECT_EQ(l.Arg(c.args.size()), "") << c.line;
    }
}

TEST(BenchConsole, EachCommandAnswers) {
    const struct {
        const char* line;
        Lines answer;
    } cases[] = {
        {"", {}},
        {"status", {"K71R5WJN1C (model code 2 = 0x02), serial SIM0000001, 952 baud, running, frames 0"}},
        {"bogus", {"unknown command; try help"}},
        {"STATUS", {"unknown command; try help"}},
        {"fault nak:2", {"fault nak:2 set"}},
        {"fault powerloss@5", {"fault powerloss@5 set"}},
        {"fault forget@72", {"fault forget@72 set"}},
        {"fault forget", {"forget needs the block whose write is not kept: forget@N (N from 1)"}},
        {"fault", {"unknown radio fault \"\" (noecho collision corrupt parity framing noanswer gap badsum nak "
                   "noprogram busy powerloss@N forget@N)"}},
        {"fault nak:0", {"bad count in radio fault \"nak:0\" (KIND, KIND:N or KIND:always)"}},
        {"clear", {"faults cleared"}},
        {"power off", {"radio off"}},
        {"power on", {"radio on"}},
        {"power", {"radio on"}},
        {"erase", {"blank board on the bench (kept in memory only)"}},
        {"factory 0x52 BENCH00042", {"factory radio 82 BENCH00042 on the bench (kept in memory only)"}},
        {"factory 82 BENCH00042", {"factory radio 82 BENCH00042 on the bench (kept in memory only)"}},
        {"factory 0x52", {"factory: give a model code of the model table and a serial number"}},
        {"factory 256 X", {"factory: give a model code of the model table and a serial number"}},
        {"factory 2x X", {"factory: give a model code of the model table and a serial number"}},
        {"factory", {"factory: give a model code of the model table and a serial number"}},
        {"poke B640 5A A5", {"poke B640 done"}},
        {"poke 0014 80", {"poke 0014 done"}},
        {"poke B640", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"poke B640 100", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"poke B640 5Z", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"poke 1000 00", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"poke B7FF 01 02", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"poke 10000 00", {"poke: give a radio address and bytes in hex, e.g. poke B640 5A A5"}},
        {"load", {"cannot read radio image "}},
        {"load /nonexistent/radio.img", {"cannot read radio image /nonexistent/radio.img"}},
        {"save /nonexistent/radio.img", {"cannot write radio image /nonexistent/radio.img.tmp"}},
        {"frames", {}},
    };
    // Rows do not build on each other: "power" answers "radio on" although an earlier row switched
    // a radio off. The refused rows sit just past a limit: 100 hex does not fit a byte, 10000 hex
    // does not fit a 16-bit address, and poke B7FF with two bytes would put the second at B800.
    for (const auto& c : cases) {
        Console con;
        EXPECT_EQ(con.Type(c.line), c.answer) << c.line;
        EXPECT_TRUE(con.open) << c.line;
    }
    for (const char* line : {"help", "?"}) {
        Console con;
        const Lines help = con.Type(line);
        ASSERT_EQ(help.size(), 4u) << line;
        // rfind with position 0 can only match at the start, so this is a prefix test. The rest of
        // the help text may change freely as long as it stays four lines.
        EXPECT_EQ(help[0].rfind("commands: fault FAULT | clear | power off|on", 0), 0u) << line;
    }
    // Leaving says nothing, and words after the command do not stop it from working.
    for (const char* line : {"quit", "exit", "  quit now"}) {
        Console con;
        EXPECT_EQ(con.Type(line), Lines{}) << line;
        EXPECT_FALSE(con.open) << line;
    }
}

// What the commands leave on the bench: a bad command leaves the radio as
// it was, a swapped radio comes up running at 952 baud with no frames.
TEST(BenchConsole, CommandsChangeTheRadioOnTheBench) {
    Console con;
    // This reference is used to the end of the test, also after factory and erase, so those
    // commands have to change this radio object in place.
    sim::VirtualRadio& radio = con.bench.radio;

    con.Type("poke B640 5A A5");
    EXPECT_EQ(radio.Peek(0xB640), 0x5A);
    EXPECT_EQ(radio.Peek(0xB641), 0xA5);
    con.Type("poke B7FE 01 02 03");  // runs past the internal area: nothing written
    // B7FE and B7FF alone would be valid, so a poke that wrote byte by byte until it hit the end
    // would leave 01 here.
    EXPECT_NE(radio.Peek(0xB7FE), 0x01);

    con.Type("power off");
    EXPECT_FALSE(radio.Powered());
    con.Type("power on");
    EXPECT_TRUE(radio.Powered());

    con.Type("fault nak:always");
    std::vector<uint8_t> stop(static_cast<size_t>(serial::RequestLength(0)));
    serial::EncodeRequest(0x04, 0x21, 0, 0, nullptr, 0, stop.data());
    // Sends the same encoded request each time and returns the code of the answer, or -1, which no
    // byte can equal, if the radio says nothing. It asks for the current listening rate so that
    // the request is heard.
    auto answerCode = [&] {
        std::vector<uint8_t> answer;
        for (uint8_t ch : stop)
            for (const auto& c : radio.OnCharacter(ch, radio.ListenDivisor(), sim::kBusFormat).answer)
                answer.push_back(c.ch);
        // The first character stands alone and each later pair is one byte, so characters 3 and 4
        // are the second byte, the answer code. Index 4 needs at least five characters.
        return answer.size() > 4 ? serial::DecodeNibblePair(answer[3], answer[4]) : -1;
    };
    EXPECT_EQ(answerCode(), 0x25);
    con.Type("clear");
    // 0xA1 is the command 0x21 plus 0x80, the form of an accepted request; 0x25 above was the
    // refusal.
    EXPECT_EQ(answerCode(), 0xA1);
    EXPECT_TRUE(radio.Stopped());
    // The refused request was heard too.
    EXPECT_EQ(con.Type("frames"), Lines(2, "cmd 21 count 0 addr 0000 data 0 at 952 baud"));
    EXPECT_EQ(con.One("status"),
              "K71R5WJN1C (model code 2 = 0x02), serial SIM0000001, 952 baud, stopped for servicing, frames 2");

    con.Type("factory 999 BAD");
    // Being stopped and holding 5A at B640 are marks left by the steps above, so a radio swapped
    // in by mistake would show.
    EXPECT_TRUE(radio.Stopped());  // the bench's radio stays as it was
    EXPECT_EQ(radio.Peek(0xB640), 0x5A);

    con.Type("factory 0x52 BENCH00042");
    EXPECT_FALSE(radio.Stopped());
    EXPECT_TRUE(radio.Frames().empty());
    EXPECT_EQ(radio.Peek(0xB62C), 0x52);
    EXPECT_EQ(con.One("status"), "K71R5WJP4C (model code 82 = 0x52), serial BENCH00042, 952 baud, running, frames 0");

    con.Type("erase");
    EXPECT_EQ(radio.Peek(0xB62C), 0xFF);
    EXPECT_EQ(radio.Peek(0x7800), 0xFF);
    EXPECT_EQ(con.One("status"), "blank board (model code FF), 952 baud, running, frames 0");
    con.Type("power off");
    EXPECT_EQ(con.One("status"), "blank board (model code FF), 952 baud, powered off, frames 0");
}

// The --image file is the first radio's: a radio swapped in is kept in
// memory only, the first one is saved to its file as it leaves, and loading
// that file puts it back, kept there again.
TEST(BenchConsole, TheFirstRadiosFileStaysItsOwn) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("qx71_console_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string first = (dir / "first.img").string();
    const std::string other = (dir / "other.img").string();

    Console con;
    // The path is given twice: to the radio as the file it saves itself to, and to the bench as
    // the file of the first radio.
    con.bench.radio.KeepImageIn(first);
    con.bench.firstImage = first;
    // The value at B640 tells whose bytes a file holds: 11 and later 33 for the first radio, 22
    // for the one swapped in.
    con.Type("poke B640 11");
    EXPECT_EQ(con.One("factory 0x52 BENCH00042"), "factory radio 82 BENCH00042 on the bench (kept in memory only)");
    EXPECT_TRUE(fs::exists(first));  // saved as it left the bench
    EXPECT_EQ(con.One("save " + other), "save " + other + " done");
    // Poked after the save to the other file and just before this radio leaves. If its leaving
    // wrote to the first file, the check below would find 22 instead of 11.
    con.Type("poke B640 22");
    con.Type("erase");
    {
        sim::VirtualRadio saved;
        std::string error;
        ASSERT_TRUE(saved.LoadImageFile(first, error)) << error;
        EXPECT_EQ(saved.Peek(0xB640), 0x11);  // no other radio's codeplug in it
        EXPECT_EQ(saved.Peek(0xB62C), 0x02);
    }
    EXPECT_EQ(con.One("load " + other), "load " + other + " done (kept in memory only)");
    EXPECT_EQ(con.bench.radio.Peek(0xB62C), 0x52);
    // The extra "." spells the same file differently. It must still be recognised as the first
    // radio's, and the answer names the path as it was first given.
    EXPECT_EQ(con.One("load " + (dir / "." / "first.img").string()),
              "load " + (dir / "." / "first.img").string() + " done (kept in " + first + ")");
    EXPECT_EQ(con.bench.radio.Peek(0xB640), 0x11);
    con.Type("poke B640 33");
    con.Type("erase");  // the first radio leaves again: saved to its file
    sim::VirtualRadio saved;
    std::string error;
    ASSERT_TRUE(saved.LoadImageFile(first, error)) << error;
    EXPECT_EQ(saved.Peek(0xB640), 0x33);
    fs::remove_all(dir);
}

}  // namespace
