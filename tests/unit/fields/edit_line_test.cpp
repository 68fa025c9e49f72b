// The one-line editor: every key rule, the three flags, the drawing and the
// time-out.
#include <functional>
#include <vector>

#include "fields_fixture.h"
#include "platform/keyboard.h"
#include "ui/keyboard.h"
#include "ui/keys.h"

namespace fieldstest {
namespace {

namespace scan = platform::scan;

// A key as the console gives it.
struct K {
    // True sends the code as an extended scan code, false as a plain character. The same number
    // can mean different keys: 9 with false is Tab, while Right or Del exist here only with true.
    bool ext;
    uint8_t code;
};
K Ch(char c) { return {false, static_cast<uint8_t>(c)}; }
K X(uint8_t s) { return {true, s}; }

// One run of the editor: the field it starts with, the keys typed, and what must come back. In the
// editable rows the result is exactly maxLength long, blanks included. A non-editable value is
// neither padded nor cut: "COM 1" keeps its five characters with a maximum of 4.
struct EditCase {
    const char* name;
    std::string start;
    int maxLength;
    bool editable;
    bool upperCase;
    std::vector<K> keys;
    std::string result;
    uint8_t endKey;
    // Beeps made during this one edit, not a running total.
    uint64_t beeps;
};

class EditLineTest : public FieldsTest {
protected:
    // Queues all the keys before the editor runs, so a list needs an ending key as its last one.
    // Without it the editor waits until the fixture types Esc, and TearDown then fails the test.
    void Press(const std::vector<K>& keys) {
        for (const K& k : keys) {
            if (k.ext)
                Ext(k.code);
            else
                Keys().PushChar(k.code);
        }
    }
};

TEST_F(EditLineTest, KeyRules) {
    // Positions count from 1, and the first key decides whether typing replaces the field or edits
    // it. Backspace first on "ABC" beeps but still counts as an edit, so x only overwrites A:
    // "xBC". Del first gives "BC ", then x gives "xC ". On "ABCD", Right then Ins puts a blank at
    // position 2 and pushes D out: "A BC". Right may go one past the end, so in a field of 2 the
    // third Right beeps, whereas End on a full field stops on the last character.
    const std::vector<EditCase> cases = {
        {"the first character typed replaces the whole field", "ABCD", 4, true, false,
         {Ch('x'), Ch('y'), Ch(13)}, "xy  ", ui::key::Enter, 0},
        {"a value shorter than the field is replaced too", "40.5000", 8, true, false,
         {Ch('3'), Ch('9'), Ch(13)}, "39      ", ui::key::Enter, 0},
        {"Right first edits in place", "ABCD", 4, true, false,
         {X(scan::Right), X(scan::Left), Ch('x'), Ch(13)}, "xBCD", ui::key::Enter, 0},
        {"End first goes past the last character and appends", "C:\\MODES", 12, true, false,
         {X(scan::End), Ch('2'), Ch(13)}, "C:\\MODES2   ", ui::key::Enter, 0},
        {"End on a full field stays on the last position", "ABC", 3, true, false,
         {X(scan::End), Ch('x'), Ch(13)}, "ABx", ui::key::Enter, 0},
        {"Ins first edits in place", "ABC", 4, true, false, {X(scan::Ins), Ch('x'), Ch(13)},
         "xABC", ui::key::Enter, 0},
        {"Del first edits in place", "ABC", 3, true, false, {X(scan::Del), Ch('x'), Ch(13)},
         "xC ", ui::key::Enter, 0},
        {"Backspace first edits in place", "ABC", 3, true, false, {Ch(8), Ch('x'), Ch(13)},
         "xBC", ui::key::Enter, 1},
        {"an ending key first leaves the value as it was", "ABC", 3, true, false, {Ch(9)},
         "ABC", ui::key::Tab, 0},
        {"typing past the maximum length beeps", "", 3, true, false,
         {Ch('1'), Ch('2'), Ch('3'), Ch('4'), Ch(13)}, "123", ui::key::Enter, 1},
        {"short text is padded with blanks", "AB", 5, true, false, {Ch(13)}, "AB   ",
         ui::key::Enter, 0},
        {"upper case converts typed letters", "", 3, true, true, {Ch('a'), Ch('z'), Ch(13)},
         "AZ ", ui::key::Enter, 0},
        {"Backspace at position 1 beeps", "ABC", 3, true, false, {Ch(8), Ch(13)}, "ABC",
         ui::key::Enter, 1},
        {"Backspace deletes before the cursor and appends a blank", "ABCD", 4, true, false,
         {X(scan::Right), X(scan::Right), Ch(8), Ch(13)}, "ACD ", ui::key::Enter, 0},
        {"Del deletes at the cursor and appends a blank", "ABCD", 4, true, false,
         {X(scan::Right), X(scan::Del), Ch(13)}, "ACD ", ui::key::Enter, 0},
        {"Ins on a full field drops the last character", "ABCD", 4, true, false,
         {X(scan::Right), X(scan::Ins), Ch(13)}, "A BC", ui::key::Enter, 0},
        {"Ins at the last position beeps", "ABC", 3, true, false,
         {X(scan::Right), X(scan::Right), X(scan::Ins), Ch(13)}, "ABC", ui::key::Enter, 1},
        {"Left at position 1 beeps", "AB", 2, true, false, {X(scan::Left), Ch(13)}, "AB",
         ui::key::Enter, 1},
        {"Right stops one past the end", "AB", 2, true, false,
         {X(scan::Right), X(scan::Right), X(scan::Right), Ch(13)}, "AB", ui::key::Enter, 1},
        {"Left then typing overwrites", "ABC", 3, true, false,
         {X(scan::Right), X(scan::Right), X(scan::Left), Ch('z'), Ch(13)}, "AzC",
         ui::key::Enter, 0},
        {"8 and 2 are typed on an editable field", "", 2, true, false, {Ch('8'), Ch('2'), Ch(9)},
         "82", ui::key::Tab, 0},
        {"8 on a non-editable field steps up", "COM 1", 4, false, true, {Ch('8')}, "COM 1",
         ui::key::Eight, 0},
        {"2 on a non-editable field steps down", "COM 1", 4, false, true, {Ch('2')}, "COM 1",
         ui::key::Two, 0},
        {"non-editable: typing, arrows sideways, Ins, Del and Backspace beep", "AB", 2, false,
         false,
         {Ch('x'), X(scan::Left), X(scan::Right), X(scan::Ins), X(scan::Del), Ch(8), Ch(27)},
         "AB", ui::key::Esc, 6},
        {"an unknown extended key beeps and is ignored", "A", 1, true, false,
         {X(0x73), X(scan::Up)}, "A", ui::key::Up, 1},
        {"End on a non-editable field beeps", "AB", 2, false, false,
         {X(scan::End), Ch(13)}, "AB", ui::key::Enter, 1},
        {"control characters are not typed", "AB", 2, true, false, {Ch(1), Ch(13)}, "AB",
         ui::key::Enter, 1},
    };
    for (const EditCase& c : cases) {
        // The framework runs SetUp once per test, so each row calls it again to start with a new
        // machine and a reset editor. It does not clear starvedOut_, so a row that ran out of keys
        // still fails the test at the end.
        SetUp();
        ui::Str79 text = c.start.c_str();
        Press(c.keys);
        uint8_t key = 0;
        const uint64_t before = Beeps();
        // The three flags are, in order, shown, upper case and editable. They are all bool, so
        // swapped ones would still compile. After the maximum length come the column and row in
        // the work area.
        ui::EditLine(text, true, c.upperCase, c.editable, c.maxLength, 5, 3, key);
        EXPECT_EQ(text.str(), c.result) << c.name;
        EXPECT_EQ(key, c.endKey) << c.name;
        EXPECT_EQ(Beeps() - before, c.beeps) << c.name;
    }
}

TEST_F(EditLineTest, EndingKeys) {
    struct End {
        K key;
        uint8_t code;
    };
    // Enter has two entries: character 13 and extended code 0x0D must both give the same ending
    // key.
    const std::vector<End> ends = {
        {X(scan::Up), ui::key::Up},         {X(scan::Down), ui::key::Down},
        {X(scan::Home), ui::key::Home},     {X(scan::PgUp), ui::key::PgUp},
        {X(scan::PgDn), ui::key::PgDn},     {X(scan::ShiftTab), ui::key::ShiftTab},
        {X(scan::F1), ui::key::F1},         {X(0x40), ui::key::F6},
        {X(scan::F10), ui::key::F10},       {X(scan::ShiftF1), ui::key::ShiftF1},
        {X(0x0D), ui::key::Enter},          {Ch(9), ui::key::Tab},
        {Ch(13), ui::key::Enter},           {Ch(27), ui::key::Esc},
    };
    for (const End& e : ends) {
        // The two modes refuse different keys, but an ending key must work in both without a beep.
        for (bool editable : {true, false}) {
            SetUp();
            ui::Str79 text = "AB";
            Press({e.key});
            uint8_t key = 0;
            ui::EditLine(text, true, false, editable, 2, 1, 1, key);
            // The cast prints the code as a number; a uint8_t would go to the stream as a raw
            // character.
            EXPECT_EQ(key, e.code) << "scan/char " << int(e.key.code) << " editable " << editable;
            EXPECT_EQ(Beeps(), 0u);
        }
    }
}

TEST_F(EditLineTest, DrawsInReverseAndHidesWhenNotShown) {
    ui::Str79 text = "SECRET";
    // Enter alone leaves the value unedited, so the check below sees the six letters padded to the
    // width of 8.
    Type("\r");
    uint8_t key = 0;
    ui::EditLine(text, true, false, true, 8, 10, 4, key);
    EXPECT_EQ(WorkText(10, 4, 8), "SECRET  ");
    EXPECT_EQ(WorkAttr(10, 4), 0x70);  // reverse: black on light grey
    EXPECT_FALSE(platform::Pc().video.CursorVisible());  // hidden again at the end

    // A fresh screen is needed here: "SECRET" from the first edit would otherwise still stand
    // where blanks are expected.
    SetUp();
    text = "SECRET";
    Type("ab\r");
    ui::EditLine(text, false, false, true, 8, 10, 4, key);
    EXPECT_EQ(text.str(), "ab      ");
    // The value did change to "ab"; only its drawing is held back.
    EXPECT_EQ(WorkText(10, 4, 8), std::string(8, ' '));
}

TEST_F(EditLineTest, CursorFollowsThePosition) {
    // The cursor is drawn after every key; look at it while the editor
    // waits for the next key.
    ui::Str79 text = "ABCD";
    // No ending key on purpose: the queue runs dry after y, and that calls the hook below.
    Type("xy");
    int cursorCol = -1;
    bool visible = false;
    // This replaces the fixture's hook and with it the Esc that rescues a stuck test, so the hook
    // must push Enter itself or the edit would not end.
    Keys().SetStarvedHook([&] {
        cursorCol = platform::Pc().video.CursorCol();
        visible = platform::Pc().video.CursorVisible();
        Keys().PushChar(13);
    });
    uint8_t key = 0;
    ui::EditLine(text, true, false, true, 4, 10, 4, key);
    EXPECT_EQ(cursorCol, 10 + 2);  // screen column of work column 10 + position 3 - 1
    EXPECT_TRUE(visible);
}

TEST_F(EditLineTest, TimeOutEndsTheEditAndClearsTheFlag) {
    ui::Str79 text = "AB";
    ui::StartKeyCountdown(50);  // half a second
    // The countdown alone does not end an edit; this flag makes the editor heed it. The editor
    // clears it again on time-out, so it has to be set for each edit that may time out.
    ui::fieldEditor.timeOutFlag = true;
    const uint64_t start = platform::Pc().clock->NowMicros();
    uint8_t key = 0;
    // No key is queued, so the time-out must come before the fixture's Esc does.
    ui::EditLine(text, true, false, true, 2, 1, 1, key);
    EXPECT_EQ(key, ui::key::TimeOut);
    EXPECT_FALSE(ui::fieldEditor.timeOutFlag);
    const uint64_t waited = platform::Pc().clock->NowMicros() - start;
    // The half second is 500000 microseconds; the bounds allow 10 ms less and 200 ms more, room
    // for the steps in which the clock and the countdown advance.
    EXPECT_GE(waited, 490000u);
    EXPECT_LE(waited, 700000u);
}

TEST_F(EditLineTest, WithoutTheFlagThereIsNoTimeOut) {
    ui::Str79 text = "AB";
    // A hundredth of a second, with timeOutFlag left as the fixture's reset put it.
    ui::StartKeyCountdown(1);
    long polls = 0;
    Keys().SetStarvedHook([&] {
        // Enter is pushed once, on the 300th poll that finds no key. Until then the editor has to
        // keep waiting; had it heeded the countdown, the ending key would be TimeOut instead.
        if (++polls == 300) Keys().PushChar(13);
    });
    uint8_t key = 0;
    ui::EditLine(text, true, false, true, 2, 1, 1, key);
    EXPECT_EQ(key, ui::key::Enter);
}

}  // namespace
}  // namespace fieldstest
