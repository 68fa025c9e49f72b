// The editor's history: undo and redo in order, what a change is called,
// nesting, forgetting another codeplug's changes, the depth; and the
// property that any sequence of edits undone as often gives back the image
// the codeplug started with, byte for byte.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codeplug/conversions.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "editor_fixture.h"
#include "modules/editor/history.h"
#include "codeplug/mode_blocks.h"

namespace editortest {
namespace {

using codeplug::memory;
using editor::history;

void SetRx(int mode, float kHz) { memory.codeplug.personality.modes[mode - 1].rxFrequency = kHz; }
float Rx(int mode) { return memory.codeplug.personality.modes[mode - 1].rxFrequency; }

void Edit(const std::string& what, const std::function<void()>& change) {
    history().Begin();
    change();
    history().Commit(what, "MODE 01");
}

class HistoryTest : public EditorTest {};

TEST_F(HistoryTest, UndoAndRedoInOrderWithTheirNames) {
    const float start = Rx(1);
    Edit("FIRST", [] { SetRx(1, 151000.0f); });
    Edit("SECOND", [] { SetRx(1, 152000.0f); });
    EXPECT_EQ(history().UndoCount(), 2u);
    std::string what, where;
    ASSERT_TRUE(history().Undo(what, where));
    EXPECT_EQ(what, "SECOND");
    EXPECT_EQ(where, "MODE 01");
    EXPECT_FLOAT_EQ(Rx(1), 151000.0f);
    ASSERT_TRUE(history().Undo(what, where));
    EXPECT_EQ(what, "FIRST");
    EXPECT_FLOAT_EQ(Rx(1), start);
    EXPECT_FALSE(history().Undo(what, where));
    ASSERT_TRUE(history().Redo(what, where));
    EXPECT_EQ(what, "FIRST");
    EXPECT_FLOAT_EQ(Rx(1), 151000.0f);
    // A new change after an undo: what was undone cannot come back.
    Edit("THIRD", [] { SetRx(2, 153000.0f); });
    EXPECT_FALSE(history().Redo(what, where));
    EXPECT_FLOAT_EQ(Rx(1), 151000.0f);
}

TEST_F(HistoryTest, NothingChangedIsNotKept) {
    Edit("LOOK", [] {});
    Edit("SAME VALUE", [] { SetRx(1, Rx(1)); });
    EXPECT_EQ(history().UndoCount(), 0u);
    std::string what, where;
    EXPECT_FALSE(history().Undo(what, where));
}

TEST_F(HistoryTest, NestedChangesStayTheirOwn) {
    // A screen key opens another screen, where two changes are made; back
    // on the first screen, one more before its Commit.
    history().Begin();
    Edit("INNER 1", [] { SetRx(1, 151000.0f); });
    Edit("INNER 2", [] { SetRx(2, 152000.0f); });
    SetRx(3, 153000.0f);
    EXPECT_TRUE(history().Commit("OUTER", "MODE 01"));
    EXPECT_EQ(history().UndoCount(), 3u);
    std::string what, where;
    ASSERT_TRUE(history().Undo(what, where));
    EXPECT_EQ(what, "OUTER");
    EXPECT_FLOAT_EQ(Rx(2), 152000.0f);  // only mode 3 went back
    EXPECT_NE(Rx(3), 153000.0f);
    // Inner changes only: the outer Commit keeps nothing more.
    history().Begin();
    Edit("INNER 3", [] { SetRx(4, 154000.0f); });
    EXPECT_FALSE(history().Commit("OUTER 2", "MODE 01"));
}

TEST_F(HistoryTest, AnotherCodeplugForgetsTheChanges) {
    Edit("FIRST", [] { SetRx(1, 151000.0f); });
    history().Follow();  // nothing happened outside: kept
    EXPECT_EQ(history().UndoCount(), 1u);
    LoadFactory(kVhfModel, "7769999999");  // READ of another radio
    history().Follow();
    EXPECT_EQ(history().UndoCount(), 0u);
    std::string what, where;
    EXPECT_FALSE(history().Undo(what, where));
    EXPECT_EQ(memory.codeplug.personality.serial.str(), "7769999999");
}

TEST_F(HistoryTest, ProgramOrSaveBetweenEditsKeepsTheChanges) {
    Edit("FIRST", [] { SetRx(1, 151000.0f); });
    history().Follow();
    // PROGRAM and SAVE encode the records in memory, which settles values
    // the image does not keep.
    const codeplug::Codeplug before = codeplug::memory.codeplug;
    codeplug::memory.codeplug.signallingType = 0;
    fixture::Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    ASSERT_FALSE(codeplug::SameBytes(codeplug::memory.codeplug, before)) << "the encoding changed nothing";
    history().Follow();
    EXPECT_EQ(history().UndoCount(), 1u);
    std::string what, where;
    ASSERT_TRUE(history().Undo(what, where));
    EXPECT_EQ(what, "FIRST");
    EXPECT_NE(Rx(1), 151000.0f);
}

TEST_F(HistoryTest, ReadingTheSameCodeplugAgainStartsAnew) {
    Edit("FIRST", [] { SetRx(1, 151000.0f); });
    // PROGRAM, then READ: the radio gives back what is in memory.
    fixture::Image img = fixture::Erased();
    ASSERT_EQ(fixture::Encode(img.data()), 0);
    const fixture::DecodeResult r = fixture::Decode(img.data());
    ASSERT_EQ(r.externalError, 0);
    codeplug::AcceptDecodedCodeplug();
    history().Follow();
    EXPECT_EQ(history().UndoCount(), 0u);
    EXPECT_FLOAT_EQ(Rx(1), 151000.0f);
    EXPECT_TRUE(history().Start() && codeplug::SameBytes(*history().Start(), codeplug::memory.codeplug));
}

TEST_F(HistoryTest, KeepsTheLatestChangesUpToItsDepth) {
    const float start = Rx(1);
    const int n = static_cast<int>(editor::History::kDepth) + 5;
    for (int k = 1; k <= n; ++k) Edit("STEP", [k] { SetRx(1, 150000.0f + 5.0f * k); });
    EXPECT_EQ(history().UndoCount(), editor::History::kDepth);
    std::string what, where;
    while (history().Undo(what, where)) {}
    // Back to the value after the oldest change kept, not to the start.
    EXPECT_FLOAT_EQ(Rx(1), 150000.0f + 5.0f * (n - static_cast<int>(editor::History::kDepth)));
    EXPECT_NE(Rx(1), start);
}

// Random edits through the operations the screens use, each a change of
// the history as the screens make it.
class RandomEditor {
public:
    explicit RandomEditor(uint32_t seed) : rng_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    int Mode() { return Int(1, std::max<int>(memory.codeplug.personality.modeCount, 1)); }

    // One edit; true when the history kept it.
    bool Step() {
        history().Begin();
        switch (Int(0, 11)) {
            case 0: {  // a typed frequency, as the mode screen takes it
                float v = 0;
                const std::string text = std::to_string(150.8 + Int(0, 4600) * 0.005);
                if (codeplug::ParseFrequency(text, memory.codeplug.radioWide.bandCode, Int(0, 1) == 1, v) == codeplug::EditError::None)
                    memory.codeplug.personality.modes[Mode() - 1].txFrequency = v;
                break;
            }
            case 1: {  // a squelch type stepped with Up/Down
                codeplug::ModeEntry& e = memory.codeplug.personality.modes[Mode() - 1];
                e.rxSquelchType = codeplug::StepSquelchType(e.rxSquelchType, Int(0, 1) == 1);
                e.rxCode = codeplug::DefaultSquelchCode(e.rxSquelchType);
                break;
            }
            case 2: {
                codeplug::CodeText code;
                codeplug::ModeEntry& e = memory.codeplug.personality.modes[Mode() - 1];
                const std::string dkt[] = {"023", "031", "754", "251"};
                e.txSquelchType = codeplug::squelch::kDkt;
                if (codeplug::ParseSquelchCode(e.txSquelchType, dkt[Int(0, 3)], false, code) == codeplug::EditError::None)
                    e.txCode = code;
                break;
            }
            case 3: codeplug::SetScanMember(codeplug::memory.codeplug, Int(1, 34), Int(1, 8), Int(0, memory.codeplug.personality.modeCount)); break;
            case 4: codeplug::EraseScanList(codeplug::memory.codeplug, Int(1, 34)); break;
            case 5: codeplug::AddMode(codeplug::memory.codeplug); break;
            case 6: codeplug::DeleteMode(codeplug::memory.codeplug, Mode()); break;
            case 7: codeplug::MoveModes(codeplug::memory.codeplug, Mode(), Mode(), Int(0, 1) == 1); break;
            case 8: {
                codeplug::ModeClipboard c;
                if (codeplug::CopyModes(codeplug::memory.codeplug, Mode(), Mode(), c) == codeplug::EditError::None) {
                    if (Int(0, 1) == 1)
                        codeplug::PasteInsert(codeplug::memory.codeplug, c, Int(1, memory.codeplug.personality.modeCount + 1));
                    else
                        codeplug::PasteOver(codeplug::memory.codeplug, c, Mode());
                }
                break;
            }
            case 9: codeplug::DeleteModes(codeplug::memory.codeplug, Mode(), Mode()); break;
            case 10: codeplug::SetSignallingType(codeplug::memory.codeplug, static_cast<uint8_t>(Int(0, 4))); break;
            default: codeplug::SetModeCount(codeplug::memory.codeplug, Int(1, 20)); break;
        }
        return history().Commit("EDIT", "GRID");
    }

private:
    std::mt19937 rng_;
};

TEST_F(HistoryTest, AsManyUndosAsEditsGiveBackTheStartingImage) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetUp();
        const fixture::Image start = ImageNow();
        RandomEditor editor(seed);
        int kept = 0;
        for (int k = 0; k < 60; ++k) kept += editor.Step() ? 1 : 0;
        ASSERT_GT(kept, 0) << "seed " << seed;
        const fixture::Image edited = ImageNow();
        EXPECT_FALSE(edited == start) << "seed " << seed;
        std::string what, where;
        for (int k = 0; k < kept; ++k) ASSERT_TRUE(history().Undo(what, where)) << "seed " << seed;
        EXPECT_FALSE(history().Undo(what, where)) << "seed " << seed;
        EXPECT_TRUE(ImageNow() == start) << "seed " << seed;
        // And redone as often, the edited image again.
        for (int k = 0; k < kept; ++k) ASSERT_TRUE(history().Redo(what, where)) << "seed " << seed;
        EXPECT_TRUE(ImageNow() == edited) << "seed " << seed;
    }
}

}  // namespace
}  // namespace editortest
