// qx71-codeplug on an image written by hand (handmade_image.h): what show
// names every squelch type, the CSV and JSON forms out and back to the
// very same bytes, the refusals that name row, column or key, diff byte by
// byte, and the warnings, --strict and --repair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "unit/codeplug/codeplug_fixture.h"
#include "unit/codeplug_tool/handmade_image.h"
#include "unit/codeplug_tool/tool_run.h"

namespace {

namespace fs = std::filesystem;
using handmade::Bytes;
using nlohmann::json;

// Runs the qx71-codeplug commands on files in a temporary directory and judges them by exit
// status, by the text on stdout and stderr, and by the bytes they leave on disk. SetUp gives each
// test a fresh directory holding the hand-written image, which serves as the base of an import and
// as the left side of a diff. A round trip exports or shows that image, writes the text to a file,
// imports it over the base into a second file and compares bytes. Status 0 means done, 1 that diff
// found a difference and 3 that the input was refused.
class ToolFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters in place, so the pattern must
        // be a writable array and not a string literal.
        char pattern[] = "/tmp/qx71_cpfiles_XXXXXX";
        dir_ = mkdtemp(pattern);
        image_ = Write("hand.img", handmade::Image());
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the path so that a call can stand directly in an argument list. The stream is a
    // temporary that closes at the end of its statement, so the bytes are on disk before the tool
    // opens the file. An existing file of that name is replaced.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Goes through the binary Write, so the \r\n of an exported CSV reaches the disk unchanged.
    std::string WriteText(const std::string& name, const std::string& text) {
        return Write(name, Bytes(text.begin(), text.end()));
    }
    // A file that can't be opened reads as an empty vector, so comparing an output that was never
    // written with an image fails instead of passing.
    Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // image_ is the path of the hand-written image, not its bytes. Tests send results to other
    // names with -o, so it stays a valid base for every later command in the same test.
    std::string dir_, image_;
};

// The expected start of the export, not all of it: the scan list section stops after list 2. It
// also serves as a complete import file in WarningsStrictAndRepair, where lists it leaves out,
// such as list 34, must come from the base image. The modes section puts transmit squelch before
// receive, the pair section the other way round. A blank transmit frequency, word 0xFFFF in the
// image, is an empty field, as in mode 2.
const char kCsvModes[] =
    "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST,FLAG 9.7,FLAG 9.6,FLAG 9.0,VALUE 11,"
    "VALUE 12,VALUE 13\r\n"
    "1,155.00625,155.00625,TKT,67.0,TKT,67.0,1,1,0,1,10,255,1\r\n"
    "2,160.0000,,CSQ,,DKT,023,0,0,1,0,20,0,2\r\n"
    "3,155.5200,155.5200,DKT,031,INV.DKT,754,32,0,0,0,30,127,3\r\n"
    "4,162.0125,162.0125,INV.DKT,023,CSQ,,5,1,1,1,40,3,4\r\n"
    "\r\n"
    "SQUELCH PAIR,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE,FLAG\r\n"
    "1,DKT,023,TKT,67.0,0\r\n"
    "2,INV.DKT,754,DKT,031,1\r\n"
    "3,TKT,100.0,CSQ,,0\r\n"
    "4,CSQ,,INV.DKT,754,1\r\n"
    "5,CSQ,,CSQ,,0\r\n6,CSQ,,CSQ,,0\r\n7,CSQ,,CSQ,,0\r\n8,CSQ,,CSQ,,1\r\n"
    "\r\n"
    "LIST,MEMBER 1,MEMBER 2,MEMBER 3,MEMBER 4,MEMBER 5,MEMBER 6,MEMBER 7,MEMBER 8\r\n"
    "1,1,3,,,,,,\r\n"
    "2,4,2,1,,,,,\r\n";

// Every squelch type in both directions, in the text view and in JSON, as
// worked out from the bytes by hand.
TEST_F(ToolFilesTest, ShowNamesEverySquelchType) {
    const ToolRun t = Tool({"show", image_});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.err, "");
    // Whole lines are sought, padding included, so a shifted column fails too. Receive comes first
    // here, unlike in the CSV. Mode 1 traced: word 0x8BE1 is 0x8000 + 3041, so 136 MHz + 3041 x
    // 6.25 kHz = 155.00625 MHz; receive squelch 7254 gives 486000 / 7254 = 66.998, shown as 67.0;
    // byte 9 is 0x81, so its bits 7, 6 and 0 print as 1 0 1.
    for (const char* want : {
             "Warnings         none\n",
             "Model            K83R5WJP4C (code 91)\n",
             "Band             VHF Range 2 (band code 6)\n",
             "Serial           7761234567\n",
             "Change number    7\n",
             "Control head     class 1\n",
             "Modes            4 (slots 4)\n",
             "Signalling type  3\n",
             "   1  155.00625    TKT 67.0      155.00625     TKT 67.0         1  1 0 1   10 255   1\n",
             "   2  160.00000    DKT 023       blank         CSQ              0  0 1 0   20   0   2\n",
             "   3  155.52000    INV.DKT 754   155.52000     DKT 031         32  0 0 0   30 127   3\n",
             "   4  162.01250    CSQ           162.01250     INV.DKT 023      5  1 1 1   40   3   4\n",
             "           1  DKT 023       TKT 67.0      0\n",
             "           2  INV.DKT 754   DKT 031       1\n",
             "           3  TKT 100.0     CSQ           0\n",
             "           4  CSQ           INV.DKT 754   1\n",
             "   1:   1   3   -   -   -   -   -   -\n",
             "   2:   4   2   1   -   -   -   -   -\n",
             "  34:   2   -   -   -   -   -   -   -\n",
             "  scan values 7 9\n",
             "  sig3Values [7,1,2,3,4,5,6,7,8]\n",
             "Values           byte 31 5, byte 531 17, byte 532 34, byte 533 51\n",
         })
        EXPECT_NE(t.out.find(want), std::string::npos) << want << "\n" << t.out;

    const ToolRun j = Tool({"show", image_, "--json"});
    ASSERT_EQ(j.status, 0) << j.err;
    const json d = json::parse(j.out);
    EXPECT_EQ(d["format"], 1);
    const json& c = d["codeplug"];
    // JSON pointers count from 0, so /modes/3 is mode 4, whose byte 9 of 0xC1 sets bits 7, 6 and
    // 0. The option values are not simply the raw bits: byte 33 is 0x69, where the set bit 3 is
    // expected as 0, and bits 5 and 4, holding 1 and 0, are expected as 1.
    const struct {
        const char* path;
        json want;
    } fields[] = {
        {"/modes/0/rx", {{"frequencyMHz", 155.00625}, {"squelch", "TKT"}, {"code", "67.0"}}},
        {"/modes/0/tx", {{"frequencyMHz", 155.00625}, {"squelch", "TKT"}, {"code", "67.0"}}},
        {"/modes/1/rx", {{"frequencyMHz", 160.0}, {"squelch", "DKT"}, {"code", "023"}}},
        {"/modes/1/tx", {{"frequencyMHz", nullptr}, {"squelch", "CSQ"}, {"code", ""}}},
        {"/modes/2/rx", {{"frequencyMHz", 155.52}, {"squelch", "INV.DKT"}, {"code", "754"}}},
        {"/modes/2/tx", {{"frequencyMHz", 155.52}, {"squelch", "DKT"}, {"code", "031"}}},
        {"/modes/3/rx", {{"frequencyMHz", 162.0125}, {"squelch", "CSQ"}, {"code", ""}}},
        {"/modes/3/tx", {{"frequencyMHz", 162.0125}, {"squelch", "INV.DKT"}, {"code", "023"}}},
        {"/modes/3/byte9", {{"bit0", 1}, {"bit6", 1}, {"bit7", 1}}},
        {"/squelchPairs/0/rx", {{"squelch", "DKT"}, {"code", "023"}}},
        {"/squelchPairs/0/tx", {{"squelch", "TKT"}, {"code", "67.0"}}},
        {"/squelchPairs/1/rx", {{"squelch", "INV.DKT"}, {"code", "754"}}},
        {"/squelchPairs/1/tx", {{"squelch", "DKT"}, {"code", "031"}}},
        {"/squelchPairs/2/rx", {{"squelch", "TKT"}, {"code", "100.0"}}},
        {"/squelchPairs/3/tx", {{"squelch", "INV.DKT"}, {"code", "754"}}},
        {"/squelchPairs/7/flag", 1},
        {"/scanLists/1/members", {4, 2, 1, 0, 0, 0, 0, 0}},
        {"/signalling", {{"sig3Values", {7, 1, 2, 3, 4, 5, 6, 7, 8}}, {"sig3J", 9}, {"sig3K", 10}, {"sig3L", 1},
                         {"sig3M", 1}}},
        {"/options/33.4-5", 1},
        {"/options/33.3", 0},
        {"/options/32.0-1", 1},
    };
    for (const auto& f : fields) {
        // at() throws when the path does not exist, so a renamed or dropped key fails the test and
        // is not taken for null.
        const json& got = c.at(json::json_pointer(f.path));
        // contains must come before the index, because a squelch pair has no frequencyMHz and
        // reading a missing key of a const object is undefined. The blank transmit frequency of
        // mode 2 is null, not a number, so that object takes the exact comparison below.
        if (got.is_object() && got.contains("frequencyMHz") && got["frequencyMHz"].is_number()) {
            // The frequency is compared with a tolerance of a few units in the last place. It is
            // then erased from copies of both objects, so that the remaining keys, including one
            // that should not be there, are still compared exactly.
            EXPECT_DOUBLE_EQ(got["frequencyMHz"].get<double>(), f.want["frequencyMHz"].get<double>()) << f.path;
            json a = got, b = f.want;
            a.erase("frequencyMHz");
            b.erase("frequencyMHz");
            EXPECT_EQ(a, b) << f.path;
        } else {
            EXPECT_EQ(got, f.want) << f.path;
        }
    }
}

// The CSV of the hand-written image is every value it holds, and back in
// it gives the very same 2560 bytes.
TEST_F(ToolFilesTest, CsvOutAndBackIsTheSameImage) {
    const ToolRun e = Tool({"export", image_, "--csv"});
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "");
    // sizeof counts the closing zero of the array, hence the - 1; without it the substring would
    // be one character longer than the expected text.
    EXPECT_EQ(e.out.substr(0, sizeof kCsvModes - 1), kCsvModes);
    // List 34 lies beyond the expected start, so its row is sought by itself. Its first byte in
    // the image is 1, because the image counts modes from 0, and the CSV names that mode 2.
    EXPECT_NE(e.out.find("\r\n34,2,,,,,,,\r\n"), std::string::npos);
    const std::string csv = WriteText("hand.csv", e.out);
    const ToolRun i = Tool({"import", image_, "--csv", csv, "-o", dir_ + "/back.img"});
    ASSERT_EQ(i.status, 0) << i.err;
    EXPECT_EQ(i.err, "");
    EXPECT_EQ(Read(dir_ + "/back.img"), handmade::Image());

    // The modes section alone, rows in another order and the squelch
    // columns swapped: the same image.
    const std::string shuffled = WriteText(
        "shuffled.csv",
        "mode,rx mhz,tx mhz,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE,SCAN LIST,FLAG 9.7,FLAG 9.6,FLAG 9.0,VALUE 11,"
        "VALUE 12,VALUE 13\n"
        "3,155.5200,155.5200,INV.DKT,754,DKT,031,32,0,0,0,30,127,3\n"
        "1,155.00625,155.00625,TKT,67.0,TKT,67.0,1,1,0,1,10,255,1\n"
        "4,162.0125,162.0125,CSQ,,INV.DKT,023,5,1,1,1,40,3,4\n"
        ",160.0000,,DKT,023,CSQ,,0,0,1,0,20,0,2\n");
    // This file also has lower-case headings, plain \n line ends and a last row without a mode
    // number, which carries the values of mode 2, the one number the other rows leave out. It has
    // no squelch pair or scan list section, so those must be kept from the base image.
    const ToolRun s = Tool({"import", image_, "--csv", shuffled, "-o", dir_ + "/shuffled.img"});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Read(dir_ + "/shuffled.img"), handmade::Image());

    // One value changed: exactly the bytes that hold it, and the checksum
    // of its slot.
    std::string changed = e.out;
    // The 11 characters replaced are the mode number, the frequency and both commas, which ties
    // the change to the row of mode 2. If the export no longer held that text, find would return
    // npos and replace would throw.
    changed.replace(changed.find("2,160.0000,"), 11, "2,160.00625,");
    const ToolRun c = Tool({"import", image_, "--csv", WriteText("changed.csv", changed), "-o", dir_ + "/c.img"});
    ASSERT_EQ(c.status, 0) << c.err;
    // 160.00625 MHz: 0x8000 + (160006250 - 136000000) / 6250 = 0x8F01.
    const ToolRun d = Tool({"diff", image_, dir_ + "/c.img"});
    EXPECT_EQ(d.status, 1);
    // Mode 2 has its slot at 568 + 16 = 584, and its receive word comes first. The old word is 24
    // MHz / 5 kHz = 4800 = 0x12C0, so both bytes change when it becomes 0x8F01.
    EXPECT_NE(d.out.find("byte 0x248 (584): 0x12 -> 0x8F  modes[2].rx.frequencyMHz\n"), std::string::npos) << d.out;
    EXPECT_NE(d.out.find("byte 0x249 (585): 0xC0 -> 0x01  modes[2].rx.frequencyMHz\n"), std::string::npos) << d.out;
    // The third byte is the slot checksum at 584 + 15 = 599. The two data bytes summed to 0xD2 and
    // now sum to 0x90, so the checksum rises by 0x42. No decoded field holds it, and the total of
    // three shows that nothing else moved.
    EXPECT_NE(d.out.find("  (no decoded field)\n3 bytes differ\n"), std::string::npos) << d.out;
}

TEST_F(ToolFilesTest, JsonOutAndBackIsTheSameImage) {
    const ToolRun j = Tool({"show", image_, "--json"});
    ASSERT_EQ(j.status, 0) << j.err;
    const std::string doc = WriteText("hand.json", j.out);
    const ToolRun i = Tool({"import", image_, "--json", doc, "-o", dir_ + "/back.img"});
    ASSERT_EQ(i.status, 0) << i.err;
    EXPECT_EQ(Read(dir_ + "/back.img"), handmade::Image());

    // A script's change: a new 6.25 kHz frequency, a tone, a pair flag, a
    // scan list member.
    json d = json::parse(j.out);
    d["codeplug"]["modes"][1]["tx"] = {{"frequencyMHz", 160.00625}, {"squelch", "TKT"}, {"code", "100.0"}};
    d["codeplug"]["squelchPairs"][4]["flag"] = 1;
    d["codeplug"]["scanLists"][2]["members"][0] = 4;
    // And one value of every other kind the document carries.
    json& c0 = d["codeplug"];
    c0["serial"] = "7761234568";
    c0["changeNumber"] = 42;
    c0["modes"][0]["byte9"]["bit6"] = 1;
    c0["modes"][0]["scanList"] = 7;
    c0["modes"][2]["byte13"] = 200;
    c0["squelchPairs"][5]["rx"] = {{"squelch", "INV.DKT"}, {"code", "031"}};
    c0["scanValues"]["b"] = 10;
    c0["options"]["34.7"] = 0;
    c0["options"]["33.4-5"] = 2;
    c0["signalling"]["sig3J"] = 99;
    c0["values"]["byte532"] = 1;
    std::string a = c0["alignment"];
    a.replace(2, 2, "5A");
    c0["alignment"] = a;
    // The serial number changes only when asked.
    const std::string changed = WriteText("c.json", d.dump());
    const ToolRun asked = Tool({"import", image_, "--json", changed, "-o", dir_ + "/c.img"});
    EXPECT_EQ(asked.status, 3);
    EXPECT_NE(asked.err.find("codeplug.serial: is \"7761234568\", the image's is \"7761234567\" (--new-serial"),
              std::string::npos)
        << asked.err;
    EXPECT_FALSE(fs::exists(dir_ + "/c.img"));
    const ToolRun c = Tool({"import", image_, "--json", changed, "--new-serial", "-o", dir_ + "/c.img"});
    ASSERT_EQ(c.status, 0) << c.err;
    const ToolRun f = Tool({"diff", image_, dir_ + "/c.img", "--fields"});
    EXPECT_EQ(f.status, 1);
    // The list of changes in its order.  The serial number and the
    // alignment are no fields of it, and the signalling settings are one.
    EXPECT_EQ(f.out,
              "MODE 01 SCAN LIST: 1 -> 7\n"
              "MODE 01 FLAG 9 BIT 6: OFF -> ON\n"
              "MODE 02 TX MHZ: (none) -> 160.00625\n"
              "MODE 02 TX SQUELCH: CSQ -> TKT 100.0\n"
              "MODE 03 VALUE 13: 3 -> 200\n"
              "SCAN LIST 03 MEMBERS: -- -- -- -- -- -- -- -- -> 04 -- -- -- -- -- -- --\n"
              "RADIO CHANGE NUMBER: 7 -> 42\n"
              "RADIO BYTE 532: 34 -> 1\n"
              "RADIO SCAN VALUE 2428: 9 -> 10\n"
              "RADIO OPTION 34 BIT 7: ON -> OFF\n"
              "RADIO OPTION 33 BITS 5-4: 1 -> 2\n"
              "MKT 5 FLAG: OFF -> ON\n"
              "MKT 6 RX SQUELCH: CSQ -> INV.DKT 031\n"
              "RADIO SIGNALING SETTINGS: (none) -> CHANGED\n"
              "14 fields differ\n");
}

// Codeplugs of every model with random values the editor accepts, encoded
// by the program: their CSV and their JSON give the same bytes back.
TEST_F(ToolFilesTest, EveryModelComesBackFromCsvAndJson) {
    using namespace codeplug;
    fixture::RecordGenerator gen(24);
    for (uint8_t code : fixture::ModelCodes()) {
        SCOPED_TRACE("model code " + std::to_string(code));
        gen.Fill(code);
        const int band = memory.codeplug.radioWide.bandCode;
        const BandLimit limits = BandLimitsOf(static_cast<uint8_t>(band));
        auto inBand = [&](bool receive) {
            for (;;) {
                const float f = gen.Frequency(band);
                if (f == 0.0f && !receive) return f;
                if (f >= limits.lower * 100.0f && f <= limits.upper * 100.0f) return f;
            }
        };
        auto validDkt = [&](uint8_t type, CodeText& c) {
            if (type != squelch::kDkt && type != squelch::kInvDkt) return;
            for (;;) {
                const uint16_t v = static_cast<uint16_t>(gen.Int(1, 511));
                if (DktCodeIsValid(static_cast<int16_t>((v >> 6) * 100 + ((v >> 3) & 7) * 10 + (v & 7)))) {
                    c = ValueToDkt(v);
                    return;
                }
            }
        };
        for (int m = 0; m < memory.codeplug.personality.modeCount; ++m) {
            ModeEntry& e = memory.codeplug.personality.modes[static_cast<size_t>(m)];
            e.rxFrequency = inBand(true);
            e.txFrequency = inBand(false);
            validDkt(e.rxSquelchType, e.rxCode);
            validDkt(e.txSquelchType, e.txCode);
        }
        for (SquelchPair& p : memory.codeplug.personality.squelchPairs) {
            validDkt(p.rxType, p.rxCode);
            validDkt(p.txType, p.txCode);
        }
        for (ScanList& l : memory.codeplug.radioWide.scanLists)  // a list holds a mode once
            for (size_t k = 0; k < l.size(); ++k)
                for (size_t j = 0; j < k; ++j)
                    if (l[k] == l[j]) l[k] = 0;
        Bytes img(kImageBufferSize, 0xFF);
        ASSERT_EQ(fixture::Encode(img.data()), 0);
        img.resize(kImageSize);
        const std::string file = Write("random.img", img);

        const ToolRun e = Tool({"export", file, "--csv", "-o", dir_ + "/r.csv"});
        ASSERT_EQ(e.status, 0) << e.err;
        const ToolRun i = Tool({"import", file, "--csv", dir_ + "/r.csv", "-o", dir_ + "/csv.img", "--strict"});
        ASSERT_EQ(i.status, 0) << i.err;
        EXPECT_EQ(Read(dir_ + "/csv.img"), img);
        const ToolRun j = Tool({"show", file, "--json"});
        ASSERT_EQ(j.status, 0) << j.err;
        const ToolRun k = Tool({"import", file, "--json", WriteText("r.json", j.out), "-o", dir_ + "/json.img"});
        ASSERT_EQ(k.status, 0) << k.err;
        EXPECT_EQ(Read(dir_ + "/json.img"), img);
    }
}

TEST_F(ToolFilesTest, JsonRefusalsNameTheKey) {
    const ToolRun j = Tool({"show", image_, "--json"});
    ASSERT_EQ(j.status, 0);
    const json good = json::parse(j.out);
    const struct {
        const char* name;
        void (*edit)(json&);
        const char* message;
    } cases[] = {
        {"another version", [](json& d) { d["format"] = 2; }, "format: 2, a document from another version"},
        {"no version", [](json& d) { d.erase("format"); }, "format: missing"},
        {"unknown key", [](json& d) { d["codeplug"]["modes"][0]["colour"] = "red"; },
         "codeplug.modes[1].colour: unknown key"},
        {"unknown top key", [](json& d) { d["extra"] = 1; }, "extra: unknown key"},
        {"missing key", [](json& d) { d["codeplug"]["squelchPairs"][2].erase("flag"); },
         "codeplug.squelchPairs[3].flag: missing"},
        {"value out of range", [](json& d) { d["codeplug"]["modes"][1]["byte12"] = 256; },
         "codeplug.modes[2].byte12: 256 is out of range 0-255"},
        {"negative", [](json& d) { d["codeplug"]["scanValues"]["a"] = -1; }, "codeplug.scanValues.a: -1 is out of range"},
        {"not a whole number", [](json& d) { d["codeplug"]["changeNumber"] = 7.5; },
         "codeplug.changeNumber: not a whole number"},
        {"frequency off the raster", [](json& d) { d["codeplug"]["modes"][0]["rx"]["frequencyMHz"] = 155.0062; },
         "codeplug.modes[1].rx.frequencyMHz: Not A Valid Entry."},
        {"frequency outside the band", [](json& d) { d["codeplug"]["modes"][0]["tx"]["frequencyMHz"] = 450.0; },
         "codeplug.modes[1].tx.frequencyMHz: Value Outside Range For This Model."},
        {"blank receive", [](json& d) { d["codeplug"]["modes"][0]["rx"]["frequencyMHz"] = nullptr; },
         "codeplug.modes[1].rx.frequencyMHz: Blank RECEIVE Frequencies Not Allowed."},
        {"bad code", [](json& d) { d["codeplug"]["squelchPairs"][0]["rx"]["code"] = "024"; },
         "codeplug.squelchPairs[1].rx.code: Not A Valid Code."},
        {"bad squelch", [](json& d) { d["codeplug"]["modes"][3]["tx"]["squelch"] = "DCS"; },
         "codeplug.modes[4].tx.squelch: Unknown Squelch Type."},
        {"another model", [](json& d) { d["codeplug"]["model"] = "K71R5WJP4C"; }, "codeplug.model: is \"K71R5WJP4C\""},
        {"mode count not the modes", [](json& d) { d["codeplug"]["modeCount"] = 3; },
         "codeplug.modeCount: is 3, but modes holds 4"},
        {"member past the modes", [](json& d) { d["codeplug"]["scanLists"][0]["members"][7] = 5; },
         "codeplug.scanLists[1].members[8]: Not A Valid Mode."},
        {"member twice", [](json& d) { d["codeplug"]["scanLists"][0]["members"][7] = 1; },
         "codeplug.scanLists[1].members[8]: Duplicate Entry Is Invalid."},
        {"modes out of order", [](json& d) { std::swap(d["codeplug"]["modes"][0], d["codeplug"]["modes"][1]); },
         "codeplug.modes[1].mode: is 2 at place 1"},
        {"signalling of another type", [](json& d) { d["codeplug"]["signallingType"] = 4; },
         "codeplug.signalling.sig3"},
        {"short alignment", [](json& d) { d["codeplug"]["alignment"] = "00"; },
         "codeplug.alignment: holds 2 hex digits, not 164"},
        {"serial too long", [](json& d) { d["codeplug"]["serial"] = "77612345678"; },
         "codeplug.serial: holds 11 bytes, not 10"},
        {"another radio's serial", [](json& d) { d["codeplug"]["serial"] = "7761234599"; },
         "codeplug.serial: is \"7761234599\", the image's is \"7761234567\""},
        {"modes as a text", [](json& d) { d["codeplug"]["modes"] = "abc"; }, "codeplug.modes: not a list"},
        {"modes as an object", [](json& d) { d["codeplug"]["modes"] = json::object(); }, "codeplug.modes: not a list"},
        {"not an object", [](json& d) { d = json::array(); }, "the document: not an object"},
    };
    for (const auto& c : cases) {
        json d = good;
        c.edit(d);
        const ToolRun r = Tool({"import", image_, "--json", WriteText("bad.json", d.dump()), "-o", dir_ + "/out.img"});
        EXPECT_EQ(r.status, 3) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("(nothing written)"), std::string::npos) << c.name;
        EXPECT_FALSE(fs::exists(dir_ + "/out.img")) << c.name;
    }
    const ToolRun n = Tool({"import", image_, "--json", WriteText("not.json", "{\"format\": 1,"), "-o", dir_ + "/out.img"});
    EXPECT_EQ(n.status, 3);
    EXPECT_NE(n.err.find("not a JSON document"), std::string::npos) << n.err;
}

// A byte that no decoded field holds is still a difference.
TEST_F(ToolFilesTest, DiffReportsEveryByte) {
    Bytes b = handmade::Image();
    b[50] = 0x01;    // in the zeros after the MOB checksum
    b[300] = 0xAA;   // in the zeros after the signalling block
    b[2440] = 0x00;  // past the scan block
    const std::string other = Write("other.img", b);
    const ToolRun d = Tool({"diff", image_, other});
    EXPECT_EQ(d.status, 1) << d.err;
    EXPECT_EQ(d.out,
              "byte 0x032 (50): 0x00 -> 0x01  (no decoded field)\n"
              "byte 0x12C (300): 0x00 -> 0xAA  (no decoded field)\n"
              "byte 0x988 (2440): 0xFF -> 0x00  (no decoded field)\n"
              "3 bytes differ\n");
    const ToolRun f = Tool({"diff", image_, other, "--fields"});
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, "no editable field differs, but the bytes do (diff without --fields shows them)\n");
    // A byte a field holds is named by it.
    b = handmade::Image();
    b[2155 + 8 + 2] = 0xFF;  // list 2, member 3
    b[568 + 16 * 3 + 11] = 41;  // mode 4, byte 11
    const ToolRun n = Tool({"diff", image_, Write("named.img", b)});
    EXPECT_EQ(n.status, 1);
    EXPECT_NE(n.out.find("byte 0x273 (627): 0x28 -> 0x29  modes[4].byte11\n"), std::string::npos) << n.out;
    EXPECT_NE(n.out.find("byte 0x875 (2165): 0x00 -> 0xFF  scanLists[2].members[3]\n"), std::string::npos) << n.out;
    EXPECT_EQ(Tool({"diff", image_, Write("same.img", handmade::Image())}).status, 0);
    EXPECT_EQ(Tool({"diff", image_, Write("same.img", handmade::Image())}).out, "");
}

// Warnings are said on stderr by every command, --strict makes them fatal,
// and import repairs a checksum only when asked, naming it.
TEST_F(ToolFilesTest, WarningsStrictAndRepair) {
    Bytes b = handmade::Image();
    // Flipping a bit is sure to make the checksum wrong whatever its value. Only the checksum
    // bytes are damaged, not the data they cover, so a repair must lead back to the hand-written
    // image exactly.
    b[568 + 16 * 2 + 15] ^= 0x01;  // mode 3's slot checksum
    b[394] ^= 0x10;                // the squelch pair checksum (not checked on read)
    const std::string bad = Write("bad.img", b);
    const std::string warning = "bad.img: warning: Checksum error in personality 03\n";
    const std::string csv = dir_ + "/bad.csv";
    // Building this table also writes modes.csv, which the imports after the loop use again by its
    // path.
    const struct {
        std::vector<std::string> args;
        int status;
        int strictStatus;
    } commands[] = {
        {{"export", bad, "--csv", "-o", csv}, 0, 3},
        {{"diff", image_, bad}, 1, 3},
        {{"import", bad, "--csv", WriteText("modes.csv", kCsvModes), "-o", dir_ + "/out.img", "--repair"}, 0, 3},
    };
    for (const auto& c : commands) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << r.err;
        EXPECT_NE(r.err.find(warning), std::string::npos) << c.args[0] << ": " << r.err;
        // The plain run may have written these files. They are removed so that finding neither
        // after the strict run proves that the strict run wrote nothing. Removing a file that is
        // not there is no error.
        fs::remove(dir_ + "/out.img");
        fs::remove(csv);
        std::vector<std::string> strict = c.args;
        // For the import this joins --repair, and the expected 3 shows that a warning stays fatal
        // even when repair is asked for.
        strict.push_back("--strict");
        const ToolRun s = Tool(strict);
        EXPECT_EQ(s.status, c.strictStatus) << c.args[0];
        EXPECT_NE(s.err.find(warning), std::string::npos) << c.args[0];
        // Two checksums are bad but just one warning is counted, because the squelch pair checksum
        // is not tested on read. The import without --repair further down counts both.
        EXPECT_NE(s.err.find("--strict: 1 warning"), std::string::npos) << c.args[0] << ": " << s.err;
        EXPECT_EQ(s.out, "") << c.args[0];
        EXPECT_FALSE(fs::exists(dir_ + "/out.img")) << c.args[0];
        EXPECT_FALSE(fs::exists(csv)) << c.args[0];
    }
    // show lists the warning in its output; --strict also ends it with 3.
    EXPECT_EQ(Tool({"show", bad}).status, 0);
    const ToolRun s = Tool({"show", bad, "--strict"});
    // Unlike the commands in the loop, show still prints its full output under --strict; only the
    // status changes.
    EXPECT_EQ(s.status, 3);
    EXPECT_NE(s.out.find("Warning          Checksum error in personality 03\n"), std::string::npos);

    // Without --repair the image is refused, each bad checksum named.
    const ToolRun i = Tool({"import", bad, "--csv", dir_ + "/modes.csv", "-o", dir_ + "/out.img"});
    EXPECT_EQ(i.status, 3);
    // The offsets are 394 = 0x18A and, for mode 3, 568 + 32 + 15 = 615 = 0x267. The checksum
    // values after them are left out of the comparison.
    EXPECT_NE(i.err.find("bad.img: bad squelch pair and signalling checksum at 0x18A: 0x"), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("bad.img: bad mode 3 checksum at 0x267: 0x"), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("2 bad checksums; --repair"), std::string::npos) << i.err;
    EXPECT_FALSE(fs::exists(dir_ + "/out.img"));
    // With it, each is named as repaired and the image is whole again.
    const ToolRun r = Tool({"import", bad, "--csv", dir_ + "/modes.csv", "-o", dir_ + "/out.img", "--repair"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("bad.img: repaired: squelch pair and signalling checksum at 0x18A"), std::string::npos);
    EXPECT_NE(r.err.find("bad.img: repaired: mode 3 checksum at 0x267"), std::string::npos) << r.err;
    // The CSV has rows for lists 1 and 2 only, so this also shows that list 34 is carried over
    // from the damaged base image.
    EXPECT_EQ(Read(dir_ + "/out.img"), handmade::Image());

    // Bytes of fixed value the encoder would write otherwise are repairs
    // as well: byte 50 lies under no checksum, the external text under one
    // the program does not test.
    b = handmade::Image();
    b[50] = 0x01;
    b[512] = 'c';
    // Summed after the text is changed, so the checksum is right for the wrong text. The refusal
    // below then comes from the fixed bytes alone and not from a bad checksum.
    b[567] = handmade::Checksum(b, 512, 55);
    const std::string fixed = Write("fixed.img", b);
    const ToolRun f = Tool({"import", fixed, "--csv", dir_ + "/modes.csv", "-o", dir_ + "/fixed-out.img"});
    // Refused without --strict: the warning alone would let the import go on, but bytes that
    // encoding would silently change need --repair.
    EXPECT_EQ(f.status, 3);
    EXPECT_NE(f.err.find("fixed.img: warning: Bad Copyright Message in External Code Plug\n"), std::string::npos)
        << f.err;
    EXPECT_NE(f.err.find("fixed.img: byte 0x032 (50): 0x01, the encoder writes 0x00\n"), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("fixed.img: byte 0x200 (512): 0x63, the encoder writes 0x28\n"), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("2 bytes of fixed value"), std::string::npos) << f.err;
    EXPECT_FALSE(fs::exists(dir_ + "/fixed-out.img"));
    const ToolRun g = Tool({"import", fixed, "--csv", dir_ + "/modes.csv", "-o", dir_ + "/fixed-out.img", "--repair"});
    ASSERT_EQ(g.status, 0) << g.err;
    EXPECT_NE(g.err.find("fixed.img: repaired: byte 0x032 (50)"), std::string::npos) << g.err;
    // The external checksum must be back as well: it was summed over 'c' (0x63) in place of '('
    // (0x28), and the hand-written image holds the sum for '('.
    EXPECT_EQ(Read(dir_ + "/fixed-out.img"), handmade::Image());
}

}  // namespace
