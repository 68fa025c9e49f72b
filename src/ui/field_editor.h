// Field editors: a one-line text editor that edits a string in place at a
// screen position and returns the key that ended the edit, and field lists
// (arrays of 68-byte field records) with operations to draw fields, move
// between them and edit one.  The screen's own loop decides what each
// returned key means.  Everything here is also offered to the modules.
//
// Positions are 1-based columns and rows of the current window (the work
// area, window 9, for every field list).  Field records are numbered from 1:
// record i is fields[i - 1].  Record numbers outside the array are ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pstring.h"

namespace ui {

using Str79 = PString<79>;
using Str31 = PString<31>;

// Field kinds.
namespace fieldkind {
constexpr uint8_t Selectable = 0;
constexpr uint8_t LabelOnly = 2;  // label without value
// any other value: shown, but skipped when moving between fields
}  // namespace fieldkind

// Field layouts.
namespace fieldlayout {
constexpr uint8_t SameRow = 0;    // value right after the label
constexpr uint8_t RowBelow = 1;   // value one row below, from the label's middle
constexpr uint8_t Underlined = 2; // label underlined, value two rows below, centred
}  // namespace fieldlayout

// The 68-byte field record the screens and the modules share.  The byte
// offsets are part of the module interface, hence the asserts below.
struct FieldRecord {
    Str31 label;             // 0: length byte + 31
    int16_t column = 1;      // 32: label column
    int16_t row = 1;         // 34: label row
    Str17 value;             // 36: length byte + 17
    uint8_t kind = 0;        // 54
    uint8_t upperCase = 0;   // 55
    uint8_t editable = 0;    // 56
    uint8_t unused57 = 0;    // 57
    int16_t lowerLimit = 0;  // 58: for the modules' value editors
    int16_t upperLimit = 0;  // 60
    uint8_t layout = 0;      // 62
    uint8_t unused63 = 0;    // 63
    int16_t prompt = -1;     // 64: prompt number while edited; -1 leaves the line
    int16_t helpContext = 0; // 66
};

namespace fieldoffset {
constexpr std::size_t Label = 0, Column = 32, Row = 34, Value = 36, Kind = 54;
constexpr std::size_t UpperCase = 55, Editable = 56, LowerLimit = 58, UpperLimit = 60;
constexpr std::size_t Layout = 62, Prompt = 64, HelpContext = 66, Size = 68;
}  // namespace fieldoffset
static_assert(sizeof(FieldRecord) == fieldoffset::Size);
static_assert(offsetof(FieldRecord, column) == fieldoffset::Column);
static_assert(offsetof(FieldRecord, row) == fieldoffset::Row);
static_assert(offsetof(FieldRecord, value) == fieldoffset::Value);
static_assert(offsetof(FieldRecord, kind) == fieldoffset::Kind);
static_assert(offsetof(FieldRecord, upperCase) == fieldoffset::UpperCase);
static_assert(offsetof(FieldRecord, editable) == fieldoffset::Editable);
static_assert(offsetof(FieldRecord, lowerLimit) == fieldoffset::LowerLimit);
static_assert(offsetof(FieldRecord, upperLimit) == fieldoffset::UpperLimit);
static_assert(offsetof(FieldRecord, layout) == fieldoffset::Layout);
static_assert(offsetof(FieldRecord, prompt) == fieldoffset::Prompt);
static_assert(offsetof(FieldRecord, helpContext) == fieldoffset::HelpContext);

using FieldList = std::span<FieldRecord>;

// Shared state of the field editors.  The field prompt memory itself is
// ui::context.lastShownFieldPrompt (menu.h), which every screen entry and
// exit sets back to -9999.
struct FieldEditorState {
    // The status number last shown through ShowStatusOnce.
    int16_t lastStatusOnce = -9999;
    // Set (with ui::StartKeyCountdown) by a caller that wants the next edit
    // to end by itself: the edit counts keyTimer down as key mode 8 does and
    // ends with key::TimeOut when it runs out, clearing the flag.
    bool timeOutFlag = false;
    void Reset() { *this = FieldEditorState{}; }
};
extern FieldEditorState fieldEditor;

// The one-line editor.  `text` is edited in place (padded with blanks up to
// maxLength, which is at most 79).  The first character typed replaces the
// whole field; Left, Right, End, Ins, Del or Backspace pressed first edit
// the value in place instead (End puts the cursor after its last
// character).  show = false draws blanks instead of the
// text; upperCase converts typed letters; editable = false only waits for a
// key ("8" and "2" then give 24 and 25).  The ending key (codes of keys.h)
// goes to keyResult.
void EditLine(Str79& text, bool show, bool upperCase, bool editable, int maxLength,
              int column, int row, uint8_t& keyResult);

// Screen position of a record's value for its layout (as DrawFields puts it).
void ValuePosition(const FieldRecord& f, int& column, int& row);

// Draw records first..last: labels in the normal colour, values in the
// highlight colour; with valueOnly just the values.
void DrawFields(FieldList fields, int first, int last, bool valueOnly);
// For layout-0 records that carry a value: one "." per leading blank of the
// value, at the value's position.
void DotFill(FieldList fields, int first, int last);
// Edit record i: shows its prompt (unless it is the one last shown), runs
// EditLine on valueCopy (filled from the record), stores it back.
void EditField(FieldList fields, int i, uint8_t& keyResult, Str17& valueCopy);
// Move to the next / previous record of kind 0, wrapping.  If no record of
// kind 0 exists, current is left as it was.
void NextField(FieldList fields, int& current, int count);
void PreviousField(FieldList fields, int& current, int count);

// Text helpers.
Str31 PadRight(const Str31& text, int width);
// Blanks moved to the left (RightAlign) or right (LeftAlign) so the text
// fills the width (at most 16).
Str17 RightAlign(const Str17& text, int width);
Str17 LeftAlign(const Str17& text, int width);

// ShowStatus, unless `number` was the last one shown through this operation
// (-1 always shows).
void ShowStatusOnce(bool blink, bool timed, int number);

// Position (from first, 1-based) of the first list entry whose normalised
// form (blanks left out, lower case to capitals, padded to width) equals
// that of text; 0 when none.  On a match text becomes the entry as the list
// writes it.  Entries are numbered from 1: entry n is list[n - 1].
int FindChoice(Str17& text, int width, std::span<const Str17> list, int first, int last);

// The value in tenths with one decimal, right-aligned in width (at most 17)
// characters, filled on the left with fill: 1234, 6, ' ' -> " 123.4".
Str17 TenthsText(uint16_t value, int width, char fill);

// Clear each record's screen area and make it a label-only record (kind 2).
void EraseFields(FieldList fields, int first, int last);

// For the modules: blank the screen area of every kind-2 record of
// first..last and draw its label and its value again (a group of fields
// that EraseFields took away, or that a module turned into plain labels,
// shown again without making them selectable).
void RedrawLabelFields(FieldList fields, int first, int last);

// For the modules: edit one record.  An all-blank value is refused when
// allowEmpty is false: for the keys that accept a value (Enter, Tab,
// Shift-Tab, Up, Down) it beeps, shows status 20, puts the previous value
// back and the edit goes on; any other key leaves with the previous value
// kept.  The record's label and value are drawn again afterwards (with dot
// fill for layout 0).  The ending key goes to keyResult.
void EditSingleField(FieldList fields, int i, bool allowEmpty, uint8_t& keyResult);

}  // namespace ui
