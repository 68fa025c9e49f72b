// The editing rules of the codeplug editor: what a typed frequency or
// squelch code becomes or why it is refused, mode add/insert/delete/copy
// with the scan lists following (the CSV files are in mode_csv_test.cpp),
// and the property that no edit leaves a codeplug that does not
// come back the same from its own image.
#include <gtest/gtest.h>

#include <random>

#include "codeplug/band_limits.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug_fixture.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "support/test_machine.h"
#include "records_compare.h"

using namespace codeplug;

namespace {

// The records as a READ of a factory radio of this model code leaves them.
void LoadFactory(uint8_t code) {
    // The globals outlive each test, so they are reset before the decode fills them; otherwise
    // edits made by an earlier case could still be there. Decode is handed only the image: the
    // records land in memory.codeplug, and the returned result carries just the errors and
    // warnings.
    ResetCodeplugGlobals();
    fixture::Image img = fixture::Erased();
    ASSERT_EQ(BuildFactoryImage(code, "7761234567", img.data()), 0);
    fixture::DecodeResult r = fixture::Decode(img.data());
    ASSERT_EQ(r.internalError, 0);
    ASSERT_EQ(r.warnings.count, 0);
}

// Five modes on a VHF radio that holds up to 99 (model code 91, band 6:
// 150.8 - 174.0 MHz): receive frequencies 160.000, 160.025 ... 160.100.
void FiveModes() {
    // This helper has to return void, because the ASSERT macros leave the function with a plain
    // return.
    LoadFactory(91);
    // The count is raised before the entries are filled, so modes 1 to 5 are all inside the
    // codeplug when the loop writes them.
    ASSERT_EQ(SetModeCount(memory.codeplug, 5), EditError::None);
    for (int m = 1; m <= 5; ++m) {
        float f = 0;
        // The frequency goes through text and ParseFrequency, so the mode holds the value the
        // editor itself would store. For m = 3 the sum is 160050 kHz, the text is "160.0500", and
        // f is what band 6 makes of it.
        ASSERT_EQ(ParseFrequency(FrequencyText(160000.0f + 25.0f * (m - 1), 6), 6, true, f), EditError::None);
        ModeEntry& e = memory.codeplug.personality.modes[m - 1];
        e.rxFrequency = e.txFrequency = f;
        e.rxSquelchType = e.txSquelchType = squelch::kCsq;
        e.rxCode.Clear();
        e.txCode.Clear();
        // Each mode gets its own mark, 10 to 50, so a test can tell whether the extras travelled
        // with their mode when entries shift.
        memory.codeplug.radioWide.modeExtras[m - 1].extra11 = static_cast<uint16_t>(10 * m);
    }
    // All lists are emptied first, leaving exactly two with known members: the odd modes in the
    // first and the even modes in the second. Members are mode numbers counted from 1, and 0 is an
    // empty position.
    for (auto& l : memory.codeplug.radioWide.scanLists) l.fill(0);
    memory.codeplug.radioWide.scanLists[0] = {1, 3, 5, 0, 0, 0, 0, 0};
    memory.codeplug.radioWide.scanLists[1] = {2, 4, 0, 0, 0, 0, 0, 0};
}

// Mode m's receive frequency in MHz text, for compact expectations.
std::string Rx(int m) { return FrequencyText(memory.codeplug.personality.modes[m - 1].rxFrequency, memory.codeplug.radioWide.bandCode); }

// Status 0 means stored, 14 a blank or zero receive frequency, 15 a value outside the band, and 20
// text that is no number or lies off the raster. As an example, 146.00625 MHz is 146006.25 kHz,
// exactly 23361 steps of 6.25 kHz, and is taken; 155.0062 MHz comes to 24800.992 steps and is
// refused.
TEST(ModeRules, FrequenciesTypedInMegahertz) {
    struct Case {
        int band;
        const char* text;
        bool receive;
        int status;
        const char* held;  // FrequencyText of the value held, when stored
    } cases[] = {
        // VHF range 1 is 136.0 - 150.8 MHz.
        {5, "136.0000", true, 0, "136.0000"},
        {5, "150.8", true, 0, "150.8000"},
        {5, " 146.02500 ", true, 0, "146.0250"},
        {5, "146.0125", true, 0, "146.0125"},      // 6.25 kHz raster
        {5, "150.8050", true, 15, nullptr},        // above the band
        {5, "135.9950", true, 15, nullptr},        // below it
        {5, "600", true, 15, nullptr},
        {5, "", true, 14, nullptr},                // blank receive
        {5, "0", true, 14, nullptr},
        {5, "", false, 0, ""},                     // receive-only mode
        {5, "146.00625", true, 0, "146.00625"},    // a 6.25 kHz channel, exactly
        {5, "146.006250", false, 0, "146.00625"},
        {5, "155.00625", true, 15, nullptr},       // above range 1
        {6, "155.00625", true, 0, "155.00625"},
        {6, "155.0062", true, 20, nullptr},        // the channel cut short
        {6, "155.0063", true, 20, nullptr},
        {5, "146.00620", true, 20, nullptr},       // on neither raster
        {5, "146.0000001", true, 20, nullptr},     // past the Hz
        {5, "146.0010", true, 20, nullptr},        // on neither raster
        {5, "146,025", true, 20, nullptr},
        {5, "1.4.6", true, 20, nullptr},
        {5, "ABC", true, 20, nullptr},
        {5, "14600000", true, 20, nullptr},        // too many digits
        // UHF range 2 is 450.0 - 470.0 MHz.
        {8, "462.5625", true, 0, "462.5625"},
        {8, "451.65", false, 0, "451.6500"},
        {8, "470.0", true, 0, "470.0000"},
        {8, "470.0050", true, 15, nullptr},
        // Low band range 3 starts at 36.1 MHz.
        {3, "38.5", true, 0, "38.5000"},
        {3, "36.0", true, 15, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " band " + std::to_string(c.band));
        // No accepted frequency is negative, so -1 shows afterwards whether ParseFrequency wrote
        // to its output.
        float kHz = -1.0f;
        EXPECT_EQ(EditStatus(ParseFrequency(c.text, c.band, c.receive, kHz)), c.status);
        if (c.status == 0) {
            EXPECT_EQ(FrequencyText(kHz, c.band), c.held);
            // Held exactly as the radio's frequency word gives it back.
            uint16_t err = 0;
            const uint16_t w = FrequencyToWord(kHz, c.band, err);
            EXPECT_EQ(err, 0);
            // A blank transmit frequency is held as 0. It must still encode without error, but the
            // value its word gives back is not compared here.
            if (kHz != 0.0f) {
                // Comparing floats for equality works here because the values are exact: 146006.25
                // kHz needs 18 bits for the whole part and 2 for the fraction, well within a
                // float's 24.
                EXPECT_EQ(WordToFrequency(w, c.band), kHz);
            }
        } else {
            EXPECT_EQ(kHz, -1.0f) << "a refused value is not stored";
        }
    }
}

// A tone is held as tenths of a hertz in four places, padded on the left, so "67.0" becomes "
// 670"; a DKT code is padded on the right, so "023" becomes "023 ". A KT code is turned into its
// tone: "7A" is held as "1928", or 192.8 Hz. Status 16 is a tone out of range and 21 a code the
// type does not accept.
TEST(ModeRules, SquelchCodesByType) {
    using namespace squelch;
    struct Case {
        uint8_t type;
        const char* text;
        bool receive;
        int status;
        const char* code;  // the code as held (the decode's form)
    } cases[] = {
        {kTkt, "100", true, 0, "1000"},
        {kTkt, "67.0", false, 0, " 670"},
        {kTkt, "7A", true, 0, "1928"},            // KT code
        {kTkt, "m7", false, 0, "2503"},
        {kTkt, "19.9", true, 16, nullptr},        // below 20 Hz: no tone at all
        {kTkt, "1000.0", true, 16, nullptr},
        {kTkt, "192.85", true, 21, nullptr},
        {kTkt, "QQ", true, 21, nullptr},
        // 240.0 Hz: the receive divider 2025 is exact; the transmit divider
        // 1013 stands for 239.9 Hz.
        {kTkt, "240.0", true, 0, "2400"},
        {kTkt, "240.0", false, 21, nullptr},
        {kDkt, "023", true, 0, "023 "},
        {kInvDkt, "754", false, 0, "754 "},
        {kDkt, "024", true, 21, nullptr},          // not a DKT code
        {kDkt, "755", true, 21, nullptr},
        {kDkt, "000", true, 21, nullptr},
        {kDkt, "089", true, 21, nullptr},          // 8 is no octal digit
        {kDkt, "23", true, 21, nullptr},
        {kDkt, "0231", true, 21, nullptr},
        {kCsq, "", true, 0, ""},
        {kCsq, "023", true, 21, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SquelchName(c.type)) + " '" + c.text + "'");
        // "x" is no valid code of any type in the table, so finding it unchanged after a refusal
        // proves the output was left alone.
        CodeText code("x");
        EXPECT_EQ(EditStatus(ParseSquelchCode(c.type, c.text, c.receive, code)), c.status);
        if (c.status == 0)
            EXPECT_EQ(code.str(), c.code);
        else
            EXPECT_EQ(code.str(), "x");
    }
    // These go the other way, from the held form to what the screen shows: the decimal point
    // returns before the last digit and the padding is dropped.
    EXPECT_EQ(SquelchCodeText(kTkt, CodeText(" 670")), "67.0");
    EXPECT_EQ(SquelchCodeText(kTkt, CodeText("2503")), "250.3");
    EXPECT_EQ(SquelchCodeText(kDkt, CodeText("031 ")), "031");
    // The name matches despite its lower case and the blanks around it. An unknown name gives 0,
    // so callers can use 0 as "no such type".
    EXPECT_EQ(SquelchTypeFromName(" inv.dkt "), kInvDkt);
    EXPECT_EQ(SquelchTypeFromName("DCS"), 0);
}

TEST(ModeEdits, InsertAndDeleteKeepScanListsOnTheSameModes) {
    FiveModes();
    // Inserting at 3 duplicates mode 3 and pushes the rest up. A list member follows the old mode,
    // not its number: {1, 3, 5} becomes {1, 4, 6}, since old mode 3 now sits at 4 and the new copy
    // at 3 joins no list.
    ASSERT_EQ(InsertMode(memory.codeplug, 3), EditError::None);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 6);
    EXPECT_EQ(memory.codeplug.personality.slotCount, 6);
    // Old 3 is now 3 and 4; old 4 and 5 are 5 and 6.
    EXPECT_EQ(Rx(3), "160.0500");
    EXPECT_EQ(Rx(4), "160.0500");
    EXPECT_EQ(Rx(6), "160.1000");
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[5].extra11, 50);  // the extras moved along
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[0], (ScanList{1, 4, 6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1], (ScanList{2, 5, 0, 0, 0, 0, 0, 0}));

    // Deleting mode 2 lowers every higher member by one and blanks the deleted one where it stood.
    // {2, 5} therefore becomes {0, 4}: the gap stays and later members do not move forward.
    ASSERT_EQ(DeleteMode(memory.codeplug, 2), EditError::None);
    EXPECT_EQ(memory.codeplug.personality.modeCount, 5);
    EXPECT_EQ(Rx(2), "160.0500");
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[0], (ScanList{1, 3, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1], (ScanList{0, 4, 0, 0, 0, 0, 0, 0}));
    // The entry past the count is empty, as a decode leaves it.
    EXPECT_EQ(memory.codeplug.personality.modes[5].rxFrequency, 0.0f);
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[5].extra11, 0);

    // The added mode starts as a copy of the last one. CopyMode then overwrites it with mode 1,
    // and the extras must come along, hence the mark 10.
    ASSERT_EQ(AddMode(memory.codeplug), EditError::None);
    EXPECT_EQ(Rx(6), Rx(5));
    ASSERT_EQ(CopyMode(memory.codeplug, 1, 6), EditError::None);
    EXPECT_EQ(Rx(6), "160.0000");
    EXPECT_EQ(memory.codeplug.radioWide.modeExtras[5].extra11, 10);

    // Shrinking to 3 modes blanks members that no longer exist: 5 goes from the first list and 4
    // from the second, while 1 and 3 keep their places.
    ASSERT_EQ(SetModeCount(memory.codeplug, 3), EditError::None);
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[0], (ScanList{1, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.codeplug.radioWide.scanLists[1], (ScanList{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ModeEdits, RefusalsChangeNothing) {
    struct Case {
        uint8_t code;
        const char* what;
        // The operations are lambdas without captures, so they fit a plain function pointer. They
        // read the global codeplug only when called, after the loop has loaded that case's model.
        EditError (*op)();
        int status;
    } cases[] = {
        // Model code 2 holds exactly 16 modes.
        {2, "add to a full codeplug", [] { return AddMode(memory.codeplug); }, 74},
        {2, "insert into a full codeplug", [] { return InsertMode(memory.codeplug, 1); }, 74},
        {2, "delete below the model's slots", [] { return DeleteMode(memory.codeplug, 1); }, 19},
        {2, "more than MAX MODES", [] { return SetModeCount(memory.codeplug, 17); }, 73},
        {2, "fewer than the model's slots", [] { return SetModeCount(memory.codeplug, 15); }, 16},
        {91, "insert before mode 0", [] { return InsertMode(memory.codeplug, 0); }, 61},
        {91, "delete a mode past the count", [] { return DeleteMode(memory.codeplug, 5); }, 61},
        {91, "copy from a missing mode", [] { return CopyMode(memory.codeplug, 9, 1); }, 61},
        {91, "scan member: a missing mode", [] { return SetScanMember(memory.codeplug, 3, 1, 5); }, 61},
        {91, "scan member: a mode twice", [] { return SetScanMember(memory.codeplug, 1, 2, 1); }, 71},
        {91, "add to a full scan list", [] { return AddScanMember(memory.codeplug, 2, 3); }, 50},
        {91, "add a mode a list holds", [] { return AddScanMember(memory.codeplug, 1, 4); }, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadFactory(c.code);
        // List numbers in the operations count from 1, so this fills list 2. It already holds mode
        // 3, yet adding 3 is expected to give 50 rather than 71: a full list is reported ahead of
        // a duplicate.
        memory.codeplug.radioWide.scanLists[1] = {1, 2, 3, 4, 1, 2, 3, 4};  // full (for the list cases)
        // The snapshot must come after the setup above, so that any difference found is the work
        // of the refused operation alone.
        const fixture::Snapshot before = fixture::Snapshot::Take();
        EXPECT_EQ(EditStatus(c.op()), c.status);
        EXPECT_EQ(fixture::Differences(before, fixture::Snapshot::Take(), false), "");
    }
}

TEST(ModeEdits, SignallingTypeChangeLeavesWhatADecodeLeaves) {
    LoadFactory(91);
    SetSignallingType(memory.codeplug, 1);
    // Both fields are made nonzero first, so the zeros expected after the switch to type 3 show
    // that the change cleared them.
    memory.codeplug.radioWide.sig1.sig1D = 1478;
    memory.codeplug.radioWide.opt33b7 = 1;
    SetSignallingType(memory.codeplug, 3);
    EXPECT_EQ(memory.codeplug.radioWide.sig1.sig1D, 0);
    EXPECT_EQ(memory.codeplug.radioWide.opt33b7, 0);
    EXPECT_EQ(memory.codeplug.radioWide.sig4.sig4A, 5421);
    EXPECT_EQ(memory.codeplug.radioWide.sig3.sig3Values[0], 5);
}

// ---- the round-trip property ---------------------------------------------------

// Random edits through the editor's operations, each refused or applied as
// the screens do, with values typed as text and numbers within the ranges
// the screens give them.
class EditMonkey {
public:
    // The seed fixes the edits, so a failing run can be repeated. That holds for one toolchain:
    // the standard leaves open how the distribution uses the generator and in which order function
    // arguments are drawn.
    explicit EditMonkey(uint32_t seed) : rng_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string FrequencyTyped() {
        // Near the band, on and off the rasters, sometimes not a number.
        const BandLimit l = BandLimitsOf(memory.codeplug.radioWide.bandCode);
        const int pick = Int(0, 9);
        if (pick == 0) return "";
        if (pick == 1) return "12.3.4";
        // The band limits are in tenths of a megahertz: 136.0 MHz is 1360, times 1000 gives
        // 1360000 units of 100 Hz. The draw reaches 2000 units, or 0.2 MHz, past both edges so
        // that out-of-band refusals occur too.
        const long hz100 = Int(l.lower * 1000 - 2000, l.upper * 1000 + 2000);  // 100 Hz units
        // Picks 2 to 5 round down to 50 units (5 kHz), picks 6 and 7 to 125 units (12.5 kHz), and
        // 8 and 9 stay as drawn, which mostly lands off the raster.
        long v = pick < 6 ? hz100 / 50 * 50 : pick < 8 ? hz100 / 125 * 125 / 5 * 5 : hz100;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%ld.%04ld", v / 10000, v % 10000);
        return buf;
    }
    std::string CodeTyped(uint8_t type) {
        char buf[16];
        switch (type) {
            case squelch::kTkt:
                if (Int(0, 1)) return KtCodeAt(Int(0, kKtCodeCount - 1)).code;
                // Tones run from 15.0 to 300.9 Hz; those under 20 Hz are there to be refused.
                std::snprintf(buf, sizeof buf, "%d.%d", Int(15, 300), Int(0, 9));
                return buf;
            case squelch::kCsq: return Int(0, 5) ? "" : "023";
            // Three octal digits from 000 to 777 cover the DKT codes along with many values that
            // are not codes, such as 024.
            default: std::snprintf(buf, sizeof buf, "%03o", Int(0, 511)); return buf;
        }
    }

    void Step() {
        // At least 1, so that m - 1 is a valid index even if the count were 0.
        const int n = std::max<int>(memory.codeplug.personality.modeCount, 1);
        const int m = Int(1, n);
        ModeEntry& e = memory.codeplug.personality.modes[static_cast<std::size_t>(m - 1)];
        ModeExtra& x = memory.codeplug.radioWide.modeExtras[static_cast<std::size_t>(m - 1)];
        float f = 0;
        CodeText c;
        switch (Int(0, 16)) {
            case 0:
                if (ParseFrequency(FrequencyTyped(), memory.codeplug.radioWide.bandCode, true, f) == EditError::None) e.rxFrequency = f;
                break;
            case 1:
                if (ParseFrequency(FrequencyTyped(), memory.codeplug.radioWide.bandCode, false, f) == EditError::None) e.txFrequency = f;
                break;
            case 2: {  // a type change: the code the new type starts with
                const bool rx = Int(0, 1);
                uint8_t& t = rx ? e.rxSquelchType : e.txSquelchType;
                CodeText& code = rx ? e.rxCode : e.txCode;
                const uint8_t next = StepSquelchType(t, Int(0, 1));
                // The test needs the old type, so the code is settled before t is overwritten. A
                // step between types 1 and 2 keeps the code; any other step takes the new type's
                // default, because the old code may mean nothing under it.
                if (!((t == 1 || t == 2) && (next == 1 || next == 2))) code = DefaultSquelchCode(next);
                t = next;
                break;
            }
            case 3:
                if (ParseSquelchCode(e.rxSquelchType, CodeTyped(e.rxSquelchType), true, c) == EditError::None) e.rxCode = c;
                break;
            case 4:
                if (ParseSquelchCode(e.txSquelchType, CodeTyped(e.txSquelchType), false, c) == EditError::None) e.txCode = c;
                break;
            // The ranges of these calls go beyond the existing modes on purpose, for example mode
            // 0 here. A refusal is a legitimate step, so the results are ignored.
            case 5: InsertMode(memory.codeplug, Int(0, n + 1)); break;
            case 6: DeleteMode(memory.codeplug, Int(1, n + 1)); break;
            case 7: AddMode(memory.codeplug); break;
            case 8: CopyMode(memory.codeplug, Int(1, n), Int(1, n)); break;
            case 9: SetModeCount(memory.codeplug, Int(0, 100)); break;
            // The candidate is always stepped from list 1, position 1, whatever the target. It may
            // be a mode the target list already holds, which is then refused.
            case 10: SetScanMember(memory.codeplug, Int(1, 34), Int(1, 8), StepScanMember(memory.codeplug, 1, 1, Int(0, 1))); break;
            case 11: AddScanMember(memory.codeplug, Int(1, 34), Int(1, n + 1)); break;
            case 12: SetSignallingType(memory.codeplug, static_cast<uint8_t>(Int(0, 4))); break;
            case 13: x.scanListRef = static_cast<uint16_t>(Int(0, 32)); x.extra11 = static_cast<uint16_t>(Int(0, 255)); break;
            case 14: {  // squelch pair
                SquelchPair& p = memory.codeplug.personality.squelchPairs[static_cast<std::size_t>(Int(0, 7))];
                const uint8_t next = StepSquelchType(p.rxType, true);
                // Type and default code are set as a pair, so the entry stays consistent when the
                // typed code below is refused.
                p.rxCode = DefaultSquelchCode(next);
                p.rxType = next;
                if (ParseSquelchCode(p.rxType, CodeTyped(p.rxType), true, c) == EditError::None) p.rxCode = c;
                memory.codeplug.radioWide.pairFlags[static_cast<std::size_t>(Int(0, 7))] ^= 1;
                break;
            }
            case 15:
                memory.codeplug.radioWide.value531 = static_cast<uint16_t>(Int(0, 255));
                memory.codeplug.radioWide.opt34b2 ^= 1;
                memory.codeplug.radioWide.opt33b54 = static_cast<uint8_t>(Int(0, 2));
                // Set only under signalling type 1, because a change to another type clears this
                // option.
                if (memory.codeplug.signallingType == 1) memory.codeplug.radioWide.opt33b7 ^= 1;
                if (memory.codeplug.radioWide.modelClass != 0) memory.codeplug.radioWide.opt32b4 ^= 1;
                break;
            default:
                if (memory.codeplug.signallingType == 1) memory.codeplug.radioWide.sig1.sig1D = static_cast<uint16_t>(Int(0, 9999));
                if (memory.codeplug.signallingType == 4) memory.codeplug.radioWide.sig4.sig4K ^= 1;
                // Without signalling the encoder puts 255 here, so a value set then could not come
                // back.
                if (memory.codeplug.signallingType != 0) x.extra12 = static_cast<uint16_t>(Int(0, 255));
                break;
        }
    }

private:
    std::mt19937 rng_;
};

// Entries past the mode count are not part of the codeplug (the encoder
// writes 255 into every extra12 without signalling; a decode leaves them 0).
void ClearPastCount(fixture::Snapshot& s) {
    // modeCount is also the zero-based index of the first entry past the end. Only the snapshot is
    // changed, and both sides of a comparison need the same treatment.
    for (int m = s.p.modeCount; m < kMaxModes; ++m) {
        s.p.modes[static_cast<std::size_t>(m)] = ModeEntry{};
        s.r.modeExtras[static_cast<std::size_t>(m)] = ModeExtra{};
    }
}

TEST(EditorRoundTrip, NoEditLeavesACodeplugThatComesBackDifferent) {
    const uint8_t codes[] = {2, 11, 21, 43, 65, 91, 101, 122, 145};
    int edits = 0;
    for (int run = 0; run < 60; ++run) {
        // Sixty runs over nine codes give the first six codes seven runs each and the last three
        // six. The seed differs in every run, so a repeated code still gets other edits.
        const uint8_t code = codes[run % 9];
        SCOPED_TRACE("model code " + std::to_string(code) + " run " + std::to_string(run));
        LoadFactory(code);
        EditMonkey monkey(static_cast<uint32_t>(1000 + run));
        for (int step = 0; step < 40; ++step, ++edits) monkey.Step();
        fixture::Image img = fixture::Erased();
        ASSERT_EQ(fixture::Encode(img.data()), 0);
        // Taken after Encode, so anything the encoder fills in is included, and before Decode,
        // which replaces the globals with what the image holds.
        fixture::Snapshot edited = fixture::Snapshot::Take();
        const fixture::DecodeResult r = fixture::Decode(img.data());
        ASSERT_EQ(r.internalError, 0);
        ASSERT_EQ(r.externalError, 0);
        // An edited codeplug must decode without warnings. These failures are not fatal, so each
        // warning is listed before the records are compared.
        for (int w = 0; w < r.warnings.count; ++w)
            ADD_FAILURE() << "warning " << r.warnings.items[static_cast<std::size_t>(w)].line1.str();
        fixture::Snapshot decoded = fixture::Snapshot::Take();
        ClearPastCount(edited);
        ClearPastCount(decoded);
        ASSERT_EQ(fixture::Differences(edited, decoded, true), "");
    }
    // 60 runs of 40 steps; refused edits count as well. A mismatch shows that the loops did not
    // run in full.
    EXPECT_EQ(edits, 2400);
}

}  // namespace
