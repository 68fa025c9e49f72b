// qx71-codeplug run in-process on small images made by the program's own
// encoder: show (text and JSON), diff, the refusals and their exit statuses.
// Offsets in the fixtures are literal (worked from the image layout), not
// the layout's names.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug/records.h"
#include "codeplug/validation.h"
#include "unit/codeplug_tool/tool_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A factory K84R5WJP6C (code 140, UHF range 1) with modes of our own.
Bytes Fixture(void (*edit)() = nullptr) {
    using namespace codeplug;
    // The return type is not void, so gtest's ASSERT_ macros cannot be used here. A failed EXPECT_
    // marks the test as failed but the function runs on and still returns bytes.
    std::array<uint8_t, kImageBufferSize> img;
    img.fill(0xFF);
    EXPECT_EQ(BuildFactoryImage(140, "7760001234", img.data()), 0);
    uint16_t err = 0;
    // The decoded records live in one global, codeplug::memory, shared by each call in the
    // process. Clearing them first keeps an earlier call's edits, such as a fourth mode, out of
    // this image.
    ClearDecodedRecords();
    WarningList w;
    // Validation is also the decoding step: it takes memory.codeplug as its target, so the factory
    // image's model, serial and radio-wide values are in the records before the modes are replaced
    // below. The internal and external areas each need their own call.
    ValidateInternalArea(memory.codeplug, img.data(), err, &w);
    ValidateExternalArea(memory.codeplug, img.data(), err, &w);
    EXPECT_EQ(err, 0);
    // Both counts have to follow the number of modes filled in below. They are separate fields and
    // are shown separately, as "3 (slots 3)".
    memory.codeplug.personality.modeCount = 3;
    memory.codeplug.personality.slotCount = 3;
    ModeEntry& m1 = memory.codeplug.personality.modes[0];
    // Frequencies are held in kHz: 421650.0 is shown as 421.65000 MHz. The values used here,
    // 420012.5 included, fit a float exactly, so the decimals expected in the tests carry no
    // rounding noise.
    m1.rxFrequency = 421650.0f;
    m1.txFrequency = 421650.0f;
    m1.rxSquelchType = squelch::kTkt;
    // A TKT code is four characters, the tone in tenths of a hertz padded with a leading space: "
    // 670" is 67.0 Hz.
    m1.rxCode = " 670";
    m1.txSquelchType = squelch::kTkt;
    m1.txCode = " 670";
    ModeEntry& m2 = memory.codeplug.personality.modes[1];
    m2.rxFrequency = 420012.5f;
    // Zero stands for no transmit frequency. The tests expect it as "blank" in the text, null in
    // JSON, an empty field in the CSV and "(none)" in a field diff.
    m2.txFrequency = 0.0f;
    m2.rxSquelchType = squelch::kDkt;
    m2.rxCode = "023";
    m2.txSquelchType = squelch::kCsq;
    // CSQ carries no code, so the code is cleared rather than left with whatever the factory image
    // decoded to.
    m2.txCode.Clear();
    ModeEntry& m3 = memory.codeplug.personality.modes[2];
    m3.rxFrequency = 403000.0f;
    m3.txFrequency = 403000.0f;
    m3.rxSquelchType = squelch::kCsq;
    m3.rxCode.Clear();
    m3.txSquelchType = squelch::kCsq;
    m3.txCode.Clear();
    // Members are mode numbers counted from 1, and 0 is an empty place. Array index 0 is the list
    // shown as 1, so this prints as "1: 1 3" followed by six dashes.
    memory.codeplug.radioWide.scanLists[0] = {1, 3, 0, 0, 0, 0, 0, 0};
    // The edit runs after the three modes are set and before encoding, so it can override anything
    // above and the encoder works from the edited records. It is a plain function pointer: a
    // lambda passed here cannot capture and has to reach the records through codeplug::memory.
    if (edit) edit();
    // The factory bytes are wiped before encoding, so the result holds what the encoder writes
    // from the records and 0xFF wherever it writes nothing.
    img.fill(0xFF);
    EncodeCodeplug(memory.codeplug, img.data(), err);
    EXPECT_EQ(err, 0);
    // The work buffer has its own size constant; only the first 2560 bytes, the length the tool
    // accepts as an image, are returned.
    return Bytes(img.begin(), img.begin() + 2560);
}

// Gives each test a fresh temporary folder, so the fixed file names used below cannot collide
// between tests or between parallel runs.
class CodeplugToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal. dir_ takes a copy of the finished path.
        char pattern[] = "/tmp/qx71_cptool_XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    // Removes the whole tree, which covers the files the tool itself wrote and the subfolders a
    // test made.
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the full path so that a call can stand directly inside a tool argument list. Writing
    // a name again replaces the earlier content.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before the tool opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string dir_;
};

TEST_F(CodeplugToolTest, ShowPrintsTheDecodedCodeplug) {
    const std::string file = Write("a.img", Fixture());
    const ToolRun r = Tool({"show", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each piece is searched for on its own, so the order of the lines is not checked, but the
    // spacing inside a line is. The mode lines end without a newline, which leaves any columns
    // after the TX code open.
    for (const char* want : {
             "Warnings         none\n",
             "Model            K84R5WJP6C (code 140)\n",
             "Band             UHF Range 1 (band code 7)\n",
             "Serial           7760001234\n",
             "Modes            3 (slots 3)\n",
             "   1  421.65000    TKT 67.0      421.65000     TKT 67.0",
             "   2  420.01250    DKT 023       blank         CSQ",
             "   3  403.00000    CSQ           403.00000     CSQ",
             "   1:   1   3   -   -   -   -   -   -\n",
             "Signalling  none (type 0)\n",
         })
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

// Scripts and files compare documents as text: the keys keep their order.
TEST_F(CodeplugToolTest, ShowJsonKeepsItsKeysInOrder) {
    const ToolRun r = Tool({"show", Write("a.img", Fixture([] {})), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The ordered type is needed here: nlohmann's plain json sorts object keys by name, and the
    // order under test would be lost in parsing.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    // Collects the keys of one object in document order. Comparing the whole vector makes an
    // added, missing or moved key fail alike.
    const auto keys = [](const nlohmann::ordered_json& v) {
        std::vector<std::string> k;
        for (auto it = v.begin(); it != v.end(); ++it) k.push_back(it.key());
        return k;
    };
    const nlohmann::ordered_json& c = j["codeplug"];
    EXPECT_EQ(keys(c), (std::vector<std::string>{"model", "modelCode", "band", "serial", "changeNumber",
                                                 "controlHeadClass", "modeCount", "slotCount", "signallingType",
                                                 "modes", "squelchPairs", "scanLists", "scanValues", "options",
                                                 "signalling", "values", "alignment"}));
    EXPECT_EQ(keys(c["modes"][0]), (std::vector<std::string>{"mode", "rx", "tx", "scanList", "byte9", "byte11",
                                                             "byte12", "byte13"}));
    EXPECT_EQ(keys(c["modes"][0]["byte9"]), (std::vector<std::string>{"bit0", "bit6", "bit7"}));
    EXPECT_EQ(keys(c["squelchPairs"][0]), (std::vector<std::string>{"pair", "rx", "tx", "flag"}));
    EXPECT_EQ(keys(c["scanValues"]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(keys(c["values"]), (std::vector<std::string>{"byte31", "byte531", "byte532", "byte533"}));
    // Option keys are written byte.bit, with a range where a field spans two bits, as in 33.4-5.
    // The record field opt33b7 comes out under "33.7".
    EXPECT_EQ(keys(c["options"]),
              (std::vector<std::string>{"32.0-1", "32.2", "32.3", "32.4", "32.5", "32.6", "32.7", "33.0", "33.1",
                                        "33.2", "33.3", "33.4-5", "33.6", "33.7", "34.0", "34.1", "34.2", "34.3",
                                        "34.7"}));
}

TEST_F(CodeplugToolTest, ShowJsonHoldsTheSameFields) {
    const std::string file = Write("a.img", Fixture([] {
        codeplug::memory.codeplug.signallingType = 1;
        codeplug::memory.codeplug.radioWide.opt33b7 = 1;
        // The eight values map to sig1A onwards by position, so the fourth, 1478, is read back as
        // sig1D and the sixth, 43, as sig1F. 1478 does not fit in one byte, so a value cut to
        // eight bits would show up as 198.
        codeplug::memory.codeplug.radioWide.sig1 = {3, 4, 90, 1478, 7, 43, 1, 0};
    }));
    const ToolRun r = Tool({"show", file, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["file"], file);
    EXPECT_TRUE(j["warnings"].empty());
    const nlohmann::json& c = j["codeplug"];
    EXPECT_EQ(c["model"], "K84R5WJP6C");
    EXPECT_EQ(c["modelCode"], 140);
    EXPECT_EQ(c["serial"], "7760001234");
    ASSERT_EQ(c["modes"].size(), 3u);
    // The JSON frequency is a number in MHz, so it is compared as a double with gtest's small
    // tolerance rather than as text.
    EXPECT_DOUBLE_EQ(c["modes"][0]["rx"]["frequencyMHz"].get<double>(), 421.65);
    EXPECT_EQ(c["modes"][0]["rx"]["squelch"], "TKT");
    EXPECT_EQ(c["modes"][0]["rx"]["code"], "67.0");  // the tone in Hz, as the editor and CSV write it
    EXPECT_DOUBLE_EQ(c["modes"][1]["rx"]["frequencyMHz"].get<double>(), 420.0125);
    EXPECT_TRUE(c["modes"][1]["tx"]["frequencyMHz"].is_null());
    EXPECT_EQ(c["modes"][1]["rx"]["squelch"], "DKT");
    // JSON keeps all eight places, with 0 for an empty one, where the text output prints a dash.
    EXPECT_EQ(c["scanLists"][0]["members"], nlohmann::json::parse("[1,3,0,0,0,0,0,0]"));
    EXPECT_EQ(c["signallingType"], 1);
    EXPECT_EQ(c["signalling"]["sig1D"], 1478);
    EXPECT_EQ(c["signalling"]["sig1F"], 43);
    EXPECT_EQ(c["options"]["33.7"], 1);
    // A serial with a quote and a backslash comes out as valid JSON.
    Bytes odd = Fixture();
    // The escapes make exactly ten characters: 7, 7, a quote, 6, a backslash, 0, 0, 1, 2, x. The
    // doubled backslash keeps \001 from being read as an octal escape.
    const char serial[] = "77\"6\\0012x";
    // The serial fills ten bytes, 0x13 to 0x1C, and the next byte belongs to another field. The
    // loop therefore stops before the literal's terminating zero. Patching the encoded bytes
    // bypasses the encoder.
    for (int i = 0; i < 10; ++i) odd[static_cast<size_t>(0x13 + i)] = static_cast<uint8_t>(serial[i]);
    const ToolRun q = Tool({"show", Write("odd.img", odd), "--json"});
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(nlohmann::json::parse(q.out)["codeplug"]["serial"], std::string(serial, 10));
    // An erased serial and a control character: valid JSON, and the text
    // shows the bytes without handing them to the terminal.
    const uint8_t raw[10] = {0xFF, 0xFF, 0x1B, '[', '2', 'J', 'A', 'B', 'C', 'D'};
    for (int i = 0; i < 10; ++i) odd[static_cast<size_t>(0x13 + i)] = raw[i];
    const std::string f = Write("raw.img", odd);
    const ToolRun rj = Tool({"show", f, "--json"});
    ASSERT_EQ(rj.status, 0) << rj.err;
    // A 0xFF byte is not valid UTF-8, so each of the two is expected as U+FFFD, the bytes EF BF
    // BD. The escape character is legal in JSON once escaped, and parsing gives it back as it was.
    EXPECT_EQ(nlohmann::json::parse(rj.out)["codeplug"]["serial"], "\xEF\xBF\xBD\xEF\xBF\xBD\x1B[2JABCD");
    const ToolRun rt = Tool({"show", f});
    EXPECT_NE(rt.out.find("Serial           \\xFF\\xFF\\x1B[2JABCD\n"), std::string::npos) << rt.out;
    // Sent raw, the escape character followed by [2J would clear the terminal. The search covers
    // the whole output, not just the serial line.
    EXPECT_EQ(rt.out.find('\x1B'), std::string::npos);
    // Status 1 means the files differ. An odd serial is therefore compared like any other content
    // and not refused with status 3.
    EXPECT_EQ(Tool({"diff", file, f}).status, 1);
}

// Every warning the program would show is listed, and the image is still
// shown.
TEST_F(CodeplugToolTest, ShowListsTheWarnings) {
    // The bytes are changed after encoding, so the stored checksums no longer match. The change at
    // 0x00 alone accounts for two of the three warnings: the text itself and the MOB checksum over
    // it.
    Bytes img = Fixture();
    img[0x00] = 'X';    // the internal identification text (inside the MOB checksum's range)
    // Flipping a bit is sure to change the checksum, whatever value the encoder stored. Slot 2
    // takes up 0x248 to 0x257, and its last byte is the checksum.
    img[0x257] ^= 0x01; // the checksum byte of mode slot 2 (0x238 + 16 + 15)
    const ToolRun r = Tool({"show", Write("w.img", img)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Warning          Bad Copyright Message in Internal Code Plug\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warning          Bad MOB checksum\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warning          Checksum error in personality 02\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Model            K84R5WJP6C"), std::string::npos);
    const ToolRun j = Tool({"show", Write("w.img", img), "--json"});
    // The exact count matters: it shows that the two damaged bytes raise no further warnings
    // beyond those searched for in the text.
    EXPECT_EQ(nlohmann::json::parse(j.out)["warnings"].size(), 3u);
}

TEST_F(CodeplugToolTest, Refusals) {
    Bytes unknownModel = Fixture();
    // An unknown model code is fatal, unlike the damage that only raises warnings: the tool stops
    // with status 3 instead of showing the image.
    unknownModel[0x2C] = 0x07;
    fs::create_directory(dir_ + "/folder");
    // Status 3 is for input that cannot be read or accepted, 2 for a wrong command line. The bare
    // name "a" is never created here, so getting 2 for it with --xml shows that the arguments are
    // judged before a file is opened.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;  // in stderr
    } cases[] = {
        {{"show", Write("short.img", Bytes(100, 0))}, 3, "short.img: 100 bytes, not a codeplug image (an image has 2560 bytes)"},
        {{"show", Write("long.img", Bytes(2561, 0))}, 3, "2561 bytes, not a codeplug image"},
        {{"show", Write("empty.img", Bytes())}, 3, "0 bytes, not a codeplug image"},
        {{"show", dir_ + "/missing.img"}, 3, "cannot read " + dir_ + "/missing.img: No such file or directory"},
        {{"show", dir_ + "/folder"}, 3, "folder: is a folder, not a codeplug image"},
        {{"show", Write("model.img", unknownModel)}, 3,
         "not a codeplug the program accepts: the model code byte 0x07 is not in the model table (error 100)"},
        {{"diff", Write("a.img", Fixture()), Write("model.img", unknownModel)}, 3, "(error 100)"},
        {{"diff", Write("short.img", Bytes(100, 0)), Write("a.img", Fixture())}, 3, "100 bytes"},
        {{}, 2, "usage: qx71-codeplug show FILE"},
        {{"show"}, 2, "show: which FILE?"},
        {{"show", "a", "b"}, 2, "show: one FILE"},
        {{"show", "a", "--xml"}, 2, "show: unknown option --xml"},
        {{"diff", "a"}, 2, "diff: two files"},
        {{"frobnicate"}, 2, "unknown command frobnicate"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A refusal leaves standard output empty, so a script that redirects it does not collect
        // an error message or half a listing.
        EXPECT_EQ(r.out, "") << c.message;
    }
}

// --fields: the list of changes the program shows the technician, a field
// per line in its order (modes, scan lists, the radio), then the count.
TEST_F(CodeplugToolTest, DiffListsTheFieldsThatDiffer) {
    const std::string a = Write("a.img", Fixture());
    // A case gives either the complete output or a few lines to search for. When lines is filled,
    // out is not looked at, which is why the long listing of an added mode leaves it empty.
    const struct {
        const char* name;
        void (*edit)();
        std::string out;  // the whole output, or
        std::vector<std::string> lines;  // lines it holds
    } cases[] = {
        {"same", [] {}, "", {}},
        {"frequency and code",
         [] {
             // Mode 2 is edited before mode 1 on purpose of order: the expected output still
             // starts with MODE 01, since the list goes by mode number and not by the order of the
             // edits.
             codeplug::memory.codeplug.personality.modes[1].rxFrequency = 420025.0f;
             codeplug::memory.codeplug.personality.modes[0].txCode = " 719";
         },
         "MODE 01 TX SQUELCH: TKT 67.0 -> TKT 71.9\n"
         "MODE 02 RX MHZ: 420.0125 -> 420.0250\n"
         "2 fields differ\n",
         {}},
        {"a mode more",
         [] {
             // The added slot copies mode 3, so its expected values are known: 403.0000 and CSQ.
             // In the count line searched for, the leading newline keeps a number such as 113 from
             // matching 13.
             codeplug::memory.codeplug.personality.modeCount = 4;
             codeplug::memory.codeplug.personality.slotCount = 4;
             codeplug::memory.codeplug.personality.modes[3] = codeplug::memory.codeplug.personality.modes[2];
         },
         "",
         {"RADIO MODES: 3 -> 4\n", "MODE 04 MODE: (none) -> IN CODEPLUG\n", "MODE 04 RX MHZ: (none) -> 403.0000\n",
          "MODE 04 TX SQUELCH: (none) -> CSQ\n", "\n13 fields differ\n"}},
        {"scan list member", [] { codeplug::memory.codeplug.radioWide.scanLists[0][1] = 2; },
         "SCAN LIST 01 MEMBERS: 01 03 -- -- -- -- -- -- -> 01 02 -- -- -- -- -- --\n1 field differs\n", {}},
        // The serial number is not a field of the list: the bytes still
        // differ, and the status says so.
        {"serial number only", [] { codeplug::memory.codeplug.personality.serial = "1234567890"; },
         "no editable field differs, but the bytes do (diff without --fields shows them)\n", {}},
    };
    for (const auto& c : cases) {
        // Each call to Fixture rebuilds the records from the factory image, so the edits of one
        // case do not carry into the next, and b.img is simply overwritten.
        const ToolRun r = Tool({"diff", a, Write("b.img", Fixture(c.edit)), "--fields"});
        // The name is turned into a std::string because == on two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(r.status, std::string(c.name) == "same" ? 0 : 1) << c.name << "\n" << r.out << r.err;
        if (c.lines.empty()) {
            EXPECT_EQ(r.out, c.out) << c.name;
        }
        for (const std::string& l : c.lines) EXPECT_NE(r.out.find(l), std::string::npos) << c.name << ": " << l << r.out;
    }
}

// Binary mode keeps CR LF as it is. A file that cannot be opened reads as an empty string, so a
// comparison is only meaningful against content known not to be empty.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The CSV columns of the editor's mode utility: frequencies in MHz, TKT as
// the tone in Hz, DKT as three octal digits, lines ending CR LF.
TEST_F(CodeplugToolTest, ExportWritesTheModesAsCsv) {
    const std::string file = Write("a.img", Fixture());
    // TX squelch comes before RX squelch in the columns. Mode 2 shows the empty fields: no TX
    // frequency gives ",," after 420.0125, and CSQ leaves its code empty.
    const std::string modes =
        "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST,FLAG 9.7,FLAG 9.6,FLAG 9.0,"
        "VALUE 11,VALUE 12,VALUE 13\r\n"
        "1,421.6500,421.6500,TKT,67.0,TKT,67.0,0,0,0,1,0,255,0\r\n"
        "2,420.0125,,CSQ,,DKT,023,0,0,0,1,0,255,0\r\n"
        "3,403.0000,403.0000,CSQ,,CSQ,,0,0,0,1,0,255,0\r\n"
        "\r\nSQUELCH PAIR,";
    const ToolRun r = Tool({"export", file, "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the start is compared, since the export goes on after the modes with a blank line and a
    // squelch pair section.
    EXPECT_EQ(r.out.substr(0, modes.size()), modes);
    const std::string csv = r.out;
    const ToolRun o = Tool({"export", file, "--csv", "-o", dir_ + "/modes.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    // With -o the file must hold byte for byte what would have gone to standard output, line
    // endings included.
    EXPECT_EQ(ReadText(dir_ + "/modes.csv"), csv);
}

TEST_F(CodeplugToolTest, ImportEncodesANewImageAndLeavesTheInput) {
    const Bytes original = Fixture();
    const std::string file = Write("a.img", original);
    ASSERT_EQ(Tool({"export", file, "--csv", "-o", dir_ + "/same.csv"}).status, 0);
    // The file's own modes back in: the same codeplug.
    ToolRun r = Tool({"import", file, "--csv", dir_ + "/same.csv", "-o", dir_ + "/same.img"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tool({"diff", file, dir_ + "/same.img"}).status, 0);
    // Compares the bytes directly, so the round trip does not rest on the tool's own diff being
    // right.
    EXPECT_EQ(ReadText(dir_ + "/same.img"), ReadText(file));

    // This list stops at the SCAN LIST column and has no squelch pair section, so it also shows
    // that a shorter CSV is accepted. Its four rows raise the mode count from 3 to 4.
    const std::string csv = Write("new.csv", [] {
        const std::string t =
            "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST\r\n"
            "1,421.6500,421.6500,TKT,67.0,TKT,100.0,0\r\n"
            "2,420.0250,420.0250,DKT,031,DKT,023,1\r\n"
            "3,403.0000,403.0000,CSQ,,CSQ,,0\r\n"
            "4,404.0000,,CSQ,,TKT,123.0,0\r\n";
        return Bytes(t.begin(), t.end());
    }());
    r = Tool({"import", file, "--csv", csv, "-o", dir_ + "/new.img"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string text = ReadText(file);
    EXPECT_EQ(Bytes(text.begin(), text.end()), original);  // the input untouched
    const ToolRun d = Tool({"diff", file, dir_ + "/new.img", "--fields"});
    EXPECT_EQ(d.status, 1);
    for (const char* line : {"RADIO MODES: 3 -> 4\n", "MODE 01 RX SQUELCH: TKT 67.0 -> TKT 100.0\n",
                             "MODE 02 RX MHZ: 420.0125 -> 420.0250\n", "MODE 02 TX SQUELCH: CSQ -> DKT 031\n",
                             "MODE 02 TX MHZ: (none) -> 420.0250\n", "MODE 02 SCAN LIST: 0 -> 1\n",
                             "MODE 04 RX SQUELCH: (none) -> TKT 123.0\n", "MODE 04 RX MHZ: (none) -> 404.0000\n"})
        EXPECT_NE(d.out.find(line), std::string::npos) << line << "\n" << d.out;
    // The new image is a whole one: the program's checks raise nothing.
    const ToolRun s = Tool({"show", dir_ + "/new.img"});
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.out.find("Warnings         none\n"), std::string::npos) << s.out;
}

TEST_F(CodeplugToolTest, ImportRefusals) {
    const std::string file = Write("a.img", Fixture());
    // The header counts as row 1, so the first mode is row 2. A bad frequency in the second mode
    // is therefore reported as row 3.
    const std::string header = "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST\r\n";
    auto csv = [&](const std::string& name, const std::string& rows) {
        const std::string t = header + rows;
        return Write(name, Bytes(t.begin(), t.end()));
    };
    fs::create_directory(dir_ + "/folder");
    // A list that imports without complaint, so the cases that use it can only be refused for
    // their other arguments.
    const std::string good = csv("good.csv", "1,421.6500,421.6500,CSQ,,CSQ,,0\r\n");
    // Naming an input as the output counts as a wrong command line, status 2, while an output
    // folder that does not exist is status 3, like unreadable input.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"import", file, "--csv", csv("freq.csv", "1,421.6500,421.6500,CSQ,,CSQ,,0\r\n2,421.6530,,CSQ,,CSQ,,0\r\n"),
          "-o", dir_ + "/out.img"},
         3, "freq.csv: row 3, column RX MHZ: Not A Valid Entry."},
        {{"import", file, "--csv", csv("scan.csv", "1,421.6500,421.6500,CSQ,,CSQ,,33\r\n"), "-o", dir_ + "/out.img"},
         3, "scan.csv: row 2, column SCAN LIST: Value Out Of Range."},
        {{"import", file, "--csv", Write("bin.csv", Bytes{0x00, 0x01, 0xFF}), "-o", dir_ + "/out.img"}, 3,
         "bin.csv: Not A Text File. (nothing written)"},
        {{"import", file, "--csv", Write("big.csv", Bytes(70000, 'A')), "-o", dir_ + "/out.img"}, 3,
         "big.csv: File Too Large For A Mode List."},
        {{"import", file, "--csv", dir_ + "/none.csv", "-o", dir_ + "/out.img"}, 3, "cannot read " + dir_ + "/none.csv"},
        {{"import", file, "--csv", dir_ + "/folder", "-o", dir_ + "/out.img"}, 3, "is a folder, not a CSV file"},
        {{"import", Write("short.img", Bytes(10, 0)), "--csv", good, "-o", dir_ + "/out.img"}, 3, "10 bytes"},
        {{"import", file, "--csv", good, "-o", file}, 2, "is one of the input files"},
        {{"import", file, "--csv", good, "-o", good}, 2, "is one of the input files"},
        {{"import", file, "--csv", good}, 2, "import: -o OUT"},
        {{"import", file, "-o", dir_ + "/out.img"}, 2, "import: --csv CSV"},
        {{"import", file, "--csv", good, "-o", dir_ + "/no/such/folder/out.img"}, 3, "cannot create"},
        {{"export", file}, 2, "export: --csv"},
        {{"export", file, "--csv", "-o", file}, 2, "is the image itself"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The cases share one output name, so a file left behind by one would fail the later ones
        // too. The .new name is checked as well, so that no half-made output stays beside the
        // target.
        EXPECT_FALSE(fs::exists(dir_ + "/out.img")) << c.message;
        EXPECT_FALSE(fs::exists(dir_ + "/out.img.new")) << c.message;
    }
    // A refused import left the image as it was.
    EXPECT_EQ(Tool({"diff", file, Write("again.img", Fixture())}).status, 0);
}

TEST(CodeplugToolInfo, HelpAndVersion) {
    const ToolRun h = Tool({"--help"});
    EXPECT_EQ(h.status, 0);
    for (const char* c : {"show FILE", "diff A B", "export FILE --csv", "import FILE --csv CSV -o OUT", "archive DIR",
                          "Exit status"})
        EXPECT_NE(h.out.find(c), std::string::npos) << c;
    const ToolRun v = Tool({"--version"});
    EXPECT_EQ(v.status, 0);
    // rfind with position 0 can only match at the very start, which makes it a prefix test. Only
    // the major version is fixed, so a minor release does not break the test.
    EXPECT_EQ(v.out.rfind("qx71-codeplug 1.", 0), 0u) << v.out;
}

}  // namespace
