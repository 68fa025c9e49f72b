// The codeplug's modes, squelch pairs and scan lists as CSV: the text out,
// the columns found by their names, every value of a mode carried, the
// refusals that name row and column, and nothing changed by a refused file.
#include <gtest/gtest.h>

#include <string>

#include "codeplug/mode_csv.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug_fixture.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "records_compare.h"
#include "support/test_machine.h"

using namespace codeplug;

namespace {

// Five modes on a VHF radio that holds up to 99 (model code 91, band 6:
// 150.8 - 174.0 MHz), written value by value here rather than by the
// editor: receive frequencies 160.000, 160.025 ... 160.100.
struct ModeCsvTest : ::testing::Test {
    void SetUp() override {
        // The tests work on the one global memory.codeplug, so each starts by resetting it;
        // otherwise the modes left by one test would show up in the next. A fatal assertion here
        // also keeps the test body from running on half-built records.
        ResetCodeplugGlobals();
        fixture::Image img = fixture::Erased();
        ASSERT_EQ(BuildFactoryImage(91, "7761234567", img.data()), 0);
        fixture::DecodeResult r = fixture::Decode(img.data());
        ASSERT_EQ(r.internalError, 0);
        ASSERT_EQ(SetModeCount(memory.codeplug, 5), EditError::None);
        for (int m = 1; m <= 5; ++m) {
            ModeEntry& e = memory.codeplug.personality.modes[m - 1];
            // Frequencies are floats in kHz while the CSV shows MHz: mode 3 gets 160000 + 25 * 2 =
            // 160050, written as 160.0500. Multiples of 6.25 kHz at this size are exact in a
            // float, so the tests can compare with ==.
            e.rxFrequency = e.txFrequency = 160000.0f + 25.0f * static_cast<float>(m - 1);
            e.rxSquelchType = e.txSquelchType = squelch::kCsq;
            e.rxCode.Clear();
            e.txCode.Clear();
            e.slotFlag9b7 = 0;
            e.slotFlag9b0 = 1;
            ModeExtra& x = memory.codeplug.radioWide.modeExtras[m - 1];
            x = ModeExtra{};
            // A different value in each mode (10, 20 ... 50), so that a row landing in the wrong
            // mode is noticed.
            x.extra11 = static_cast<uint16_t>(10 * m);
            x.extra12 = 255;
        }
        ModeEntry& m2 = memory.codeplug.personality.modes[1];
        m2.txFrequency = 0.0f;  // receive only
        m2.rxSquelchType = squelch::kTkt;
        // Codes are held as four characters without the decimal point: 192.8 is "1928", 67.0 is "
        // 670" with a leading blank, and a three-digit DKT code such as "031 " has a trailing one.
        // The CSV text carries neither the padding nor the blank.
        m2.rxCode = "1928";
        m2.txSquelchType = squelch::kDkt;
        m2.txCode = "031 ";
        memory.codeplug.personality.modes[2].rxSquelchType = squelch::kInvDkt;
        memory.codeplug.personality.modes[2].rxCode = "754 ";
        memory.codeplug.personality.modes[2].slotFlag9b7 = 1;
        // modeExtras is indexed from 0 like modes, so [1] belongs to mode 2, but the value is a
        // list number counted from 1, with 0 for no list.
        memory.codeplug.radioWide.modeExtras[1].scanListRef = 2;
        memory.codeplug.radioWide.modeExtras[3].slotFlag9b6 = 1;
        // Mode 5 is the last one, and the 200 marks it: RowsBecomeTheModes looks for this value in
        // the modes added after it.
        memory.codeplug.radioWide.modeExtras[4].extra13 = 200;
        for (auto& l : memory.codeplug.radioWide.scanLists) l.fill(0);
        // Members are mode numbers counted from 1, and 0 is an empty place. Modes 4 and 5 are
        // members on purpose, so that lowering the mode count has something to remove.
        memory.codeplug.radioWide.scanLists[0] = {1, 3, 5, 0, 0, 0, 0, 0};
        memory.codeplug.radioWide.scanLists[1] = {2, 4, 0, 0, 0, 0, 0, 0};
        for (SquelchPair& p : memory.codeplug.personality.squelchPairs) {
            p.rxType = p.txType = squelch::kCsq;
            p.rxCode.Clear();
            p.txCode.Clear();
        }
        // The transmit half comes first in this initializer: pair 1 is TX TKT 67.0 and RX DKT 023,
        // and pair 8 is TX INV.DKT 754 and RX CSQ. The CSV puts the RX columns first, so the
        // exported row for pair 1 reads DKT,023,TKT,67.0.
        memory.codeplug.personality.squelchPairs[0] = {squelch::kTkt, CodeText(" 670"), squelch::kDkt, CodeText("023 ")};
        memory.codeplug.personality.squelchPairs[7] = {squelch::kInvDkt, CodeText("754 "), squelch::kCsq, CodeText()};
        // Flags are kept apart from the pairs, under the same index: pairs 3 and 8 have theirs
        // set.
        memory.codeplug.radioWide.pairFlags = {0, 0, 1, 0, 0, 0, 0, 1};
    }

    // Import in its two steps: ReadModeCsv checks the whole text and fills a plan, and the plan is
    // applied only if the read succeeded. The 6 is the band the frequencies are checked against;
    // the limits on the mode count can be narrowed to imitate smaller models.
    ModeCsvResult Read(const std::string& text, int minModes = 1, int maxModes = 99) {
        ModeCsvPlan plan;
        const ModeCsvResult r = ReadModeCsv(memory.codeplug, text, 6, minModes, maxModes, plan);
        if (r.ok) ApplyModeCsv(memory.codeplug, plan);
        return r;
    }
};

// Puts the global records back to a snapshot, so that several files can be tried from the same
// start within one test.
void Restore(const fixture::Snapshot& s) {
    memory.codeplug.personality = s.p;
    memory.codeplug.radioWide = s.r;
    memory.codeplug.signallingType = s.signallingType;
}

const std::string kModeHeader =
    "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST,FLAG 9.7,FLAG 9.6,FLAG 9.0,VALUE 11,"
    "VALUE 12,VALUE 13\r\n";

TEST_F(ModeCsvTest, ExportWritesEverySection) {
    ASSERT_EQ(SetModeCount(memory.codeplug, 3), EditError::None);
    // Four decimals cannot show 160006.25 kHz, so the expected text has five, 160.00625, while the
    // transmit frequency beside it keeps the usual four.
    memory.codeplug.personality.modes[0].rxFrequency = 160006.25f;  // a 6.25 kHz channel off the 100 Hz grid
    const std::string text = WriteModeCsv(memory.codeplug);
    // Mode 2 covers the blanks: its transmit frequency of 0 becomes an empty field, not 0.0000,
    // and a CSQ squelch has an empty code. A scan list reference of 0, by contrast, is written as
    // 0. An empty line closes the section.
    const std::string modes = kModeHeader +
                              "1,160.00625,160.0000,CSQ,,CSQ,,0,0,0,1,10,255,0\r\n"
                              "2,160.0250,,DKT,031,TKT,192.8,2,0,0,1,20,255,0\r\n"
                              "3,160.0500,160.0500,CSQ,,INV.DKT,754,0,1,0,1,30,255,0\r\n"
                              "\r\n";
    // Each section is compared over its own length and the next one starts where it ended, so a
    // failure points at the section that differs.
    EXPECT_EQ(text.substr(0, modes.size()), modes);
    const std::string pairs =
        "SQUELCH PAIR,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE,FLAG\r\n"
        "1,DKT,023,TKT,67.0,0\r\n2,CSQ,,CSQ,,0\r\n3,CSQ,,CSQ,,1\r\n4,CSQ,,CSQ,,0\r\n5,CSQ,,CSQ,,0\r\n"
        "6,CSQ,,CSQ,,0\r\n7,CSQ,,CSQ,,0\r\n8,CSQ,,INV.DKT,754,1\r\n\r\n";
    EXPECT_EQ(text.substr(modes.size(), pairs.size()), pairs);
    const std::string lists = text.substr(modes.size() + pairs.size());
    // Modes 4 and 5 went with the count: the lists no longer hold them.
    const std::string firstLists =
        "LIST,MEMBER 1,MEMBER 2,MEMBER 3,MEMBER 4,MEMBER 5,MEMBER 6,MEMBER 7,MEMBER 8\r\n"
        "1,1,3,,,,,,\r\n2,2,,,,,,,\r\n";
    EXPECT_EQ(lists.substr(0, firstLists.size()), firstLists);
    EXPECT_NE(lists.find("\r\n34,,,,,,,,\r\n"), std::string::npos);
    // One header line and 34 lists make 35 line ends; a blank line after the last section would
    // make it 36.
    EXPECT_EQ(std::count(lists.begin(), lists.end(), '\n'), 35);
}

// Everything the file carries comes back as it was, whatever happened to
// the records in between.
TEST_F(ModeCsvTest, ExportThenImportGivesTheSameRecords) {
    // 173.99375 MHz lies just under the band's 174.0 limit and needs the fifth decimal; rounded to
    // four it would come back as a different float.
    memory.codeplug.personality.modes[3].rxFrequency = 173993.75f;
    const std::string text = WriteModeCsv(memory.codeplug);
    const fixture::Snapshot before = fixture::Snapshot::Take();
    // Drops modes 3 to 5 and takes them out of the scan lists, so the import has to rebuild whole
    // modes as well as changed values. The lines below then disturb each of the three sections.
    ASSERT_EQ(SetModeCount(memory.codeplug, 2), EditError::None);
    memory.codeplug.personality.modes[0].rxFrequency = 170000.0f;
    memory.codeplug.personality.modes[0].slotFlag9b0 = 0;
    memory.codeplug.radioWide.modeExtras[0].extra13 = 9;
    memory.codeplug.personality.squelchPairs[0].rxType = squelch::kCsq;
    memory.codeplug.radioWide.pairFlags[2] = 0;
    // List 6 was empty, so its row in the file holds nothing but its number. Blank members must
    // therefore clear a place rather than leave it as it is.
    memory.codeplug.radioWide.scanLists[5][0] = 1;
    const ModeCsvResult r = Read(text);
    ASSERT_TRUE(r.ok) << r.row << " " << r.column << " " << r.reason;
    EXPECT_EQ(fixture::Differences(before, fixture::Snapshot::Take(), false), "");
}

// The same modes under headers in other orders, capitals and blanks: the
// same records.  Left-out columns leave those values as they were.
TEST_F(ModeCsvTest, ColumnsAreFoundByName) {
    const fixture::Snapshot start = fixture::Snapshot::Take();
    const struct {
        const char* name;
        std::string file;
        // A plain function pointer takes lambdas without captures, which is why the checks read
        // the global codeplug.
        void (*expect)();
    } cases[] = {
        {"squelch columns swapped",
         "MODE,RX MHZ,TX MHZ,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE\n"
         "1,160.0000,160.0000,TKT,100.0,DKT,023\n",
         [] {
             EXPECT_EQ(memory.codeplug.personality.modes[0].rxSquelchType, squelch::kTkt);
             // 100.0 loses its point and fills all four characters, while DKT 023 below is padded
             // to "023 ". Swapped squelch columns would show in both type and code.
             EXPECT_EQ(memory.codeplug.personality.modes[0].rxCode.str(), "1000");
             EXPECT_EQ(memory.codeplug.personality.modes[0].txSquelchType, squelch::kDkt);
             EXPECT_EQ(memory.codeplug.personality.modes[0].txCode.str(), "023 ");
         }},
        {"any order, any case, blanks in names",
         "value13, scanlist ,Rx Mhz,flag9.7,MODE\n"
         "7,1,160.0125,1,1\n",
         [] {
             // 160.0125 MHz is 160012.5 kHz. The values follow the header's order, not the usual
             // one: the 7 goes to VALUE 13, the first 1 to SCAN LIST and the last 1 to MODE.
             EXPECT_EQ(memory.codeplug.personality.modes[0].rxFrequency, 160012.5f);
             EXPECT_EQ(memory.codeplug.personality.modes[0].txFrequency, 160000.0f);  // left out: as it was
             EXPECT_EQ(memory.codeplug.personality.modes[0].slotFlag9b7, 1);
             EXPECT_EQ(memory.codeplug.radioWide.modeExtras[0].scanListRef, 1);
             EXPECT_EQ(memory.codeplug.radioWide.modeExtras[0].extra13, 7);
             EXPECT_EQ(memory.codeplug.radioWide.modeExtras[0].extra11, 10);          // left out
         }},
        {"every value of a mode",
         kModeHeader + "1,160.00625,173.99375,INV.DKT,754,TKT,7A,32,1,1,0,0,17,255\n",
         [] {
             const ModeEntry& e = memory.codeplug.personality.modes[0];
             const ModeExtra& x = memory.codeplug.radioWide.modeExtras[0];
             EXPECT_EQ(e.rxFrequency, 160006.25f);
             EXPECT_EQ(e.txFrequency, 173993.75f);
             EXPECT_EQ(e.txSquelchType, squelch::kInvDkt);
             EXPECT_EQ(e.txCode.str(), "754 ");
             EXPECT_EQ(e.rxSquelchType, squelch::kTkt);
             // 7A is a letter name for the tone 192.8, so it is stored as the same "1928" that the
             // number would give.
             EXPECT_EQ(e.rxCode.str(), "1928");
             // 32 is the highest list a mode can refer to, although the file carries 34 lists; the
             // refusal test shows 33 turned down here but list 34 accepted as a row elsewhere.
             EXPECT_EQ(x.scanListRef, 32);
             EXPECT_EQ(e.slotFlag9b7, 1);
             EXPECT_EQ(x.slotFlag9b6, 1);
             EXPECT_EQ(e.slotFlag9b0, 0);
             EXPECT_EQ(x.extra11, 0);
             EXPECT_EQ(x.extra12, 17);
             EXPECT_EQ(x.extra13, 255);
         }},
        {"a type changed without its code gets the editor's default",
         "MODE,TX SQUELCH\n1,TKT\n",
         [] {
             // Mode 1 was CSQ with no code, and the file has no TX CODE column. Keeping the empty
             // code would leave a TKT squelch without a tone, so it becomes 67.0.
             EXPECT_EQ(memory.codeplug.personality.modes[0].txSquelchType, squelch::kTkt);
             EXPECT_EQ(memory.codeplug.personality.modes[0].txCode.str(), " 670");
         }},
        {"a code without its type keeps the type",
         "MODE,RX CODE\n2,7A\n1,\n3,754\n4,\n5,\n",
         [] {
             // Each code is read by the type its mode already has: 7A as a tone for mode 2, 754 as
             // an octal code for mode 3, blank for the CSQ modes. All five rows are given because
             // a missing row would drop its mode.
             EXPECT_EQ(memory.codeplug.personality.modes[1].rxSquelchType, squelch::kTkt);
             EXPECT_EQ(memory.codeplug.personality.modes[1].rxCode.str(), "1928");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same five modes; a one-row file cuts the count to 1, which
        // would otherwise carry over to the next case.
        Restore(start);
        const ModeCsvResult r = Read(c.file);
        ASSERT_TRUE(r.ok) << r.row << " " << r.column << " " << r.reason;
        c.expect();
    }
}

// The mode count follows the rows; numbers may come in any order, a row
// without one takes the lowest number no row gives; dropped modes leave
// the scan lists.
TEST_F(ModeCsvTest, RowsBecomeTheModes) {
    const fixture::Snapshot start = fixture::Snapshot::Take();
    // The rows give 3, none and 1, so the middle one becomes mode 2 and gets 160.0100, whatever
    // its position in the file.
    ASSERT_TRUE(Read("MODE,RX MHZ\n3,160.0500\n,160.0100\n1,160.0000\n").ok);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 3);
    EXPECT_EQ(memory.codeplug.personality.slotCount, 3);
    EXPECT_EQ(memory.codeplug.personality.modes[0].rxFrequency, 160000.0f);
    EXPECT_EQ(memory.codeplug.personality.modes[1].rxFrequency, 160010.0f);
    EXPECT_EQ(memory.codeplug.personality.modes[2].rxFrequency, 160050.0f);
    EXPECT_EQ(memory.codeplug.personality.modes[1].txSquelchType, squelch::kDkt);  // mode 2 kept its other values
    // Mode 5 is gone from list 1 and mode 4 from list 2, as the count fell from five to three.
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[0], (ScanList{1, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1], (ScanList{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.personality.modes[3].rxFrequency, 0.0f);  // past the count: empty
    // More rows than modes: the new ones start from the last mode.
    Restore(start);
    // Without a MODE column the seven rows are numbered 1 to 7 in order. Modes 6 and 7 do not
    // exist yet, and the columns the file lacks are filled from mode 5, hence the 200 checked
    // below.
    ASSERT_TRUE(Read("RX MHZ\n160.0\n160.1\n160.2\n160.3\n160.4\n160.5\n160.6\n").ok);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 7);
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[6].extra13, 200);
    EXPECT_EQ(memory.codeplug.personality.modes[6].rxFrequency, 160600.0f);
    // Sections of their own: pairs and lists by number or in order, the
    // modes untouched when their section is left out.
    Restore(start);
    // The second pair row has no number and takes 1, the lowest not given, although it follows
    // pair 4. The list columns are out of order as well, with MEMBER 3 before MEMBER 1.
    ASSERT_TRUE(Read("SQUELCH PAIR,FLAG,RX SQUELCH,RX CODE\n4,1,DKT,031\n,0,TKT,67.0\n\n"
                     "LIST,MEMBER 3,MEMBER 1\n2,5,\n34,1,4\n")
                    .ok);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 5);
    EXPECT_EQ(memory.codeplug.personality.squelchPairs[3].rxType, squelch::kDkt);
    EXPECT_EQ(memory.codeplug.personality.squelchPairs[3].rxCode.str(), "031 ");
    EXPECT_EQ(memory.codeplug.radioWide.pairFlags[3], 1);
    EXPECT_EQ(memory.codeplug.personality.squelchPairs[0].rxType, squelch::kTkt);
    EXPECT_EQ(memory.codeplug.personality.squelchPairs[0].txType, squelch::kTkt);  // left out: as it was
    EXPECT_EQ(memory.codeplug.personality.squelchPairs[0].txCode.str(), " 670");
    EXPECT_EQ(memory.codeplug.radioWide.pairFlags[0], 0);
    // List 2 was {2, 4}: the blank MEMBER 1 clears the first place, the 4 stays because MEMBER 2
    // is not in the file, and 5 goes to the third. An import does not close the gap at the front.
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1], (ScanList{0, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[33], (ScanList{4, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[0], (ScanList{1, 3, 5, 0, 0, 0, 0, 0}));
}

TEST_F(ModeCsvTest, ABadRowIsNamedAndNothingChanges) {
    const std::string header = "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST\n";
    const std::string good = "1,160.0000,160.0000,CSQ,,CSQ,,0\n";
    const std::string pairs = "SQUELCH PAIR,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE,FLAG\n";
    const std::string lists = "LIST,MEMBER 1,MEMBER 2\n";
    std::string ninePairs = pairs;  // more pairs than a codeplug has
    for (int i = 0; i < 9; ++i) ninePairs += ",CSQ,,CSQ,,0\n";
    // Rows count from 1 with the header, and blank lines count too: header, mode 1, blank line,
    // list header puts the list's row at 5. Row 0 means the text as a whole was refused, and an
    // empty column means the fault is not in one column. Column names come back as the file spells
    // them, such as Rx Mhz. 160.0062 is refused although 160.00625 is accepted: a shortened 6.25
    // kHz channel is not rounded to the raster.
    struct Case {
        std::string file;
        int row;
        const char* column;
        const char* reason;
    } cases[] = {
        {header + good + "2,160.0250,,DKT,031,TKT,192.8\n", 3, "", "Too Few Columns."},
        {header + good + "2,160.0250,,DKT,031,TKT,192.8,2,9\n", 3, "", "Too Many Columns."},
        {header + good + "2,160.0250,,DCS,031,TKT,192.8,2\n", 3, "TX SQUELCH", "Unknown Squelch Type."},
        {header + good + "2,160.0250,,DKT,024,TKT,192.8,2\n", 3, "TX CODE", "Not A Valid Code."},
        {header + good + "2,160.0250,,DKT,031,TKT,19.9,2\n", 3, "RX CODE", "Value Out Of Range."},
        {header + good + "2,160.0250,,DKT,031,TKT,192.8,33\n", 3, "SCAN LIST", "Value Out Of Range."},
        {header + good + "2,100.0000,,CSQ,,CSQ,,0\n", 3, "RX MHZ", "Value Outside Range For This Model."},
        {header + good + "2,160.0250,174.0050,CSQ,,CSQ,,0\n", 3, "TX MHZ", "Value Outside Range For This Model."},
        {header + good + "2,,160.0250,CSQ,,CSQ,,0\n", 3, "RX MHZ", "Blank RECEIVE Frequencies Not Allowed."},
        {header + good + "2,160.0010,,CSQ,,CSQ,,0\n", 3, "RX MHZ", "Not A Valid Entry."},
        {header + good + "2,160.0062,,CSQ,,CSQ,,0\n", 3, "RX MHZ", "Not A Valid Entry."},
        {header + good + "3,160.0250,,CSQ,,CSQ,,0\n", 3, "MODE", "Not A Valid Mode."},
        {header + good + "1,160.0250,,CSQ,,CSQ,,0\n", 3, "MODE", "Duplicate Entry Is Invalid."},
        {header + "x,160.0250,,CSQ,,CSQ,,0\n", 2, "MODE", "Not A Valid Mode."},
        {header + "1,160.0000,160.0000,CSQ,\"x,y\",CSQ,,0\n", 2, "TX CODE", "Not A Valid Code."},
        {header + "1,\"160.0000,CSQ,,CSQ,,0\n", 2, "", "Quote Not Closed."},
        {"MODE,RX\n" + good, 1, "RX", "Unknown Column."},
        {"NAME,A,B\nx,y,z\n", 1, "NAME", "Unknown Column."},
        {"MODE,RX MHZ,Rx Mhz\n1,160.0,160.0\n", 1, "Rx Mhz", "Repeated Column."},
        {"MODE,,RX MHZ\n1,,160.0\n", 1, "", "Empty Column Name."},
        {"MODE,FLAG 9.7\n1,2\n", 2, "FLAG 9.7", "Value Out Of Range."},
        {"MODE,VALUE 12\n1,256\n", 2, "VALUE 12", "Value Out Of Range."},
        {"MODE,VALUE 11\n1,-1\n", 2, "VALUE 11", "Not A Valid Entry."},
        {header, 2, "", "No Modes In The File."},
        {"", 1, "", "No Header Row."},
        {header + "1,160.0000,160.0000,CSQ,,CSQ,,0\xC3\n", 0, "", "Not A Text File."},
        {header + std::string("1,160.0000,\0,CSQ,,CSQ,,0\n", 26), 0, "", "Not A Text File."},
        // Squelch pairs and scan lists.
        {pairs + "9,CSQ,,CSQ,,0\n", 2, "SQUELCH PAIR", "Value Out Of Range."},
        {pairs + "1,CSQ,,CSQ,,0\n1,CSQ,,CSQ,,0\n", 3, "SQUELCH PAIR", "Duplicate Entry Is Invalid."},
        {pairs + "1,TKT,10.0,CSQ,,0\n", 2, "RX CODE", "Value Out Of Range."},
        {pairs + "1,CSQ,,DKT,,0\n", 2, "TX CODE", "Not A Valid Code."},
        {pairs + "1,CSQ,,CSQ,,x\n", 2, "FLAG", "Not A Valid Entry."},
        {ninePairs, 10, "", "More Rows Than Squelch Pairs."},
        {lists + "1,6,\n", 2, "MEMBER 1", "Not A Valid Mode."},
        {lists + "1,2,2\n", 2, "MEMBER 2", "Duplicate Entry Is Invalid."},
        {lists + "35,1,2\n", 2, "LIST", "Value Out Of Range."},
        {header + good + "\n" + lists + "1,2,\n", 5, "MEMBER 1", "Not A Valid Mode."},  // mode 2 dropped
        {lists + "1,1,\n" + lists, 3, "LIST", "Repeated Section."},
        {"LIST,MEMBER 9\n", 1, "MEMBER 9", "Unknown Column."},
        // A misspelt section header is a section not known, not a row of
        // values with too few columns.
        {header + good + "\nSQUELCH PAIRS,RX SQUELCH,RX CODE,TX SQUELCH,TX CODE,FLAG\n1,CSQ,,CSQ,,0\n", 4,
         "SQUELCH PAIRS", "Unknown Section."},
        {header + good + "LISTS,MEMBER 1,MEMBER 2\n1,1,\n", 3, "LISTS", "Unknown Section."},
        {header + good + pairs + "1,CSQ,,CSQ,,0\nSCAN LIST,MEMBER 1\n", 5, "SCAN LIST", "Unknown Section."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fixture::Snapshot before = fixture::Snapshot::Take();
        ModeCsvPlan plan;
        // A count that no case could produce, so any write to the plan during a refused read is
        // seen.
        plan.personality.modeCount = 42;
        // Called directly and not through Read, since the plan itself is checked and nothing may
        // be applied. The cases need no Restore between them for the same reason.
        const ModeCsvResult r = ReadModeCsv(memory.codeplug, c.file, 6, 1, 99, plan);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(plan.personality.modeCount, 42) << "a refused file leaves the plan";
        EXPECT_EQ(fixture::Differences(before, fixture::Snapshot::Take(), false), "");
    }
    // More rows than the model holds; and fewer than a fixed-slot model has.
    const std::string three = header + good + "2,160.0250,,CSQ,,CSQ,,0\n3,160.0500,,CSQ,,CSQ,,0\n";
    // With room for two modes the third mode row is the first too many, and with the header as row
    // 1 that is row 4.
    ModeCsvResult r = Read(three, 1, 2);
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.reason, "More Rows Than MAX MODES.");
    // Too few rows can be told only at the end, so the row named is 5, one past the last.
    r = Read(three, 8, 8);
    EXPECT_EQ(r.row, 5);
    EXPECT_EQ(r.reason, "Fewer Modes Than This Model Holds.");
    // Quotes, blanks, lower case, a byte-order mark, blank lines and no
    // final line end.
    r = Read("\xEF\xBB\xBF" + header + "\n 1 , \"160.0000\" ,, tkt , 7a ,csq,,\"0\"");
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(memory.codeplug.personality.modeCount, 1);
    EXPECT_EQ(memory.codeplug.personality.modes[0].txSquelchType, squelch::kTkt);
    EXPECT_EQ(memory.codeplug.personality.modes[0].txCode.str(), "1928");
}

TEST_F(ModeCsvTest, FilesThroughTheDrives) {
    // The drives belong to the installed machine, so it has to be in place before Pc().fs is used.
    platform::InstallMachine(platform::MakeTestMachine());
    platform::DosFs& fs = *platform::Pc().fs;
    ASSERT_EQ(ExportModeCsv(memory.codeplug, fs, "C:\\MODES.CSV"), 0);
    const fixture::Snapshot before = fixture::Snapshot::Take();
    ModeCsvResult r = ImportModeCsv(memory.codeplug, fs, "C:\\MISSING.CSV");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "CSV File Not Found.");
    std::vector<uint8_t> bad;
    // Row 2 is valid and differs from the records, with a blank transmit frequency, so an import
    // that stopped halfway would leave a trace. Row 3 fails because 999 is not octal.
    const std::string text = "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST\r\n"
                             "1,160.0000,,CSQ,,CSQ,,0\r\n2,160.0000,,DKT,999,CSQ,,0\r\n";
    bad.assign(text.begin(), text.end());
    ASSERT_EQ(fs.WriteFileAtomic("C:\\BAD.CSV", bad), 0);
    r = ImportModeCsv(memory.codeplug, fs, "C:\\BAD.CSV");
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(r.column, "TX CODE");
    EXPECT_EQ(fixture::Differences(before, fixture::Snapshot::Take(), false), "");
    // Drops four modes and empties list 1, so that the final comparison can succeed only if the
    // file really restored them.
    SetModeCount(memory.codeplug, 1);
    memory.codeplug.radioWide.scanLists[0].fill(0);
    // The path is in lower case while the file was written in capitals; the drive must find it
    // regardless of case. Band and mode limits are not passed here, unlike with ReadModeCsv.
    r = ImportModeCsv(memory.codeplug, fs, "c:\\modes.csv");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(fixture::Differences(before, fixture::Snapshot::Take(), false), "");
}

}  // namespace
